# SPDX-License-Identifier: MIT
# Two commands: `make run` and `make test`. Everything they need is installed
# by scripts/install-deps from Debian's packages. The other targets, each with
# what it does, are the table in README.md; each build folder is named once
# below, and `make clean` removes them all.

BUILD := build
CMAKE_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The tests' builds treat every warning as an error.
TEST_FLAGS := -DBUILD_TESTING=ON -DMORVANE_WERROR=ON

.PHONY: run test build clean package format format-check

run: build
	./$(BUILD)/morvane

build:
	@scripts/install-deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) --target morvane

test:
	@scripts/install-deps --test
	@clang-format --dry-run -Werror $(FORMAT_FILES)
	@scripts/include-circles src platform
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(TEST_FLAGS) -DMORVANE_TEST_PACKAGE=ON >/dev/null
	@cmake --build $(BUILD)
	@ctest --test-dir $(BUILD) --output-on-failure
	@$(MAKE) --no-print-directory fuzz-short
	@$(MAKE) --no-print-directory test-sanitized

# The suite again, built with clang 14 (so that every test is shown to build
# with it as with GCC) and with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer; any report fails. The list of suppressions used
# stays off, since the e2e tests read the program's standard error. The
# soak's memory figure means nothing under ASan's quarantine, and the package
# test is the plain build's alone.
SANITIZED_BUILD := build-asan
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0

.PHONY: test-sanitized
test-sanitized:
	@cmake -S . -B $(SANITIZED_BUILD) $(CMAKE_FLAGS) $(TEST_FLAGS) -DMORVANE_SANITIZE=ON \
	    -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
	@cmake --build $(SANITIZED_BUILD)
	@$(SANITIZER_ENV) ctest --test-dir $(SANITIZED_BUILD) --output-on-failure -E '^soak$$'

# The unit and in-process GUI suites cross-built for 64-bit ARM, where
# Extended is the software type by itself, and run under qemu. Debian's arm64
# packages are unpacked into build-arm64/sysroot; the machine's package
# configuration stays as it is. The end-to-end suite runs natively only.
ARM64_BUILD := build-arm64

.PHONY: test-arm64
test-arm64:
	@scripts/install-deps --arm64 $(ARM64_BUILD)/sysroot
	@cmake -S . -B $(ARM64_BUILD)/build $(CMAKE_FLAGS) $(TEST_FLAGS) \
	    -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/aarch64-linux-gnu.cmake \
	    -DMORVANE_ARM64_SYSROOT=$(CURDIR)/$(ARM64_BUILD)/sysroot >/dev/null
	@cmake --build $(ARM64_BUILD)/build --target morvane_unit_arith_native morvane_unit_native morvane_gui
	@ctest --test-dir $(ARM64_BUILD)/build --output-on-failure -R '^(unit_arith_native|unit_native|gui)$$'

# The unit and in-process GUI suites cross-built for 64-bit Windows with
# mingw-w64, on the platform layer's Win32 backend, and run under Wine on a
# fresh Xvfb, in a Wine prefix of the build's own (scripts/with-wine): the
# arithmetic with both kinds of Extended, the unit and the GUI suites, the
# end-to-end suite on the real morvane.exe (its X client built natively),
# the exe's header and resources, and the installer's round trip.
WINDOWS_BUILD := build-windows

.PHONY: test-windows
test-windows:
	@scripts/install-deps --windows
	@cmake -S . -B $(WINDOWS_BUILD)/build $(CMAKE_FLAGS) $(TEST_FLAGS) \
	    -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/x86_64-w64-mingw32.cmake >/dev/null
	@cmake --build $(WINDOWS_BUILD)/build
	@scripts/with-wine $(WINDOWS_BUILD)/wine \
	    ctest --test-dir $(WINDOWS_BUILD)/build --output-on-failure

# The zip and the installer for Windows, in build-windows/, from a release
# build of their own.
.PHONY: package-windows
package-windows:
	@scripts/install-deps --windows
	@cmake -S . -B $(WINDOWS_BUILD)/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
	    -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/x86_64-w64-mingw32.cmake >/dev/null
	@cmake --build $(WINDOWS_BUILD)/release
	@cpack --config $(WINDOWS_BUILD)/release/CPackConfig.cmake -B $(WINDOWS_BUILD)

# The browser build: WebAssembly with Debian's Emscripten in
# build-web/build, optimised for size of download rather than debugging.
# `make web` builds the site, build-web/site/, which any static web server
# serves as it is, and build-web/morvane.html, the whole program in one file
# that opens from disk; `make run-web` serves the site on 127.0.0.1;
# `make test-web` runs the arithmetic under node, and the unit and in-process
# GUI suites in headless Chromium, and the end-to-end suite in Chromium,
# Firefox ESR and WebKitGTK, one row of each engine at a time, side by side.
WEB_BUILD := build-web
WEB_CMAKE_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_WEB_SITE=$(CURDIR)/$(WEB_BUILD)/site \
    -DMORVANE_WEB_SINGLE_FILE=$(CURDIR)/$(WEB_BUILD)/morvane.html
WEB_PORT := 8000

.PHONY: web run-web test-web
web:
	@scripts/install-deps --web
	@emcmake cmake -S . -B $(WEB_BUILD)/build $(WEB_CMAKE_FLAGS) >/dev/null
	@cmake --build $(WEB_BUILD)/build --target morvane_web

run-web: web
	@echo "morvane: http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops)"
	@python3 -m http.server --bind 127.0.0.1 --directory $(WEB_BUILD)/site $(WEB_PORT) >/dev/null

