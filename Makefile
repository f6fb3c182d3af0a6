# Everything a fresh Debian 12 machine needs. `make build` and `make run` install what building
# and running the programs takes; `make test` and `make bench` add what the tests and the
# benchmarks take.
BUILD_DIR  ?= build
ASAN_DIR   ?= build-asan
FUZZ_DIR   ?= build-fuzz
GENERATOR  := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

# The compiler, the build tools and the terminal calculator's line editing.
BUILD_PACKAGES := build-essential cmake ninja-build pkg-config libedit-dev
# The window: Qt 6 Widgets with its X11 and Wayland platform plugins, Qt's own texts in French
# (the file dialog, the message boxes' buttons, the fields' menus) and a heavy sans-serif font.
BUILD_PACKAGES += qt6-base-dev qt6-qpa-plugins qt6-wayland qt6-translations-l10n libgl-dev \
                  fonts-dejavu-core

# The sanitizer build and the fuzzers: clang with its runtimes (libFuzzer among them) and the
# symbolizer that puts file and line into their reports.
CLANG_PACKAGES := clang libclang-rt-14-dev llvm
# The benchmarks: Google Benchmark, Xlib for the start-up probe that watches the window appear
# on Xvfb, and Python for their report.
BENCH_PACKAGES := libbenchmark-dev libx11-dev xvfb python3
# The tests: GoogleTest, the format check, the French locale's sources, Python for the test
# scripts; the window's tests run it on Xvfb, under Openbox where a window manager matters, and
# look at it with xdotool, xwd and xwininfo. `make test` builds and runs the sanitizer build, the
# fuzzers and each benchmark once too.
TEST_PACKAGES  := libgtest-dev libgmock-dev clang-format locales python3 \
                  xvfb xdotool x11-apps x11-utils openbox $(CLANG_PACKAGES) $(BENCH_PACKAGES)
# The window on Wayland: weston's headless compositor runs it, and its screenshooter looks at it.
TEST_PACKAGES  += weston
# The checks of the desktop entry and the AppStream metainfo, and the Debian package: CPack tells
# the programs by `file` and has dpkg-shlibdeps find the packages of the libraries they link.
PACKAGE_PACKAGES := file dpkg-dev lintian
TEST_PACKAGES    += appstream desktop-file-utils $(PACKAGE_PACKAGES)

# What the goal asked for sets these; a build on its own builds the programs and nothing else.
PACKAGES    = $(BUILD_PACKAGES)
SETUP_FLAGS =
TESTING     = OFF
BENCH       = OFF
test setup-test: PACKAGES += $(TEST_PACKAGES)
test setup-test: SETUP_FLAGS = --french-locale
test: TESTING = ON
test: BENCH = ON
bench: PACKAGES += $(BENCH_PACKAGES)
bench: BENCH = ON
build-asan build-fuzz: PACKAGES += $(CLANG_PACKAGES)
package: PACKAGES += $(PACKAGE_PACKAGES)
format-check: PACKAGES += clang-format

.PHONY: all setup setup-test build build-asan build-fuzz fuzz fuzz-smoke run test bench package \
        format format-check clean

all: build

# Installs, as root, what the goal needs when it is missing: `make setup` what building needs,
# `make setup-test` (and `make test`) everything.
setup:
	@sh tools/setup.sh $(SETUP_FLAGS) $(sort $(PACKAGES))

setup-test: setup

# Warnings are errors in our own builds; a plain configure (a packager's) only shows them.
WERROR := -DABAQUIN_WERROR=ON

# The test suite and the benchmarks are built when the goal asks for them: a tree configured for
# `make test` and then built by `make build`, `make run` or `make bench` loses its test programs
# until the next `make test`.
build: setup
	cmake -S . -B $(BUILD_DIR) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR) \
	    -DBUILD_TESTING=$(TESTING) -DABAQUIN_BENCH=$(BENCH)
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The sanitizers are clang's, as the fuzzers' are; the window is left out (Qt is not built with
# them). Naming the compiler also turns a directory configured with another one over to clang.
CLANG_CMAKE := CC=clang CXX=clang++ cmake -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

build-asan: setup
	$(CLANG_CMAKE) -S . -B $(ASAN_DIR) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Debug $(WERROR) \
	    -DABAQUIN_SANITIZE=ON -DABAQUIN_WINDOW=OFF -DBUILD_TESTING=$(TESTING) -DABAQUIN_BENCH=OFF
	cmake --build $(ASAN_DIR) -j $(JOBS)

# libFuzzer targets (fuzz/), each with its seed corpus in fuzz/corpus/NAME.
FUZZ_TARGETS       := events numbers terminal journal
FUZZ_SECONDS       ?= 600
FUZZ_SMOKE_SECONDS ?= 60
FUZZ_JOBS          ?= $(JOBS)
# A hung input is a finding too (-timeout, libFuzzer's own); the events target also stops on a
# single action whose processor time runs away.
FUZZ_FLAGS         := -timeout=10 -max_len=4096 -print_final_stats=1

build-fuzz: setup
	$(CLANG_CMAKE) -S . -B $(FUZZ_DIR) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    $(WERROR) -DABAQUIN_FUZZ=ON -DABAQUIN_WINDOW=OFF -DBUILD_TESTING=OFF -DABAQUIN_BENCH=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) $(FUZZ_TARGETS:%=--target %_fuzzer)

