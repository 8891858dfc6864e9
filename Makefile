# The two commands: `make play` and `make test`.
JOBS ?= $(shell nproc)
BENCH_CPUS ?=
BUILD_GAME ?= build/release
BUILD_TEST ?= build/test
ARGS ?=

.PHONY: play test deps game tests bench clean

deps:
	@sh tools/deps.sh

game: deps
	cmake -S . -B $(BUILD_GAME) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_GAME) -j $(JOBS) --target game

play: game
	./$(BUILD_GAME)/game $(ARGS)

tests: deps
	cmake -S . -B $(BUILD_TEST) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
	cmake --build $(BUILD_TEST) -j $(JOBS)

test: tests
	cd $(BUILD_TEST) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: deps
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	python3 tools/perf/bench_table.py --build build/bench $(if $(BENCH_CPUS),--cpus $(BENCH_CPUS))

clean:
	rm -rf build