test-web:
	@scripts/install-deps --web
	@emcmake cmake -S . -B $(WEB_BUILD)/build $(WEB_CMAKE_FLAGS) $(TEST_FLAGS) >/dev/null
	@cmake --build $(WEB_BUILD)/build
	@$(MAKE) --no-print-directory lint-js
	@ctest --test-dir $(WEB_BUILD)/build --output-on-failure --parallel 3

# The Debian package, from a release build of its own.
PACKAGE_BUILD := build-pkg

package:
	@scripts/install-deps --test
	@cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
	@cmake --build $(PACKAGE_BUILD) --target package

FORMAT_FILES = $(shell find $(wildcard src tests bench fuzz) -name '*.cpp' -o -name '*.h')
# The JavaScript: the page's modules and the site's scripts, the tests' and
# the node programs: each *.js and *.mjs, the service worker's template, and
# each program that node runs; formatted by Prettier (.prettierrc.json) and
# linted by ESLint (eslint.config.mjs), both from node_modules.
JS_FILES = $(sort $(shell find src tests bench scripts -name '*.js' -o -name '*.mjs' -o -name '*.js.in') \
    $(shell grep -l '^\#!/usr/bin/env node' bench/* scripts/*))

format:
	@scripts/install-deps --lint
	@clang-format -i $(FORMAT_FILES)
	@node_modules/.bin/prettier --log-level=warn --write $(JS_FILES)

format-check:
	@scripts/install-deps --lint
	@clang-format --dry-run -Werror $(FORMAT_FILES)
	@$(MAKE) --no-print-directory lint-js

# make test checks the C++'s format; make test-web, which has node_modules,
# the JavaScript's.
.PHONY: lint-js
lint-js:
	@node_modules/.bin/prettier --log-level=warn --check $(JS_FILES)
	@node_modules/.bin/eslint --max-warnings=0 $(JS_FILES)

# The fuzzers (fuzz/), built with clang's libFuzzer in a build of their own:
# the drawing calls on a real picture, with AddressSanitizer (and
# LeakSanitizer) and UndefinedBehaviorSanitizer, and the arithmetic without
# Qt, both kinds of extended precision side by side, with
# UndefinedBehaviorSanitizer. Both run at once, one a core. `make fuzz` runs
# them for half an hour on build-fuzz/corpus-*, which get the committed seeds
# and keep what they find; `make test` runs them for two minutes from the
# seeds alone. A crash, an input slower than one second, a leak or any
# sanitizer report fails, with the input in build-fuzz/artifacts/.
FUZZ_BUILD := build-fuzz
FUZZ_FLAGS = -timeout=1 -artifact_prefix=$(FUZZ_BUILD)/artifacts/
FUZZ_DRAWING = $(FUZZ_BUILD)/drawing_fuzzer $(FUZZ_FLAGS) -max_len=2048
FUZZ_ARITHMETIC = $(FUZZ_BUILD)/arithmetic_fuzzer $(FUZZ_FLAGS) -max_len=64

# $(call fuzz_both,SECONDS,SUFFIX): both fuzzers at once on the corpora
# build-fuzz/corpus-*SUFFIX, topped up with the seeds, each with its log;
# fails when either does, after the end of its log.
define fuzz_both
	@mkdir -p $(FUZZ_BUILD)/corpus-drawing$(2) $(FUZZ_BUILD)/corpus-arithmetic$(2) $(FUZZ_BUILD)/artifacts
	@cp fuzz/corpus/drawing/* $(FUZZ_BUILD)/corpus-drawing$(2)/
	@cp fuzz/corpus/arithmetic/* $(FUZZ_BUILD)/corpus-arithmetic$(2)/
	@echo "Fuzzing the drawing calls and the arithmetic for $(1) s (logs: $(FUZZ_BUILD)/*$(2).log)"
	@$(FUZZ_DRAWING) -max_total_time=$(1) $(FUZZ_BUILD)/corpus-drawing$(2) >$(FUZZ_BUILD)/drawing$(2).log 2>&1 & drawing=$$!; \
	 $(FUZZ_ARITHMETIC) -max_total_time=$(1) $(FUZZ_BUILD)/corpus-arithmetic$(2) >$(FUZZ_BUILD)/arithmetic$(2).log 2>&1 & arithmetic=$$!; \
	 failed=0; \
	 wait $$drawing || { tail -n 80 $(FUZZ_BUILD)/drawing$(2).log; echo "The drawing fuzzer failed: see above"; failed=1; }; \
	 wait $$arithmetic || { tail -n 80 $(FUZZ_BUILD)/arithmetic$(2).log; echo "The arithmetic fuzzer failed: see above"; failed=1; }; \
	 exit $$failed
	@echo "drawing:    $$(grep -E '^Done [0-9]+ runs' $(FUZZ_BUILD)/drawing$(2).log)"
	@echo "arithmetic: $$(grep -E '^Done [0-9]+ runs' $(FUZZ_BUILD)/arithmetic$(2).log)"
endef

.PHONY: fuzz fuzz-short fuzz-build

fuzz-build:
	@scripts/install-deps --test
	@cmake -S fuzz -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
	@cmake --build $(FUZZ_BUILD)

fuzz: fuzz-build
	$(call fuzz_both,1800,)

# From the seeds alone.
fuzz-short: fuzz-build
	@rm -rf $(FUZZ_BUILD)/corpus-drawing-short $(FUZZ_BUILD)/corpus-arithmetic-short
	$(call fuzz_both,120,-short)

# Every build folder above; node_modules stays, as npm ci made it.
clean:
	rm -rf $(BUILD) $(SANITIZED_BUILD) $(ARM64_BUILD) $(WINDOWS_BUILD) $(WEB_BUILD) $(PACKAGE_BUILD) $(FUZZ_BUILD)
