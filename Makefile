# The front door: make run, make test, make build, make package, make bench (and more below).
# Each configuration is a preset of CMakePresets.json with a build folder of its own under build/,
# so that one target never rebuilds another's: make run after make test compiles nothing.
BUILD := build
JOBS := $(shell nproc 2>/dev/null || echo 2)
SUDO := $(if $(filter 0,$(shell id -u)),,sudo)

RUN_PACKAGES := cmake g++ make pkg-config libsdl2-dev libsdl2-ttf-dev libx11-dev libxext-dev libwayland-dev fonts-freefont-ttf
# libgl1-mesa-dri: a desktop's OpenGL drivers, which SDL's default present path opens (30-bit screens).
# The screensavers whose settings and daemons the tests run; Debian 12 has no xfce4-screensaver.
XFCE_SCREENSAVER := $(shell . /etc/os-release 2>/dev/null && [ "$${VERSION_ID%%.*}" -ge 13 ] 2>/dev/null && echo xfce4-screensaver)
# devscripts: hardening-check, on Debian 12 and 13 alike, reads the program's hardening.
TEST_PACKAGES := $(RUN_PACKAGES) googletest libgtest-dev xvfb libxtst-dev libxrandr-dev \
	desktop-file-utils openbox xfwm4 mutter kwin-x11 xwayland sway wtype grim dbus-daemon libgl1-mesa-dri lintian appstream man-db dpkg-dev file \
	devscripts xscreensaver mate-screensaver $(XFCE_SCREENSAVER)
# clang's libFuzzer, for the fuzz targets that make test-sanitize runs.
FUZZ_PACKAGES := $(TEST_PACKAGES) clang libclang-rt-dev
BENCH_PACKAGES := $(RUN_PACKAGES) libbenchmark-dev libsdl2-gfx-dev pkg-config xvfb libxtst-dev libxrandr-dev sway \
	libgl1-mesa-dri
# CPack computes the package's library dependencies with dpkg-shlibdeps and file.
PACKAGE_PACKAGES := $(RUN_PACKAGES) dpkg-dev file
SCREENSHOT_PACKAGES := $(RUN_PACKAGES) xvfb libxtst-dev libxrandr-dev libpng-dev
# MinGW-w64's compilers, apt-get source's unpacking (dpkg-dev), the icon's conversion from the SVG,
# and the installer's NSIS; the font and the licence texts come from Debian's own packages.
WINDOWS_PACKAGES := cmake make mingw-w64 dpkg-dev xz-utils librsvg2-bin icoutils nsis fonts-freefont-ttf base-files
# The Windows program under Wine, in the harness's Xvfb, where Xephyr gives it two monitors; the
# sources of the locales that the installer's tests build for Wine's languages.
WINDOWS_TEST_PACKAGES := $(TEST_PACKAGES) $(WINDOWS_PACKAGES) wine wine64 xserver-xephyr locales
# Debian's Emscripten (nodejs comes with it), apt-get source's unpacking (dpkg-dev), and the page's font.
WEB_PACKAGES := cmake make emscripten binaryen dpkg-dev xz-utils fonts-freefont-ttf
# Headless Chromium and Firefox ESR, the harness's DevTools and WebDriver BiDi client's JSON and its
# screenshots' PNG, and the server of the page.
WEB_TEST_PACKAGES := $(TEST_PACKAGES) chromium firefox-esr nlohmann-json3-dev libpng-dev python3
BENCH_FLAGS := --benchmark_repetitions=25 --benchmark_enable_random_interleaving=true --benchmark_min_time=0.05 \
	--benchmark_report_aggregates_only=true --benchmark_out_format=json
# At 3840 × 2160, the scene at scale 2: the window's frames against that screen's floor, and the shares.
BENCH_4K_FILTER := BM_Window(ClearPresent|CelestialFrame|FireworksFrame)$$|Share
# Natively under sway: the window's frames and the animations' shares, the menu's aside.
BENCH_SWAY_FILTER := BM_Window(ClearPresent|CelestialFrame|FireworksFrame)$$|BM_(ClearPresent|Celestial|Fireworks)Share
# In a screensaver host's window: the same frames and shares as in the program's own.
BENCH_HOST_FILTER := BM_Window(ClearPresent|CelestialFrame|FireworksFrame)$$|BM_(ClearPresent|Celestial|Fireworks)Share

