# Two commands: `make run` and `make test`. Everything they need is installed
# by scripts/install-deps from Debian's packages. For developers: `make package`
# (build-pkg/morvane_*.deb), `make format` and `make format-check`.

BUILD := build
CMAKE_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run test build clean package format format-check

run: build
	./$(BUILD)/morvane

build:
	@scripts/install-deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) --target morvane

test:
	@scripts/install-deps --test
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DBUILD_TESTING=ON >/dev/null
	@cmake --build $(BUILD)
	@ctest --test-dir $(BUILD) --output-on-failure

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

clean:
	rm -rf $(BUILD)
