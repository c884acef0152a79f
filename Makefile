# The two commands of the README, and a few helpers around the CMake presets.
.PHONY: deps run test build asan fuzz bench clean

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

asan: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

# Runs the BMP reader's fuzzer, then the PNG and JPEG reader's, for FUZZ_SECONDS seconds each
# (clang, ASan + UBSan).
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz
	./scripts/run-fuzzer.sh out/build/fuzz $(FUZZ_SECONDS) bmp_reader
	./scripts/run-fuzzer.sh out/build/fuzz $(FUZZ_SECONDS) png_jpeg_reader

bench: build
	./scripts/run-benchmarks.sh out/build/ci

clean:
	rm -rf out