# Installs the Debian packages of $(1) that are missing, apt-get update first; one line says what,
# and apt's and dpkg's output goes to build/apt.log, shown only when the installation fails.
define install-packages
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  mkdir -p $(BUILD); \
	  echo "Installing" $$missing "(log: $(BUILD)/apt.log)"; \
	  if ! { $(SUDO) apt-get update -qq && \
	         DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; } \
	       > $(BUILD)/apt.log 2>&1; then \
	    cat $(BUILD)/apt.log; echo "Installing the packages failed."; exit 1; \
	  fi; \
	fi
endef

# Configures and builds the preset $(1).
define build-preset
	cmake --preset $(1) > /dev/null
	cmake --build --preset $(1) -j $(JOBS)
endef

.PHONY: all build run test test-sdl-only test-sanitize test-debian13 memcheck bench package screenshots lint deps test-deps fuzz-deps \
	bench-deps windows test-windows bench-windows web serve-web test-web

all: build

deps:
	$(call install-packages,$(RUN_PACKAGES))

test-deps:
	$(call install-packages,$(TEST_PACKAGES))

fuzz-deps:
	$(call install-packages,$(FUZZ_PACKAGES))

# The Debian package, build/release/animacoes_<version>_<arch>.deb: the package workflow preset.
package: deps
	$(call install-packages,$(PACKAGE_PACKAGES))
	CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) cmake --workflow --preset package

# PNGs of the menu and each animation in docs/, from the real program; commit them.
screenshots:
	$(call install-packages,$(SCREENSHOT_PACKAGES))
	$(call build-preset,tools)
	./$(BUILD)/tools/screenshots docs

bench-deps:
	$(call install-packages,$(BENCH_PACKAGES))

