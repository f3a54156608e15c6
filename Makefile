# Set-up and everyday commands. `make play` builds and starts the game; `make test` builds and runs
# every test (`make test-quick` leaves out the long ones). All install the Debian packages they need
# first. `.ci/run` calls the checks below one after another.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_PACKAGES = build-essential cmake pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev \
                 libbenchmark-dev unifont unicode-data
TEST_PACKAGES = xvfb xauth xdotool x11-utils sox python3 valgrind appstream
PACKAGE_PACKAGES = lintian desktop-file-utils
TIDY_PACKAGES = clang-tidy
CLANG_PACKAGES = clang libclang-rt-14-dev

# The browser build: emscripten (whose optimiser needs node to find Debian's acorn), and headless
# Chromium driven by the npm package in tests/web/.
WEB_BUILD ?= build-web
WEB_PACKAGES = emscripten nodejs chromium binaryen python3
WEB_ENV = NODE_PATH=/usr/share/nodejs
# The page played with a screen reader (tests/web/orca_tests.mjs): Orca reading Chromium on a
# virtual display, with its own D-Bus session, accessibility bus, speech and window manager.
SCREEN_READER_PACKAGES = orca speech-dispatcher dbus-x11 python3-pyatspi at-spi2-core libglib2.0-bin \
                         procps xvfb xdotool x11-utils openbox chromium
# The npm packages of tests/web/: the browser tests' driver, esbuild, which bundles the page's
# modules into its main.js, and ESLint and Prettier for the page's scripts, the browser tests and
# the figures (every tracked .js and .mjs file).
JS_BIN = tests/web/node_modules/.bin
JS_FILES = git ls-files -z '*.js' '*.mjs'

# $(call cmake_configure,FOLDER,CMAKE OPTIONS): the configure step, quiet unless it fails, when
# its whole output is shown.
cmake_configure = @output=$$(cmake -S . -B $(1) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(2) 2>&1) || \
  { printf '%s\n' "$$output" >&2; echo "make: configuring $(1) failed" >&2; exit 1; }

.PHONY: all deps test-deps clang-deps configure build play test test-quick bench golden sanitize \
        clang tsan format format-check package clean web web-deps web-configure web-figures \
        js-deps lint-js format-js package-check tidy screen-reader-deps

all: build

deps:
	@tools/install-deps.sh $(BUILD_PACKAGES)

test-deps: deps
	@tools/install-deps.sh $(TEST_PACKAGES)

clang-deps: test-deps
	@tools/install-deps.sh $(CLANG_PACKAGES)

configure: deps
	$(call cmake_configure,$(BUILD))

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the game itself: the tests and benchmarks build under `make test` and `make bench`.
play: configure
	@cmake --build $(BUILD) -j $(JOBS) --target quelb
	$(BUILD)/quelb

test: test-deps build web screen-reader-deps
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

screen-reader-deps:
	@tools/install-deps.sh $(SCREEN_READER_PACKAGES)

# The same without the tests labelled `long` (the million-key storm, the 100,000 questions, the
# page's runs in the browser).
test-quick: test-deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE long

js-deps:
	@tools/install-deps.sh nodejs git
	@command -v npm >/dev/null || tools/install-deps.sh npm  # some nodejs packages bring their own
	@cd tests/web && { [ node_modules/.package-lock.json -nt package-lock.json ] || \
	  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error; }

web-deps: deps js-deps
	@tools/install-deps.sh $(WEB_PACKAGES)

# The page as a static folder: $(WEB_BUILD)/dist (index.html, its modules, quelb.js, quelb.wasm).
web: web-deps web-configure
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# The browser build configured, for its compilation database too (`make tidy` reads it).
web-configure: deps
	@tools/install-deps.sh emscripten nodejs
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CROSSCOMPILING_EMULATOR=$$(command -v node) >/dev/null

# The page's figures: load to first frame, idle CPU, download size; checking packs in the page.
web-figures: web
	node bench/web_figures.mjs $(WEB_BUILD)/dist
	node bench/web_pack_figures.mjs $(WEB_BUILD)/dist
	node bench/web_link_figures.mjs $(WEB_BUILD)/dist