# `make fuzz FUZZ_SECONDS=3600`: every target for that long, on FUZZ_JOBS processes. The corpus
# grows in $(FUZZ_DIR)/corpus (from the seeds), crashes land in $(FUZZ_DIR)/artifacts, and the
# run fails when one was found.
fuzz: build-fuzz
	@for t in $(FUZZ_TARGETS); do \
	    rm -rf $(FUZZ_DIR)/logs/$$t; \
	    mkdir -p $(FUZZ_DIR)/corpus/$$t $(FUZZ_DIR)/artifacts $(FUZZ_DIR)/logs/$$t || exit 1; \
	    cp -n fuzz/corpus/$$t/* $(FUZZ_DIR)/corpus/$$t/; \
	    echo "fuzz: $$t for $(FUZZ_SECONDS) s on $(FUZZ_JOBS) jobs (logs in $(FUZZ_DIR)/logs/$$t)"; \
	    (cd $(FUZZ_DIR)/logs/$$t && ../../$${t}_fuzzer $(FUZZ_FLAGS) \
	        -max_total_time=$(FUZZ_SECONDS) -jobs=$(FUZZ_JOBS) -workers=$(FUZZ_JOBS) \
	        -artifact_prefix=../../artifacts/$$t- ../../corpus/$$t) >/dev/null 2>&1; \
	    grep -h '^Done' $(FUZZ_DIR)/logs/$$t/fuzz-*.log; \
	done; \
	if ls $(FUZZ_DIR)/artifacts | grep -q .; then \
	    echo "fuzz: findings in $(FUZZ_DIR)/artifacts:"; ls $(FUZZ_DIR)/artifacts; exit 1; \
	fi

# About a minute per target from the seeds, copied to a scratch directory so the repository's
# corpus does not grow; `make test` runs it.
fuzz-smoke: build-fuzz
	@for t in $(FUZZ_TARGETS); do \
	    scratch=$$(mktemp -d) || exit 1; \
	    cp fuzz/corpus/$$t/* $$scratch/; \
	    echo "fuzz-smoke: $$t for $(FUZZ_SMOKE_SECONDS) s"; \
	    ./$(FUZZ_DIR)/$${t}_fuzzer $(FUZZ_FLAGS) -max_total_time=$(FUZZ_SMOKE_SECONDS) \
	        -artifact_prefix=$(FUZZ_DIR)/smoke-$$t- $$scratch 2>$$scratch.log \
	        || { tail -n 60 $$scratch.log; rm -rf $$scratch; exit 1; }; \
	    tail -n 12 $$scratch.log | grep -E '^(Done|stat::number_of_executed_units)'; \
	    rm -rf $$scratch $$scratch.log; \
	done

# `make run` opens the window when there is a display, and the terminal calculator otherwise.
RUN_TERMINAL := ./$(BUILD_DIR)/abaquin-cli
RUN_WINDOW   := ./$(BUILD_DIR)/abaquin

run: build
ifeq ($(strip $(DISPLAY)$(WAYLAND_DISPLAY)),)
	$(RUN_TERMINAL)
else
	$(RUN_WINDOW)
endif

test: build build-asan format-check
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_DIR) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory fuzz-smoke

# The benchmarks of bench/ in the release build, one table of figures against their goals; it
# fails when a goal is missed. Every goal is a ratio measured in the same run, so a busy machine
# slows both sides of it.
bench: build
	python3 bench/report.py $(BUILD_DIR)

# The Debian package, $(PACKAGE_DIR)/abaquin_VERSION_ARCH.deb, from what `cmake --install` puts in
# /usr, built in a tree of its own with the distribution's hardening flags (dpkg-buildflags; CMake
# reads no CPPFLAGS, so they join the compiler's flags), as a Debian build takes them; `make test` builds one in a scratch directory and checks it.
PACKAGE_DIR ?= build-package
package: setup
	CXXFLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	    LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	    cmake -S . -B $(PACKAGE_DIR) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
	cmake --build $(PACKAGE_DIR) -j $(JOBS)
	cd $(PACKAGE_DIR) && cpack -G DEB
	lintian --fail-on error,warning $(PACKAGE_DIR)/abaquin_*.deb

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# The sources follow .clang-format; `make format` puts them right.
format-check: setup
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR) $(PACKAGE_DIR)
