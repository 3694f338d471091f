# Two commands matter: `make run` and `make test` (see README.md).
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 300
GENERATOR  := -G Ninja
# Compiling uses every core; the suites run two at a time (the end-to-end
# ones run alone anyway, and the rest are short).
BUILD_JOBS ?= $(shell nproc 2>/dev/null || echo 2)
JOBS       ?= 2
# The compiler cache is looked for when the recipe runs, after `deps` has
# installed it; a value fixed earlier would differ between the first and the
# second command and rebuild the whole tree.
LAUNCHER    = $$(command -v ccache >/dev/null 2>&1 && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

PREFIX     ?= /usr/local

.PHONY: deps test-deps configure build run test asan fuzz-build fuzz-check fuzz bench measure demo endurance format format-check lint install screenshots clean

deps:
	@bash scripts/install-deps.sh

# What only the suites run (the headless compositors), kept out of `make run`.
test-deps:
	@bash scripts/install-deps.sh --tests

configure: deps
	@cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LAUNCHER) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(BUILD_JOBS)

# Builds only TAVRIX and the programs it starts, not the tests.
run: configure
	@cmake --build $(BUILD) --target tavrix_runtime -j $(BUILD_JOBS)
	@bash scripts/run.sh $(BUILD)

# make install [PREFIX=/usr/local] [DESTDIR=staging-dir]
install: configure
	@cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build $(BUILD) --target tavrix_installable -j $(BUILD_JOBS)
	@DESTDIR=$(DESTDIR) cmake --install $(BUILD)


# The suite, then the decoders' fuzz regression run.
test: test-deps build fuzz-build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@ctest --test-dir $(FUZZ_BUILD) --output-on-failure -j $(JOBS)

# The suite built with the address, undefined-behaviour and leak sanitizers
# (CI runs it after `make test`); no optimisation and line tables only keep
# the build short on two cores (it compiles faster than the release build). The suites still ending with work in flight run
# without leak detection (tests/CMakeLists.txt, tavrix_leaks_at_exit).
SANITIZE_FLAGS = -O0 -g1
asan: test-deps
	@cmake -S . -B $(ASAN_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=None "-DCMAKE_CXX_FLAGS=$(SANITIZE_FLAGS)" \
		"-DCMAKE_C_FLAGS=$(SANITIZE_FLAGS)" -DTAVRIX_SANITIZE=ON -DTAVRIX_BUILD_BENCH=OFF $(LAUNCHER) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(BUILD_JOBS)
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The fuzz targets need clang and libFuzzer: a tree of their own (fuzz/).
fuzz-build: deps
	@CC=clang CXX=clang++ cmake -S fuzz -B $(FUZZ_BUILD) $(GENERATOR) -DTAVRIX_FUZZ=ON $(LAUNCHER) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(BUILD_JOBS)

# Each target over its corpus, then a few seconds of fuzzing.
fuzz-check: fuzz-build
	@ctest --test-dir $(FUZZ_BUILD) --output-on-failure -j $(JOBS)

# Long runs, FUZZ_SECONDS per target; what crashes is written into fuzz/corpus/.
fuzz: fuzz-build
	@bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: build
	@cmake --build $(BUILD) --target benchmarks -j $(BUILD_JOBS)
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

# Whole-process figures, each against a baseline measured in the same run
# (README, "Measurements"); outside `make test`. STARTUP_RUNS, CPU_SECONDS,
# TAPS, LIST_RUNS and MEASURE_CPUS (cores to pin every step to, e.g. 13,14)
# are read from the command line or the environment.
measure: configure
	@cmake --build $(BUILD) --target measurements -j $(BUILD_JOBS)
	@bash scripts/measure.sh $(BUILD)

demo: build
	@bash scripts/demo.sh $(BUILD)

# Hours-long runs against the monitor simulator, outside `make test`:
# unplug/plug cycles, kill -9 during writes, random gestures (README,
# "Endurance"). CYCLES, KILLS, DURATION (seconds), SEED and RUNS are read
# from the command line or the environment.
endurance: configure
	@cmake --build $(BUILD) --target tavrix_runtime tavrix_display_services monitor-sim hidapi_sim -j $(BUILD_JOBS)
	@bash scripts/endurance.sh $(BUILD)

# One format for the C++ sources (.clang-format); format-check fails on any
# file that differs from it.
format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	@bash scripts/format-check.sh

# The tree's own rules: one format, every source named in the build, and
# App's folders including only the layers below them (docs/ARCHITECTURE.md).
lint: deps format-check
	@bash scripts/unlisted-sources.sh
	@python3 scripts/include-layers.py

# Offscreen screenshots of the interface into docs/screenshots/ (shown in the README).
screenshots: configure
	@cmake --build $(BUILD) --target tavrix-screenshots monitor-sim hidapi_sim -j $(BUILD_JOBS)
	@bash scripts/screenshots.sh $(BUILD) docs/screenshots

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
