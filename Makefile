# Set-up and everyday commands. `make play` builds and starts the game; `make test` builds and runs
# every test. Both install the Debian packages they need first.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_PACKAGES = build-essential cmake pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev \
                 libbenchmark-dev unifont
TEST_PACKAGES = xvfb xauth xdotool x11-utils sox python3 valgrind
# The browser build: emscripten (whose optimiser needs node to find Debian's acorn), and headless
# Chromium driven by the npm package in tests/web/.
WEB_BUILD ?= build-web
WEB_PACKAGES = emscripten nodejs chromium
WEB_ENV = NODE_PATH=/usr/share/nodejs

.PHONY: all deps test-deps configure build play test bench golden sanitize package format clean \
        web web-deps web-figures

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

test: test-deps build web
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

web-deps: deps
	@tools/install-deps.sh $(WEB_PACKAGES)
	@command -v npm >/dev/null || tools/install-deps.sh npm  # some nodejs packages bring their own
	@cd tests/web && { [ node_modules/.package-lock.json -nt package-lock.json ] || \
	  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error; }

# The page as a static folder: $(WEB_BUILD)/dist (index.html, its modules, quelb.js, quelb.wasm).
web: web-deps
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=MinSizeRel \
	  -DCMAKE_CROSSCOMPILING_EMULATOR=$$(command -v node) >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# The page's figures: load to first frame, idle CPU, download size; checking packs in the page.
web-figures: web
	node bench/web_figures.mjs $(WEB_BUILD)/dist
	node bench/web_pack_figures.mjs $(WEB_BUILD)/dist

bench: build
	./$(BUILD)/bench/quelb_bench
	bench/sdl_figures.sh $(BUILD)/quelb

# Writes the golden scenes of the tests anew after a deliberate change (review the diff of tests/golden/).
golden: build
	$(BUILD)/tools/quelb_golden tests/golden

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer (CI runs it too).
sanitize: test-deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELB_SANITIZE=ON \
	  -DQUELB_BENCHMARKS=OFF >/dev/null
	@cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -E "^xvfb_|memcheck|^web_"

# A .deb of the game, its desktop entry and icon (build/quelb-trivia_*.deb).
package: build
	cd $(BUILD) && cpack

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) build-*
