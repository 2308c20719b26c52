# SPDX-License-Identifier: MIT
# Two commands: `make run` and `make test`. Everything they need is installed
# by scripts/install-deps from Debian's packages. For developers: `make package`
# (build-pkg/morvane_*.deb), `make format` and `make format-check`.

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
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(TEST_FLAGS) -DMORVANE_TEST_PACKAGE=ON >/dev/null
	@cmake --build $(BUILD)
	@ctest --test-dir $(BUILD) --output-on-failure
	@$(MAKE) --no-print-directory fuzz-short
	@$(MAKE) --no-print-directory test-sanitized

# The suite again, built with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer; any report fails. The soak's memory figure
# means nothing under ASan's quarantine, and the package test is the plain
# build's alone.
SANITIZED_BUILD := build-asan
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp

.PHONY: test-sanitized
test-sanitized:
	@cmake -S . -B $(SANITIZED_BUILD) $(CMAKE_FLAGS) $(TEST_FLAGS) -DMORVANE_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZED_BUILD)
	@$(SANITIZER_ENV) ctest --test-dir $(SANITIZED_BUILD) --output-on-failure -E '^soak$$'

# The Debian package, from a release build of its own.
package:
	@scripts/install-deps --test
	@cmake -S . -B build-pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
	@cmake --build build-pkg --target package

FORMAT_FILES = $(shell find $(wildcard src tests bench fuzz) -name '*.cpp' -o -name '*.h')

format:
	@scripts/install-deps --test
	@clang-format -i $(FORMAT_FILES)

format-check:
	@scripts/install-deps --test
	@clang-format --dry-run -Werror $(FORMAT_FILES)

# The drawing fuzzer (fuzz/): clang's libFuzzer with AddressSanitizer (and
# LeakSanitizer) and UndefinedBehaviorSanitizer, in a build of its own.
# `make fuzz` runs it for half an hour on build-fuzz/corpus, which gets the
# committed seeds and keeps what it finds; `make test` runs it for two
# minutes from the seeds alone. A crash, an input slower than one second, a
# leak or any sanitizer report fails, with the input in build-fuzz/artifacts/.
FUZZ_BUILD := build-fuzz
FUZZ_RUN = $(FUZZ_BUILD)/drawing_fuzzer -max_len=2048 -timeout=1 -artifact_prefix=$(FUZZ_BUILD)/artifacts/

.PHONY: fuzz fuzz-short fuzz-build

fuzz-build:
	@scripts/install-deps --test
	@cmake -S fuzz -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
	@cmake --build $(FUZZ_BUILD)

fuzz: fuzz-build
	@mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/artifacts
	@cp fuzz/corpus/* $(FUZZ_BUILD)/corpus/
	$(FUZZ_RUN) -max_total_time=1800 $(FUZZ_BUILD)/corpus

fuzz-short: fuzz-build
	@rm -rf $(FUZZ_BUILD)/corpus-short
	@mkdir -p $(FUZZ_BUILD)/corpus-short $(FUZZ_BUILD)/artifacts
	@cp fuzz/corpus/* $(FUZZ_BUILD)/corpus-short/
	@echo "Fuzzing the drawing calls for 120 s (log: $(FUZZ_BUILD)/fuzz-short.log)"
	@$(FUZZ_RUN) -max_total_time=120 $(FUZZ_BUILD)/corpus-short >$(FUZZ_BUILD)/fuzz-short.log 2>&1 || \
	    { tail -n 80 $(FUZZ_BUILD)/fuzz-short.log; echo "The fuzzer failed: see above"; exit 1; }
	@grep -E '^Done [0-9]+ runs' $(FUZZ_BUILD)/fuzz-short.log

clean:
	rm -rf $(BUILD)