# clang-tidy with .clang-tidy over the program's sources as the Linux, Windows and web builds
# compile them, each from its own compile_commands.json (the Windows and web builds' need their
# libraries, which make windows and make web build once); and clang-format with .clang-format over
# every source. Any finding fails.
LINT_PACKAGES := $(RUN_PACKAGES) $(WINDOWS_PACKAGES) $(WEB_PACKAGES) clang-tidy clang-format
FORMATTED := $(wildcard src/*.cpp src/*.h src/*/*.cpp src/*/*.h src/*/*/*.cpp src/*/*/*.h \
	tests/*.cpp tests/*.h \
	tests/e2e/*.cpp tests/e2e/*.h tests/e2e/harness/*.cpp tests/e2e/harness/*.h bench/*.cpp tools/*.cpp fuzz/*.cpp bench/*.h)

lint:
	$(call install-packages,$(LINT_PACKAGES))
	cmake --preset release > /dev/null
	prefix=$$(bash tools/windows_libraries.sh) && ANIMACOES_WINDOWS_PREFIX=$$prefix cmake --preset windows > /dev/null
	bash tools/lint_build.sh $(BUILD)/release $(JOBS)
	bash tools/lint_build.sh $(BUILD)/windows $(JOBS)
	prefix=$$(bash tools/web_libraries.sh) && ANIMACOES_WEB_PREFIX=$$prefix NODE_PATH=/usr/share/nodejs \
	  cmake --preset web > /dev/null
	bash tools/lint_build.sh $(BUILD)/web $(JOBS)
	clang-format --dry-run --Werror $(FORMATTED)

build: deps
	$(call build-preset,release)

run: build
	./$(BUILD)/release/animacoes

# The program a user runs is built too, so that make run after make test has nothing to do.
test: test-deps build
	$(call build-preset,tests)
	ctest --preset tests -j $(JOBS)

# The surface benchmarks need no display; the window benchmarks run in a private Xvfb of the
# scene's size, then of 3840 × 2160, then natively in a private headless sway, at scale 1 and on a
# 3840 × 2160 output at scale 2, then in the first Xvfb in a screensaver host's window. Each run
# ends with its goals, measured beside their targets.
bench: bench-deps
	$(call build-preset,bench)
	./$(BUILD)/bench/surface_bench $(BENCH_FLAGS) --benchmark_out=$(BUILD)/bench-surface.json
	./$(BUILD)/bench/window_bench $(BENCH_FLAGS) --benchmark_out=$(BUILD)/bench-window.json
	ANIMACOES_BENCH_SCREEN=3840x2160 ./$(BUILD)/bench/window_bench $(BENCH_FLAGS) \
	  --benchmark_out=$(BUILD)/bench-window-4k.json --benchmark_filter='$(BENCH_4K_FILTER)'
	ANIMACOES_BENCH_DISPLAY=sway ./$(BUILD)/bench/window_bench $(BENCH_FLAGS) \
	  --benchmark_out=$(BUILD)/bench-sway.json --benchmark_filter='$(BENCH_SWAY_FILTER)'
	ANIMACOES_BENCH_DISPLAY=sway ANIMACOES_BENCH_SCREEN=3840x2160 ANIMACOES_BENCH_SCALE=2 ./$(BUILD)/bench/window_bench \
	  $(BENCH_FLAGS) --benchmark_out=$(BUILD)/bench-sway-scale-2.json --benchmark_filter='$(BENCH_SWAY_FILTER)'
	ANIMACOES_BENCH_HOST=1 ./$(BUILD)/bench/window_bench $(BENCH_FLAGS) --benchmark_out=$(BUILD)/bench-host.json \
	  --benchmark_filter='$(BENCH_HOST_FILTER)'

# The program on SDL alone, without its X11 and Wayland backends: its unit tests, the check that it
# links neither library, and a few real-window cases on X11.
test-sdl-only: test-deps
	$(call build-preset,sdl-only)
	ctest --preset sdl-only -j $(JOBS)

# The whole suite, real-window tests included, built apart with ASan and UBSan; then each fuzz
# target for a bounded time, from its seed corpus.
test-sanitize: test-deps fuzz-deps
	$(call build-preset,sanitize)
	ctest --preset sanitize -j $(JOBS)
	$(call build-preset,fuzz)
	ctest --preset fuzz -j $(JOBS)

# The program for 64-bit Windows in build/windows: animacoes-<version>-windows-x64.zip and
# animacoes-<version>-setup.exe. SDL2, FreeType and SDL2_ttf are built once from this Debian's
# source packages into $XDG_CACHE_HOME/animacoes/windows, ~/.cache/animacoes/windows without it
# (ANIMACOES_WINDOWS_CACHE).
windows:
	$(call install-packages,$(WINDOWS_PACKAGES))
	bash tools/windows.sh

# The Windows build's animation loops under Wine in a private Xvfb, as make bench measures them on
# Linux: frames a second and the share of a core of the program, wineserver and the X server.
bench-windows: windows bench-deps
	$(call install-packages,wine wine64)
	$(call build-preset,bench)
	ANIMACOES_WINDOWS_BUILD=$(CURDIR)/$(BUILD)/windows ./$(BUILD)/bench/wine_bench $(BENCH_FLAGS) \
	  --benchmark_out=$(BUILD)/bench-wine.json

# The program as a web page in build/web: index.html, animacoes.js, animacoes.wasm, animacoes.data
# (the font) and animacoes-<version>-web.zip, for any static host. SDL2, FreeType and SDL2_ttf are
# built once with Emscripten from this Debian's source packages into $XDG_CACHE_HOME/animacoes/web,
# ~/.cache/animacoes/web without it (ANIMACOES_WEB_CACHE).
web:
	$(call install-packages,$(WEB_PACKAGES))
	bash tools/web.sh

# Serves the page's own files (those of its zip, unpacked in build/web-page) on 127.0.0.1 until
# interrupted; WEB_PORT, from the environment or make's command line, chooses the port.
WEB_PORT ?= 8000
serve-web: web
	rm -rf $(BUILD)/web-page
	mkdir -p $(BUILD)/web-page
	cd $(BUILD)/web-page && cmake -E tar xf ../web/animacoes-*-web.zip
	@echo "The page: http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C ends the server)"
	/usr/bin/python3 -m http.server --bind 127.0.0.1 --directory $(BUILD)/web-page $(WEB_PORT)

# The real-window suite's Windows pass: the zip's program and the installer under Wine, each test in
# a private Xvfb and Wine prefix.
test-windows: windows
	$(call install-packages,$(WINDOWS_TEST_PACKAGES))
	$(call build-preset,tests)
	ctest --preset windows -j $(JOBS)

# The real-window suite's web pass: the page make web leaves in build/web, served on 127.0.0.1 and
# shown in headless Chromium, each test with a browser of its own.
test-web: web
	$(call install-packages,$(WEB_TEST_PACKAGES))
	$(call build-preset,tests)
	ctest --preset web -j $(JOBS)

# make test on a minimal Debian 13 system, made once with debootstrap and kept in
# ~/.cache/animacoes/debian-13 (ANIMACOES_DEBIAN13_CACHE), with a fresh clone of HEAD; as root.
test-debian13:
	$(call install-packages,debootstrap git)
	bash tools/debian13.sh

# The real program under valgrind, driven by the real-window tests labelled memcheck through both
# animations, a resize and both endings. Any invalid read or write or use of uninitialised memory
# makes valgrind end the program with status 99, which the tests see. Objects that live until the
# process ends are by design, so leaks are not checked. An empty selection is an error.
memcheck: test-deps
	$(call install-packages,valgrind)
	$(call build-preset,memcheck)
	ctest --preset memcheck
