# The front door: make run, make test, make build, make package, make bench (and more below).
BUILD := build
SANITIZE_BUILD := build-sanitize
# What valgrind runs is built with debug information, so that its reports name lines.
MEMCHECK_BUILD := build-memcheck
JOBS := $(shell nproc 2>/dev/null || echo 2)
SUDO := $(if $(filter 0,$(shell id -u)),,sudo)

RUN_PACKAGES := cmake g++ make libsdl2-dev libsdl2-ttf-dev libx11-dev fonts-freefont-ttf
# libgl1-mesa-dri: a desktop's OpenGL drivers, which SDL's default present path opens (30-bit screens).
TEST_PACKAGES := $(RUN_PACKAGES) googletest libgtest-dev xvfb libxtst-dev \
	desktop-file-utils openbox xfwm4 mutter kwin-x11 xwayland sway wtype grim dbus-daemon libgl1-mesa-dri lintian appstream man-db
BENCH_PACKAGES := $(RUN_PACKAGES) libbenchmark-dev libsdl2-gfx-dev pkg-config xvfb libxtst-dev
SCREENSHOT_PACKAGES := $(RUN_PACKAGES) xvfb libxtst-dev libpng-dev
BENCH_FLAGS := --benchmark_repetitions=25 --benchmark_enable_random_interleaving=true --benchmark_min_time=0.05 \
	--benchmark_report_aggregates_only=true --benchmark_out_format=json
# At 3840 × 2160, the scene at scale 2: the window's frames against that screen's floor, and the shares.
BENCH_4K_FILTER := BM_Window(ClearPresent|CelestialFrame|FireworksFrame)$$|Share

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

# Each target configures build/ with every option of its own, so that it builds what it says:
# $(1) the tests, $(2) the benchmark, $(3) the documentation's tools, each ON or OFF.
configure = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DANIMACOES_TESTS=$(1) -DANIMACOES_BENCH=$(2) \
	-DANIMACOES_TOOLS=$(3)

.PHONY: all build run test test-sanitize memcheck bench package screenshots lint deps test-deps bench-deps

all: build

deps:
	$(call install-packages,$(RUN_PACKAGES))

test-deps:
	$(call install-packages,$(TEST_PACKAGES))

# The Debian package, build/animacoes_<version>_<arch>.deb.
package: build
	cd $(BUILD) && cpack -G DEB

# PNGs of the menu and each animation in docs/, from the real program; commit them.
screenshots:
	$(call install-packages,$(SCREENSHOT_PACKAGES))
	$(call configure,OFF,OFF,ON)
	cmake --build $(BUILD) -j $(JOBS) --target screenshots
	./$(BUILD)/screenshots docs

bench-deps:
	$(call install-packages,$(BENCH_PACKAGES))

# clang-tidy with .clang-tidy over the program's sources, and clang-format with .clang-format over
# every source: any finding fails.
LINT_PACKAGES := $(RUN_PACKAGES) clang-tidy clang-format
SOURCES := $(wildcard src/*.cpp src/platform/*.cpp)
FORMATTED := $(wildcard src/*.cpp src/*.h src/platform/*.cpp src/platform/*.h tests/*.cpp tests/*.h \
	tests/e2e/*.cpp tests/e2e/*.h bench/*.cpp tools/*.cpp)

lint:
	$(call install-packages,$(LINT_PACKAGES))
	$(call configure,OFF,OFF,OFF)
	@# clang-tidy counts what it leaves unsaid in system headers ("N warnings generated"): not ours.
	bash -o pipefail -c "printf '%s\n' $(SOURCES) | xargs -P $(JOBS) -n 4 clang-tidy -p $(BUILD) --quiet 2>&1 \
	  | { grep -v ' warnings generated\.$$' || true; }"
	clang-format --dry-run --Werror $(FORMATTED)

build: deps
	$(call configure,OFF,OFF,OFF)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/animacoes

test: test-deps
	$(call configure,ON,OFF,OFF)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE memcheck

# The window benchmarks run in a private Xvfb of the scene's size, then of 3840 × 2160; the ratios
# come last in each.
bench: bench-deps
	$(call configure,OFF,ON,OFF)
	cmake --build $(BUILD) -j $(JOBS)
	./$(BUILD)/frame_bench $(BENCH_FLAGS) --benchmark_out=$(BUILD)/bench.json
	ANIMACOES_BENCH_SCREEN=3840x2160 ./$(BUILD)/frame_bench $(BENCH_FLAGS) --benchmark_out=$(BUILD)/bench-4k.json \
	  --benchmark_filter='$(BENCH_4K_FILTER)'

SANITIZE_FLAGS := -fsanitize=address,undefined -fno-omit-frame-pointer
SANITIZE_ENV := ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer.supp:print_suppressions=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ANIMACOES_E2E_SLOWDOWN=4

# The whole suite, real-window tests included, built apart with ASan and UBSan.
test-sanitize: test-deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DANIMACOES_TESTS=ON -DANIMACOES_BENCH=OFF \
	  -DANIMACOES_TOOLS=OFF \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)"
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS) -LE memcheck

# The real program under valgrind, driven by the real-window tests labelled memcheck through both
# animations, a resize and both endings. Any invalid read or write or use of uninitialised memory
# makes valgrind end the program with status 99, which the tests see. Objects that live until the
# process ends are by design, so leaks are not checked. An empty selection is an error.
MEMCHECK := valgrind --error-exitcode=99 --leak-check=no --track-origins=yes --quiet

memcheck: test-deps
	$(call install-packages,valgrind)
	cmake -S . -B $(MEMCHECK_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DANIMACOES_TESTS=ON -DANIMACOES_BENCH=OFF \
	  -DANIMACOES_TOOLS=OFF
	cmake --build $(MEMCHECK_BUILD) -j $(JOBS)
	cd $(MEMCHECK_BUILD) && ANIMACOES_E2E_WRAPPER="$(MEMCHECK)" ANIMACOES_E2E_SLOWDOWN=20 \
	  ctest --output-on-failure -L memcheck --no-tests=error