bench: build
	$(BUILD)/bench/quelb_bench
	bench/sdl_figures.sh $(BUILD)/traced/quelb

# Writes the golden scenes of the tests anew after a deliberate change (review the diff of tests/golden/).
golden: build
	$(BUILD)/tools/quelb_golden tests/golden

# The suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer (CI runs it too),
# but for the game under Xvfb and valgrind, which cannot host the sanitizers' runtime, and the
# tests labelled `long`: the million-key storm and the 100,000 questions check the game's
# behaviour and resident memory at scale, which `make test` does, while random keys and packs
# reach these sanitizers through the fuzzers' runs in `make clang`.
sanitize: test-deps
	$(call cmake_configure,build-asan,-DQUELB_SANITIZE=ON -DQUELB_BENCHMARKS=OFF)
	@cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -E "^xvfb_|memcheck|^web_" -LE long

# The suite built by clang with every warning an error, with the fuzzers' smoke runs (under
# AddressSanitizer and UndefinedBehaviorSanitizer) and valgrind's memcheck (DWARF 4: valgrind 3.19
# cannot read clang's DWARF 5). Left to `make test`: the page (which the clang build does not
# change), the game under Xvfb (which `make tsan` runs too) and the tests labelled `long`.
clang: clang-deps
	$(call cmake_configure,build-clang,-DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_CXX_FLAGS="-Werror -gdwarf-4" -DQUELB_BENCHMARKS=OFF -DQUELB_REQUIRE_FUZZERS=ON)
	@cmake --build build-clang -j $(JOBS)
	cd build-clang && ctest --output-on-failure -j $(JOBS) -E "^web_|^xvfb_" -LE long

# The tests labelled `threads` (the SDL backend, the music queue's audio thread, the game under Xvfb)
# under ThreadSanitizer, building only what they run. Address-space randomisation is switched off
# for the run: clang 14's ThreadSanitizer cannot place its shadow memory when the kernel
# randomises with more than 28 bits.
tsan: clang-deps
	$(call cmake_configure,build-tsan,-DCMAKE_CXX_COMPILER=clang++ -DQUELB_TSAN=ON \
	  -DQUELB_BENCHMARKS=OFF)
	@cmake --build build-tsan -j $(JOBS) --target thread_test_programs
	cd build-tsan && TSAN_OPTIONS="halt_on_error=1 suppressions=$(CURDIR)/tests/tsan_suppressions.txt" \
	  setarch $$(uname -m) -R ctest --output-on-failure -j $(JOBS) -L threads --no-tests=error

# A .deb of the game, its manual page, desktop entry, icon and AppStream data
# (build/quelb-trivia_*.deb).
package: build
	cd $(BUILD) && rm -f quelb-trivia_*.deb && cpack

# The .deb as Debian's lintian sees it: an error or a warning fails (its notes are only shown);
# and its desktop entry as the desktops' own validator sees it, where any error fails.
package-check: package
	@tools/install-deps.sh $(PACKAGE_PACKAGES)
	lintian --fail-on error,warning --display-info $(BUILD)/quelb-trivia_*.deb
	desktop-file-validate data/quelb.desktop

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails, naming the files and lines, when a tracked source is not as clang-format would write it.
format-check:
	@tools/install-deps.sh clang-format git
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

# clang-tidy's checks (.clang-tidy, each with its reason) over the C++ of the build's compilation
# database, and over the C++ that only the browser build or clang compiles; a finding fails.
tidy: configure web-configure
	@tools/install-deps.sh $(TIDY_PACKAGES)
	@tools/tidy.sh $(BUILD) $(JOBS) $(WEB_BUILD)

# Fails, naming the files and lines, when a tracked script breaks a lint rule
# (tests/web/eslint.config.mjs) or is not as Prettier would write it (.prettierrc.json).
lint-js: js-deps
	$(JS_FILES) | xargs -0 $(JS_BIN)/eslint -c tests/web/eslint.config.mjs --max-warnings 0
	$(JS_FILES) | xargs -0 $(JS_BIN)/prettier --check --log-level warn

format-js: js-deps
	$(JS_FILES) | xargs -0 $(JS_BIN)/prettier --write --log-level warn

clean:
	rm -rf $(BUILD) build-*
