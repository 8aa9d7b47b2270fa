# SPDX-License-Identifier: MIT
# The two commands of the README, each doing all the set-up on a fresh Debian machine.
#   make run    installs what is missing, builds the optimised program and starts it
#   make test   installs what is missing, builds everything with warnings as errors, runs the tests
#   make bench  builds the optimised benchmarks and prints their tables
#   make lint   clang-format in check mode, no include circle, clang-tidy over the dev build
#               and the page's WebAssembly-only sources, and ESLint over the page's JavaScript
#   make test-sanitize  the whole suite built by clang with address and undefined sanitizers
#   make test-release   the optimised tick against its oracle, the model's and simulation's
#               tests, and the window's and the renderer's suites, all optimised
#   make test-portable  the whole suite on the portable tick, which every processor but x86-64 takes
#   make fuzz   builds the fuzz targets with clang and runs each for FUZZ_SECONDS (60)
#   make install  builds the optimised programs and installs them under PREFIX (/usr/local),
#               below DESTDIR when given
#   make deb    builds the optimised programs and packs them into build/release/orbilux_*.deb;
#               make deb ARCH=arm64 cross-builds them into build/arm64/orbilux_*_arm64.deb
#   make check-fresh  (root, slow, not in CI) make test, make run and the package on a
#               brand-new Debian 12 made by debootstrap
#   make check-arm64    (root, not in CI) the whole project cross-built for arm64, its tests
#               under qemu, its renderer's pictures and summaries against the native ones
#   make check-windows  (root, not in CI) the core cross-built with MinGW-w64, its tests
#               under wine, its trace states against the native ones
#   make web    builds the web page into build/web, a folder of static files to serve (its
#               modules named by their content, each file with a brotli and a gzip copy)
#   make web-serve  builds it and serves it on 127.0.0.1 (WEB_HOST; WEB_HOST=0.0.0.0 for the
#               other machines of the network, a phone among them) and WEB_PORT (8000),
#               printing the address
#   make bench-web  builds it and prints the page's speed in headless Chromium, and its bare
#               tick against the same software tick run natively (bench/bare_tick_bench.cpp,
#               which it builds first by the preset portable-release), then what hostile
#               pictures and a first visit cost it; make bench ends with it

.PHONY: run test test-sanitize test-release test-portable lint bench setup clean fuzz fuzz-smoke \
	install deb check-fresh check-arm64 check-windows setup-web web web-serve bench-web bare-tick

setup:
	@bash scripts/setup.sh

setup-web:
	@bash scripts/setup.sh web

run: setup
	cmake --preset release
	cmake --build --preset release --target orbilux orbilux-render
	./build/release/app/orbilux

test: setup setup-web web
	cmake --preset dev
	cmake --build --preset dev
	ctest --preset dev

lint: setup setup-web web
	bash scripts/lint.sh

test-release: setup
	cmake --preset release
	cmake --build --preset release-check
	ctest --preset release-check

test-portable: setup
	cmake --preset portable
	cmake --build --preset portable
	ctest --preset portable

test-sanitize: setup
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize

bench: setup setup-web web bare-tick
	cmake --preset release
	cmake --build --preset release --target orbilux_tick_check orbilux_soft_extended_check orbilux_soft_tick_bench orbilux_trig_check orbilux_microbench orbilux_window_bench orbilux_render_bench orbilux_picture_bench orbilux_memory_bench
	./build/release/bench/orbilux_tick_check
	./build/release/bench/orbilux_soft_extended_check
	./build/release/bench/orbilux_soft_tick_bench
	./build/release/bench/orbilux_trig_check
	./build/release/bench/orbilux_microbench
	./build/release/bench/orbilux_window_bench
	./build/release/bench/orbilux_render_bench
	./build/release/bench/orbilux_picture_bench
	./build/release/bench/orbilux_memory_bench
	$(BENCH_WEB)

PREFIX ?= /usr/local

install: setup
	cmake --preset release
	cmake --build --preset release --target orbilux orbilux-render orbilux_documents
	cmake --install build/release --prefix $(PREFIX)

# make deb ARCH=arm64 builds the arm64 package by the cross build, into build/arm64/.
ARCH ?= $(shell dpkg --print-architecture)

deb: setup
ifeq ($(ARCH),arm64)
	bash scripts/setup.sh arm64
	cmake -S . -B build/arm64 -G Ninja --toolchain cmake/aarch64-linux-gnu.cmake \
		-DCMAKE_BUILD_TYPE=Release -DORBILUX_WERROR=ON
	cmake --build build/arm64 --target orbilux orbilux-render orbilux_documents
	cd build/arm64 && cpack -G DEB
else
	cmake --preset release
	cmake --build --preset release --target orbilux orbilux-render orbilux_documents
	cd build/release && cpack -G DEB
endif

# Debian's emscripten finds its Node.js modules there whatever Node.js runs it.
WEB_ENV = NODE_PATH=/usr/share/nodejs
WEB_PORT ?= 8000
WEB_HOST ?= 127.0.0.1

# The page's two modules into one folder: with WebAssembly's vector instructions, and without.
WEB_CONFIGURE = $(WEB_ENV) emcmake cmake -S . -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DORBILUX_WERROR=ON -DORBILUX_BUILD_GUI=OFF -DORBILUX_BUILD_TESTS=OFF -DORBILUX_BUILD_BENCH=OFF \
	  -DORBILUX_BUILD_WEB=ON -DORBILUX_WEB_OUTPUT=$(CURDIR)/build/web-built

web: setup-web
	$(WEB_CONFIGURE) -B build/emscripten -DORBILUX_WEB_SIMD=ON >/dev/null
	$(WEB_ENV) cmake --build build/emscripten
	$(WEB_CONFIGURE) -B build/emscripten-scalar -DORBILUX_WEB_SIMD=OFF >/dev/null
	$(WEB_ENV) cmake --build build/emscripten-scalar --target orbilux_web
	@node web/pack-page.mjs build/web-built build/web
	@echo "Open it from a web server, not as a file: make web-serve serves it at http://127.0.0.1:$(WEB_PORT)/"

web-serve: web
	node web/serve.mjs --host $(WEB_HOST) build/web $(WEB_PORT)

# The web bench, told where the native program of the page's bare tick is.
BARE_TICK = build/portable-release/bench/orbilux_bare_tick_bench
BENCH_WEB = ORBILUX_NATIVE_BARE_TICK=$(BARE_TICK) node web/tests/bench.mjs build/web && \
	node web/tests/bench-files.mjs build/web

bare-tick: setup
	cmake --preset portable-release
	cmake --build --preset portable-release

bench-web: web bare-tick
	$(BENCH_WEB)

check-fresh:
	bash scripts/check-fresh-machine.sh

check-arm64:
	bash scripts/check-arm64.sh

check-windows:
	bash scripts/check-windows.sh

# make fuzz runs each libFuzzer target for FUZZ_SECONDS; CI runs fuzz-smoke.
FUZZ_SECONDS ?= 60

fuzz: setup
	bash scripts/fuzz.sh $(FUZZ_SECONDS)

fuzz-smoke: setup
	bash scripts/fuzz.sh 10

clean:
	rm -rf build
