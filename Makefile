# Thin wrappers: scripts/install-deps brings what is missing, CMake does the rest.
BUILD ?= build
JOBS ?= $(shell nproc)
# Seconds each fuzz target runs under `make fuzz`.
FUZZ_TIME ?= 60

.PHONY: run test bench fuzz deps build clean package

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
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-asan $(BUILD)-fuzz
