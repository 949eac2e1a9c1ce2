# Thin wrapper: `make run` starts the app, `make test` runs every test,
# `make sanitize` runs every test under AddressSanitizer and
# UndefinedBehaviorSanitizer, and each fuzz target for a short, fixed time.
# Each installs what is missing, configures and builds first; `make run`
# builds only the app, its web pages and the demo bridge, `make test`
# everything but the benchmarks, which `make bench` builds.
BUILD ?= build
JOBS  ?= $(shell nproc)
# Release: no debugging information, which made the build several times
# larger and its links slower (a debugger's build: -DCMAKE_BUILD_TYPE=Debug).
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
# Precompiled headers and ccache: the cache may take a header's compiled form
# when its defines and time macros are the same.
export CCACHE_SLOPPINESS ?= pch_defines,time_macros,include_file_mtime,include_file_ctime
# Paths under the checkout are hashed relative to it, so that two clones (or
# a clone in another folder) share the cache.
export CCACHE_BASEDIR ?= $(CURDIR)
SANITIZE_BUILD ?= build-asan
# Line tables are all that the sanitizers' reports need.
SANITIZE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
	-DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DOSTRADA_SANITIZE=ON \
	-DOSTRADA_BENCHMARKS=OFF

.PHONY: all deps configure build run test sanitize-build sanitize fuzz bench clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja: CMakeLists.txt
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: deps
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The app with a demo bridge on 127.0.0.1 to try it on (see README).
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target ostrada ostrada_webviews ostrada-demobridge
	@bash scripts/run-demo.sh $(BUILD)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

sanitize-build: deps
	@test -f $(SANITIZE_BUILD)/build.ninja || cmake -S . -B $(SANITIZE_BUILD) $(SANITIZE_FLAGS)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)

# A test that cannot run under the sanitizers carries the CTest label
# no-sanitizer, with the reason beside it in tests/CMakeLists.txt, and is left
# out here only (none needs it today).
sanitize: sanitize-build
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS) -LE no-sanitizer

# The fuzz runs alone (tests/fuzz).
fuzz: sanitize-build
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS) -L fuzz

bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
