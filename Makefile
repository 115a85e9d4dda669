# Thin wrapper around CMake. `make show` and `make test` install what they need first.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all build test show bench clean

all: build

deps:
	@scripts/install-deps.sh build host

$(BUILD_DIR)/CMakeCache.txt:
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DSPARKFALL_WERROR=ON $(CMAKE_FLAGS) >/dev/null

build: deps $(BUILD_DIR)/CMakeCache.txt
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

show: build
	@scripts/install-deps.sh show
	@scripts/show.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
