# Thin wrapper over CMake.
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)

.PHONY: all setup build run test bench soak fuzz install package clean

all: build

# What the machine lacks is installed first (tools/setup.sh): for the build and the program, or
# for the tests as well (the targets below that set SETUP = test, and every target they build).
# On a complete machine it installs nothing and takes a few milliseconds.
SETUP ?= run
test bench soak fuzz: SETUP = test
setup:
	bash tools/setup.sh $(SETUP)

$(BUILD)/CMakeCache.txt: | setup
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX)

build: setup $(BUILD)/CMakeCache.txt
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
	PYTHONPATH=$(BUILD)/python TBX_BUILD=$(BUILD) /usr/bin/python3 bench/python_frames.py

# A long session of random keys over the demo databases (KEYS, SEED); it reports figures and
# fails when a screen or a file is left behind. Not part of the test run either.
KEYS ?= 100000
SEED ?= 1
soak: build
	cmake --build $(BUILD) -j $(JOBS) --target tbx_soak
	$(BUILD)/bench/tbx_soak $(KEYS) $(SEED)

# The fuzz targets of the file readers: a clang build of their own, each target run for
# FUZZ_SECONDS over a copy of its seed corpus. An input that crashes, hangs or trips a
# sanitizer stops the run and is kept in $(FUZZ_BUILD)/fuzz-findings/<target>/.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = definition descriptor geography cell_reader help area_chooser code_file text_cell \
  console_font
FUZZ_DIR = $(CURDIR)/$(FUZZ_BUILD)
# Every execution writes its database to a scratch directory: in memory it runs twice as fast.
FUZZ_TMP ?= $(if $(wildcard /dev/shm),/dev/shm,/tmp)

$(FUZZ_BUILD)/CMakeCache.txt: | setup
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DTBX_FUZZ=ON

fuzz: $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target tbx_fuzz
	@for t in $(FUZZ_TARGETS); do \
	  echo "fuzzing $$t for $(FUZZ_SECONDS) s"; \
	  mkdir -p $(FUZZ_DIR)/fuzz-corpus/$$t $(FUZZ_DIR)/fuzz-findings/$$t || exit 1; \
	  TMPDIR=$(FUZZ_TMP) $(FUZZ_DIR)/fuzz/$${t}_fuzz -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 \
	    -timeout=10 -print_final_stats=1 -artifact_prefix=$(FUZZ_DIR)/fuzz-findings/$$t/ \
	    $(FUZZ_DIR)/fuzz-corpus/$$t $(CURDIR)/fuzz/corpus/$$t \
	    > $(FUZZ_DIR)/fuzz-$$t.log 2>&1 \
	    || { tail -n 60 $(FUZZ_DIR)/fuzz-$$t.log; exit 1; }; \
	  grep -E "stat::number_of_executed_units" $(FUZZ_DIR)/fuzz-$$t.log; \
	done

install: build
	cmake --install $(BUILD)

# A Debian package of the programs, the help file, the manual page and the demo data, under
# /usr: apt-get install ./$(BUILD)/tbx_*.deb
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)
