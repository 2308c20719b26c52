# SPDX-License-Identifier: MIT
# The documents that a Debian package carries, made at configure time from
# the files at the root, so that each text is written once. A change to a
# source file makes the next build configure again.

# Pages and changelogs go compressed at the maximum level, and without a time
# stamp so that the package builds the same twice.
function(morvane_gzip input output)
    execute_process(COMMAND gzip -9n INPUT_FILE ${input} OUTPUT_FILE ${output} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# Debian's machine-readable copyright file, with the copyright line and the
# licence text of LICENSE. The metainfo is the exception: AppStream asks for
# a metadata licence of its own.
function(morvane_debian_copyright license output)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${license})
    file(READ ${license} text)
    if(NOT text MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.*[^\n])\n*$")
        message(FATAL_ERROR "${license}: no line \"Copyright (c) ...\" followed by the licence text")
    endif()
    set(holders ${CMAKE_MATCH_1})
    # A field's continuation lines start with a space; an empty one is " .".
    string(REPLACE "\n\n" "\n.\n" body "${CMAKE_MATCH_2}")
    string(REPLACE "\n" "\n " body " ${body}")
    file(WRITE ${output} "\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}

Files: *
Copyright: ${holders}
License: MIT

Files: data/*.metainfo.xml
Copyright: ${holders}
License: CC0-1.0
 On Debian systems, the complete text of the CC0 1.0 Universal licence is in
 /usr/share/common-licenses/CC0-1.0.

License: MIT
${body}
")
endfunction()

# Debian's changelog format from CHANGELOG.md: a heading "## VERSION (DATE)"
# for each version, newest first, then items "- ..." whose further lines are
# indented by two spaces. Anything before the first heading is its preamble.
function(morvane_debian_changelog markdown maintainer output)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${markdown})
    file(READ ${markdown} text)
    set(changelog "")
    set(trailer "")
    set(first_version "")
    set(number 0)
    # Line by line with string(FIND), not as a list: the text may hold ";".
    while(NOT text STREQUAL "")
        math(EXPR number "${number} + 1")
        string(FIND "${text}" "\n" end)
        if(end EQUAL -1)
            set(line "${text}")
            set(text "")
        else()
            string(SUBSTRING "${text}" 0 ${end} line)
            math(EXPR end "${end} + 1")
            string(SUBSTRING "${text}" ${end} -1 text)
        endif()
        if(line MATCHES "^## ([^ ]+) \\(([0-9]+-[0-9]+-[0-9]+)\\)$")
            set(version ${CMAKE_MATCH_1})
            execute_process(COMMAND date --utc --rfc-email --date ${CMAKE_MATCH_2} OUTPUT_VARIABLE date
                            OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
            if(first_version STREQUAL "")
                set(first_version ${version})
            endif()
            string(APPEND changelog "${trailer}${PROJECT_NAME} (${version}) unstable; urgency=medium\n\n")
            set(trailer "\n -- ${maintainer}  ${date}\n\n")
        elseif(first_version STREQUAL "" OR line STREQUAL "")
            # The preamble, and the blank lines between items.
        elseif(line MATCHES "^- (.+)$")
            string(APPEND changelog "  * ${CMAKE_MATCH_1}\n")
        elseif(line MATCHES "^  ([^ ].*)$")
            string(APPEND changelog "    ${CMAKE_MATCH_1}\n")
        else()
            message(FATAL_ERROR "${markdown}:${number}: neither a heading \"## VERSION (YYYY-MM-DD)\", "
                                "an item \"- ...\" nor its continuation indented by two spaces")
        endif()
    endwhile()
    if(NOT first_version STREQUAL PROJECT_VERSION)
        message(FATAL_ERROR "${markdown}: the newest entry is for version \"${first_version}\", "
                            "the project's version is ${PROJECT_VERSION}: add an entry for it")
    endif()
    string(REGEX REPLACE "\n+$" "\n" changelog "${changelog}${trailer}")
    file(WRITE ${output} "${changelog}")
endfunction()
