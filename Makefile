# Set-up and everyday commands. `make play` builds and starts the game; `make test` builds and runs
# every test. Both install the Debian packages they need first.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_PACKAGES = build-essential cmake pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev \
                 libbenchmark-dev unifont
TEST_PACKAGES = xvfb xauth xdotool x11-utils sox

.PHONY: all deps test-deps configure build play test bench sanitize format clean

all: build

deps:
	@tools/install-deps.sh $(BUILD_PACKAGES)

test-deps: deps
	@tools/install-deps.sh $(TEST_PACKAGES)

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/quelb

test: test-deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/bench/quelb_bench

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) build-*
