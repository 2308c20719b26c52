# Two commands: `make run` and `make test`. Everything they need is installed
# by scripts/install-deps from Debian's packages.

BUILD := build
CMAKE_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run test build clean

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

clean:
	rm -rf $(BUILD)
