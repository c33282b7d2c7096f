# The two entry points of the README, plus a few conveniences.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
# The tests and the fuzz targets' short runs share one clang build with the
# sanitizers; only the fuzz build of the long runs puts the fuzzers' coverage
# hooks into the libraries.
TEST_DIR := build/test
FUZZ_DIR := build/fuzz
# Seconds each fuzz target runs in make fuzz.
FUZZ_SECONDS ?= 600

.PHONY: run world test deps release test-build fuzz-build fuzz bench clean

deps:
	@bash scripts/install-deps.sh

release: deps
	@cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

# The default sample world, generated beside the release build's game (only
# when it is missing or older than the generator).
world: release
	@bash scripts/run-game.sh --world-only $(RELEASE_DIR)

run: world
	@bash scripts/run-game.sh $(RELEASE_DIR)

test-build: deps
	@CC=clang CXX=clang++ cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON -DKORVANE_FUZZ=ON -DKORVANE_BENCH=OFF >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)

# The run's results, as JUnit XML in the test build (TEST_RESULTS), are what
# .ci/run checks for skipped window tests (scripts/check-window-tests.sh).
TEST_RESULTS := $(TEST_DIR)/test-results.xml
test: test-build
	@rm -f $(TEST_RESULTS)
	@cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS) --output-junit $(abspath $(TEST_RESULTS))

# The fuzz targets optimised, for the long runs of make fuzz.
fuzz-build: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_FUZZ=ON -DKORVANE_TESTS=OFF -DKORVANE_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets

# Every fuzz target for FUZZ_SECONDS, JOBS at a time; reports the executions
# and fails on any finding.
fuzz: fuzz-build
	@bash scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(JOBS)

# Builds every benchmark and runs the headless driver's on the large world.
bench: deps
	@cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF >/dev/null
	@cmake --build build/bench -j $(JOBS)
	@bash scripts/bench-sim.sh build/bench

clean:
	rm -rf build
