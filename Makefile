# SPDX-License-Identifier: MIT
# The two commands of the README, each doing all the set-up on a fresh Debian machine.
#   make run    installs what is missing, builds the optimised program and starts it
#   make test   installs what is missing, builds everything with warnings as errors, runs the tests
#   make bench  builds the optimised benchmarks and prints their tables
#   make lint   clang-format in check mode and clang-tidy over the dev build
#   make test-sanitize  the whole suite built by clang with address and undefined sanitizers
#   make fuzz   builds the fuzz targets with clang and runs each for FUZZ_SECONDS (60)
#   make install  builds the optimised programs and installs them under PREFIX (/usr/local),
#               below DESTDIR when given
#   make deb    builds the optimised programs and packs them into build/release/orbilux_*.deb
#   make check-fresh  (root, slow, not in CI) make test, make run and the package on a
#               brand-new Debian 12 made by debootstrap

.PHONY: run test test-sanitize lint bench setup clean fuzz fuzz-smoke install deb check-fresh

setup:
	@bash scripts/setup.sh

run: setup
	cmake --preset release
	cmake --build --preset release --target orbilux orbilux-render
	./build/release/app/orbilux

test: setup
	cmake --preset dev
	cmake --build --preset dev
	ctest --preset dev

lint: setup
	bash scripts/lint.sh

test-sanitize: setup
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize

bench: setup
	cmake --preset release
	cmake --build --preset release --target orbilux_tick_check orbilux_microbench orbilux_window_bench orbilux_render_bench orbilux_memory_bench
	./build/release/bench/orbilux_tick_check
	./build/release/bench/orbilux_microbench
	./build/release/bench/orbilux_window_bench
	./build/release/bench/orbilux_render_bench
	./build/release/bench/orbilux_memory_bench

PREFIX ?= /usr/local

install: setup
	cmake --preset release
	cmake --build --preset release --target orbilux orbilux-render orbilux_documents
	cmake --install build/release --prefix $(PREFIX)

deb: setup
	cmake --preset release
	cmake --build --preset release --target orbilux orbilux-render orbilux_documents
	cd build/release && cpack -G DEB

check-fresh:
	bash scripts/check-fresh-machine.sh

# make fuzz runs each libFuzzer target for FUZZ_SECONDS; CI runs fuzz-smoke.
FUZZ_SECONDS ?= 60

fuzz: setup
	bash scripts/fuzz.sh $(FUZZ_SECONDS)

fuzz-smoke: setup
	bash scripts/fuzz.sh 10

clean:
	rm -rf build
