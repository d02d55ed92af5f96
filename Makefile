# Thin wrapper over CMake.
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)

.PHONY: all build run test bench install clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Runs on the bundled demo data: the data path prompt's default (Enter) is the current directory.
# The build directory goes first on PATH, where the help key finds the compiled TBX.HLP.
run: build
	cd data/demo && PATH="$(CURDIR)/$(BUILD):$$PATH" ../../$(BUILD)/tbx

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Benchmarks report figures; they are not part of the test run.
bench: build
	cmake --build $(BUILD) -j $(JOBS) --target tbx_bench
	$(BUILD)/bench/tbx_bench

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD)
