# The two commands of the README, and a few helpers around the CMake presets.
.PHONY: deps run test build check-format check-aarch64 asan fuzz bench clean windows-deps windows windows-test windows-e2e windows-package \
        deb check-deb windows-deps-i686 windows-i686 windows-package-i686 windows-test-i686 windows-installer check-windows-installer check-reproducible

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

# The cross compilers and Wine, then libjpeg-turbo and libpng cross-built from Debian's sources
# into out/windows-deps/<triplet> (once: a second run finds them there), for 64-bit Windows and,
# with windows-deps-i686, for 32-bit Windows.
windows-deps:
	./scripts/install-deps.sh windows
	./scripts/build-windows-libraries.sh x86_64-w64-mingw32

windows-deps-i686:
	./scripts/install-deps.sh windows
	./scripts/build-windows-libraries.sh i686-w64-mingw32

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

# velmora.exe and velmora-cli.exe for 32-bit Windows (i686), in out/build/windows-i686.
windows-i686: windows-deps-i686
	cmake --preset windows-i686
	cmake --build --preset windows-i686

# The 32-bit velmora-cli.exe compared with the Linux one, and one wizard session of the 32-bit
# velmora.exe, under Wine's 32-bit side; skipped (said so, status 0) on a kernel that cannot run
# 32-bit programs.
windows-test-i686: windows-i686 deps
	cmake --preset ci
	cmake --build --preset ci --target velmora-cli
	./scripts/run-windows-tests-i686.sh out/build/windows-i686 out/build/ci/src/cli/velmora-cli || [ $$? -eq 77 ]

# Writes out/windows/velmora-<version>-win64.zip.
windows-package: windows
	./scripts/package-windows.sh out/build/windows out/windows

# Writes out/windows/velmora-<version>-win32.zip, which the installer then takes in as well.
# Not yet in CI: the 32-bit build stops at the opacity mix's 128-bit integers (docs/packaging.md).
windows-package-i686: windows-i686
	./scripts/package-windows.sh out/build/windows-i686 out/windows

# Writes out/windows/velmora-<version>-setup.exe, which installs the 64-bit or the 32-bit
# programs, whichever fits the system (NSIS; docs/packaging.md).
windows-installer: windows-package windows-package-i686
	./scripts/install-deps.sh installer
	./packaging/build-windows-installer.sh out/windows

# The installer under Wine in a fresh prefix: silent install, the Start-menu shortcut starts the
# wizard with the stock pictures, the uninstall entry removes everything but the settings.
check-windows-installer: windows-installer
	./packaging/check-windows-installer.sh out/windows

# Writes out/deb/velmora_<version>_amd64.deb (debhelper; docs/packaging.md).
deb:
	./scripts/install-deps.sh deb
	./packaging/build-deb.sh

# lintian, appstreamcli and desktop-file-validate on the package, then the package installed,
# used as a user would and purged (as root).
check-deb: deb build
	./packaging/check-deb.sh out/deb out/build/ci

# Builds the Windows programs, zips, installer and the .deb a second time from the same commit
# and compares them byte for byte with the first build's.
check-reproducible: windows-package windows-installer deb
	./packaging/check-reproducible.sh

clean:
	rm -rf out
