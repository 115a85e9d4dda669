# Thin wrapper around CMake's presets (CMakePresets.json names every build tree and its settings).
# `make show` and `make test` install what they need first.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 300
FUZZ_CI_SECONDS ?= 45

.PHONY: all build test show clean windows test-windows dist sanitize tsan fuzz-deps fuzz \
	fuzz-corpus fuzz-ci format check-format deps

all: build

deps:
	@scripts/install-deps.sh build host

build/CMakeCache.txt:
	@cmake --preset build $(CMAKE_FLAGS) >/dev/null

build: deps build/CMakeCache.txt
	@cmake --build --preset build -j $(JOBS)

# The source format, the suite, then the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and beside that the tests of instances and threads under
# ThreadSanitizer and the plugMain fuzzer over its seed corpus and for FUZZ_CI_SECONDS more
# (scripts/suite.sh says why beside, and sums up each part's result and time).
test: check-format build
	@scripts/install-deps.sh fuzz
	@JOBS=$(JOBS) FUZZ_CI_SECONDS=$(FUZZ_CI_SECONDS) scripts/suite.sh

# Every test built and run with ASan and UBSan, leak checking on, in build-asan/.
sanitize: deps
	@JOBS=$(JOBS) scripts/sanitize.sh

# The tests of instances and of threads built and run with ThreadSanitizer, in build-tsan/.
tsan: deps
	@JOBS=$(JOBS) scripts/tsan.sh

# The plugMain fuzzer (clang, libFuzzer), in build-fuzz/: `make fuzz` fuzzes for FUZZ_SECONDS,
# `make fuzz-corpus` runs its seed corpus once, `make fuzz-ci` fuzzes for FUZZ_CI_SECONDS.
fuzz-deps: deps
	@scripts/install-deps.sh fuzz

FUZZ = JOBS=$(JOBS) scripts/fuzz.sh

fuzz: fuzz-deps
	@$(FUZZ) run $(FUZZ_SECONDS)

fuzz-corpus: fuzz-deps
	@$(FUZZ) corpus

fuzz-ci: fuzz-deps
	@$(FUZZ) run $(FUZZ_CI_SECONDS)

show: build
	@scripts/install-deps.sh show
	@scripts/show.sh build

# Every C++ source in the project's format (.clang-format): `make format` rewrites the files,
# `make check-format` (part of `make test`) names those that drift and fails.
format:
	@scripts/install-deps.sh build
	@scripts/format.sh fix

check-format:
	@scripts/install-deps.sh build
	@scripts/format.sh check

# Windows modules and tests, cross-built with MinGW-w64: build-win32 (PE32, i386) and
# build-win64 (PE32+, x86-64). `make test-windows` runs them under Wine against the Linux build.
build-win32/CMakeCache.txt:
	@cmake --preset build-win32 $(CMAKE_FLAGS) >/dev/null

build-win64/CMakeCache.txt:
	@cmake --preset build-win64 $(CMAKE_FLAGS) >/dev/null

windows:
	@scripts/install-deps.sh mingw
	@$(MAKE) --no-print-directory build-win32/CMakeCache.txt build-win64/CMakeCache.txt
	@cmake --build --preset build-win32 -j $(JOBS)
	@cmake --build --preset build-win64 -j $(JOBS)

# The script installs Wine itself: its 32-bit half only where this machine runs 32-bit programs.
test-windows: build windows
	@BUILD_DIR=build JOBS=$(JOBS) scripts/test-windows.sh

# Release archives: both modules for Linux and 64-bit Windows, the FFGL 1.5 module for 32-bit
# Windows, ffgl-host for each (a Debian package for Linux), the README and the licence; then the
# check that the archive holds them and that the packaged tool runs.
dist: build windows
	@scripts/install-deps.sh dist
	@scripts/make-dist.sh build
	@scripts/check-dist.sh

clean:
	rm -rf build build-asan build-tsan build-fuzz build-win32 build-win64
