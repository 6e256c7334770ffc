# The two commands a newcomer needs: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
LINT_BUILD ?= build-lint
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run build test test-plain test-sanitized test-fuzz lint fuzz packages bench check-large clean

run: build
	@$(BUILD)/veldran

build:
	@cmake -S . -B $(BUILD) -DVELDRAN_TESTS=OFF >/dev/null || { bash scripts/install-packages.sh build && cmake -S . -B $(BUILD) -DVELDRAN_TESTS=OFF >/dev/null; }
	@cmake --build $(BUILD) --target veldran -j $(JOBS)

packages:
	@bash scripts/install-packages.sh test

test: packages lint test-plain test-sanitized test-fuzz

test-plain:
	cmake -S . -B $(BUILD) -DVELDRAN_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitized:
	cmake -S . -B $(ASAN_BUILD) -DVELDRAN_SANITIZE=ON -DVELDRAN_TESTS=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# clang-tidy over the product's sources, with the checked-in .clang-tidy, and
# the whole tree kept in the checked-in .clang-format.
lint:
	cmake -S . -B $(LINT_BUILD) -DVELDRAN_TESTS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
	clang-tidy -p $(LINT_BUILD) --quiet $$(git ls-files 'gas/*.cpp' 'dialogue/*.cpp' 'screens/*.cpp')
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')

# libFuzzer needs clang: both fuzz targets in a clang build of their own, at
# once, for a bounded time in the tests and for longer with `make fuzz`.
FUZZ_SECONDS ?= 30
LONG_FUZZ_SECONDS ?= 600
test-fuzz:
	bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz: packages
	bash fuzz/run.sh $(FUZZ_BUILD) $(LONG_FUZZ_SECONDS)

# The long arithmetic check against the MPFR reference: CASES random cases.
CASES ?= 10000000
check-large: packages
	cmake -S . -B $(BUILD) -DVELDRAN_TESTS=ON
	cmake --build $(BUILD) --target fidelity_check_large -j $(JOBS)
	$(BUILD)/tests/fidelity/fidelity_check_large $(CASES)

# Performance: a Release build, then every measure with its yardstick.
bench:
	@bash scripts/install-packages.sh bench
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DVELDRAN_TESTS=OFF -DVELDRAN_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	bash bench/run.sh $(BENCH_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(LINT_BUILD)
