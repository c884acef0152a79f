# The two commands of the README, and a few helpers around the CMake presets.
.PHONY: deps run test build check-format check-aarch64 asan fuzz bench clean windows-deps windows windows-test windows-e2e windows-package

FUZZ_SECONDS ?= 60

deps:
	./scripts/install-deps.sh

build: deps
	cmake --preset ci
	cmake --build --preset ci

# Builds and starts the program in this folder, which holds VMR-data.
run: build
	./scripts/run-velmora.sh out/build/ci

# Builds everything with warnings as errors and runs every test.
test: build
	ctest --preset ci

# Lists every C++ file that differs from .clang-format's layout; fails when there is one.
check-format: deps
	./scripts/check-format.sh

# Builds the picture kernels' exactness tests for 64-bit ARM and runs them under qemu-aarch64.
check-aarch64:
	./scripts/install-deps.sh aarch64
	./scripts/check-aarch64.sh

asan: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

# Runs the BMP reader's fuzzer, then the PNG, JPEG and WebP readers' (with the colour profile and
# EXIF steps), then the EXIF orientation reader's, for FUZZ_SECONDS seconds each (clang, ASan +
# UBSan), over libpng, libjpeg-turbo, libwebp and lcms2 built from Debian's sources with the same
# sanitizers and coverage (once, into out/fuzz-deps).
fuzz: deps
	./scripts/build-fuzz-libraries.sh
	cmake --preset fuzz
	cmake --build --preset fuzz
	./scripts/run-fuzzer.sh out/build/fuzz $(FUZZ_SECONDS) bmp_reader
	./scripts/run-fuzzer.sh out/build/fuzz $(FUZZ_SECONDS) png_jpeg_reader
	./scripts/run-fuzzer.sh out/build/fuzz $(FUZZ_SECONDS) exif_orientation

bench: build
	./scripts/run-benchmarks.sh out/build/ci

# The cross compiler and Wine, then libjpeg-turbo and libpng cross-built from Debian's sources
# into out/windows-deps (once: a second run finds them there).
windows-deps:
	./scripts/install-deps.sh windows
	./scripts/build-windows-libraries.sh

# Cross-builds velmora-cli.exe and the headless test programs for Windows (mingw-w64, static).
windows: windows-deps
	cmake --preset windows
	cmake --build --preset windows

# Runs every headless test program once under Wine, in a fresh Wine prefix under out/, then
# compares velmora-cli.exe's output with the Linux velmora-cli's.
windows-test: windows deps
	cmake --preset ci
	cmake --build --preset ci --target velmora-cli
	./scripts/run-windows-tests.sh out/build/windows out/build/ci/src/cli/velmora-cli

# velmora.exe driven through one wizard session under Wine on a virtual X desktop; its file is
# compared with velmora-cli.exe's and the Linux velmora-cli's.
windows-e2e: windows
	cmake --preset ci
	cmake --build --preset ci --target velmora-cli
	tests/e2e/run_wine_e2e.sh out/build/windows/src/win32/velmora.exe out/build/windows/src/cli/velmora-cli.exe \
	  out/build/ci/src/cli/velmora-cli

# Writes out/windows/velmora-1.1-win64.zip.
windows-package: windows
	./scripts/package-windows.sh out/build/windows out/windows

clean:
	rm -rf out
