# Thin wrapper around CMake. `make show` and `make test` install what they need first.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 300
FUZZ_CI_SECONDS ?= 45

.PHONY: all build test show bench clean windows test-windows dist sanitize fuzz fuzz-corpus \
	fuzz-ci

all: build

deps:
	@scripts/install-deps.sh build host

$(BUILD_DIR)/CMakeCache.txt:
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DSPARKFALL_WERROR=ON $(CMAKE_FLAGS) >/dev/null

build: deps $(BUILD_DIR)/CMakeCache.txt
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The suite, then the suite again under AddressSanitizer and UndefinedBehaviorSanitizer, then the
# plugMain fuzzer over its seed corpus and for FUZZ_CI_SECONDS more.
test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory sanitize
	@$(MAKE) --no-print-directory fuzz-corpus
	@$(MAKE) --no-print-directory fuzz-ci

# Every test built and run with ASan and UBSan, leak checking on, in build-asan/.
sanitize: deps
	@JOBS=$(JOBS) scripts/sanitize.sh

# The plugMain fuzzer (clang, libFuzzer), in build-fuzz/: `make fuzz` fuzzes for FUZZ_SECONDS.
fuzz: deps
	@scripts/install-deps.sh fuzz
	@JOBS=$(JOBS) scripts/fuzz.sh run $(FUZZ_SECONDS)

fuzz-corpus: deps
	@scripts/install-deps.sh fuzz
	@JOBS=$(JOBS) scripts/fuzz.sh corpus

fuzz-ci: deps
	@scripts/install-deps.sh fuzz
	@JOBS=$(JOBS) scripts/fuzz.sh run $(FUZZ_CI_SECONDS)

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
