# Thin wrapper around CMake. `make show` and `make test` install what they need first.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all build test show bench clean windows test-windows dist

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

# Windows modules and tests, cross-built with MinGW-w64: build-win32 (PE32, i386) and
# build-win64 (PE32+, x86-64). `make test-windows` runs them under Wine against the Linux build.
build-win32/CMakeCache.txt:
	@cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake \
	  -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DSPARKFALL_WERROR=ON $(CMAKE_FLAGS) >/dev/null

build-win64/CMakeCache.txt:
	@cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DSPARKFALL_WERROR=ON $(CMAKE_FLAGS) >/dev/null

windows:
	@scripts/install-deps.sh mingw
	@$(MAKE) --no-print-directory build-win32/CMakeCache.txt build-win64/CMakeCache.txt
	@cmake --build build-win32 -j $(JOBS)
	@cmake --build build-win64 -j $(JOBS)

test-windows: build windows
	@scripts/install-deps.sh windows
	@BUILD_DIR=$(BUILD_DIR) scripts/test-windows.sh

# Release archives: the Linux module, both Windows modules, the README and the licence.
dist: build windows
	@scripts/make-dist.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
