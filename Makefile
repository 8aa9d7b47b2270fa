# The two commands of the README, each doing all the set-up on a fresh Debian machine.
#   make run    installs what is missing, builds the optimised program and starts it
#   make test   installs what is missing, builds everything with warnings as errors, runs the tests
#   make bench  builds the optimised program and runs the benchmarks

.PHONY: run test bench setup clean

setup:
	@bash scripts/setup.sh

run: setup
	cmake --preset release
	cmake --build --preset release
	./build/release/app/orbilux

test: setup
	cmake --preset dev
	cmake --build --preset dev
	ctest --preset dev

bench: setup
	cmake --preset release
	cmake --build --preset release
	./build/release/bench/orbilux_microbench

clean:
	rm -rf build
