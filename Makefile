# Thin wrappers: scripts/install-deps brings what is missing, CMake does the rest.
BUILD ?= build
JOBS ?= $(shell nproc)
# Seconds each fuzz target runs under `make fuzz`.
FUZZ_TIME ?= 60

# The model, the CLI and their tests cross-built for Windows, run under wine.
WINDOWS_BUILD ?= $(BUILD)-windows
CCACHE := $(shell command -v ccache 2>/dev/null)

.PHONY: run test test-windows package-windows windows-build bench fuzz deps build clean package

deps:
	./scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./scripts/run-example $(BUILD)

# The model and the CLI are then built again with AddressSanitizer and UndefinedBehaviorSanitizer
# and their tests run there too; the Qt application is left out of that build.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(BUILD)-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_SANITIZE=ON -DQUORVANE_APP=OFF
	cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && ctest --output-on-failure -j $(JOBS)
	$(MAKE) test-windows

windows-build:
	./scripts/install-deps windows
	cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
		-DQUORVANE_APP=OFF $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# Every test program runs whole under wine (scripts/wine-run), as one CTest test each.
test-windows: windows-build
	cd $(WINDOWS_BUILD) && ctest --output-on-failure -j $(JOBS)

package-windows: windows-build
	./scripts/package-windows $(WINDOWS_BUILD)

bench: deps
	cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVANE_BENCH=ON
	cmake --build $(BUILD)-bench -j $(JOBS)
	./scripts/run-bench $(BUILD)-bench

fuzz:
	./scripts/install-deps fuzz
	cmake -S . -B $(BUILD)-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DQUORVANE_FUZZ=ON -DQUORVANE_APP=OFF
	cmake --build $(BUILD)-fuzz -j $(JOBS) --target fuzzers
	./scripts/run-fuzz $(BUILD)-fuzz $(FUZZ_TIME)

# A Debian package of both programs with the desktop entry, MIME types, icon, manual pages and guide:
# $(BUILD)/quorvane_<version>_<arch>.deb, installed with `apt install ./build/quorvane_*.deb`.
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-asan $(BUILD)-fuzz $(WINDOWS_BUILD)
