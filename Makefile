# Everything a fresh Debian 12 machine needs: `make run` and `make test` both start with `setup`.
BUILD_DIR  ?= build
ASAN_DIR   ?= build-asan
GENERATOR  := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

APT_PACKAGES := build-essential cmake ninja-build libgtest-dev libgmock-dev locales clang-format

.PHONY: all setup build build-asan run test format format-check clean

all: build

setup:
	@sh tools/setup.sh $(APT_PACKAGES)

build: setup
	cmake -S . -B $(BUILD_DIR) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

build-asan: setup
	cmake -S . -B $(ASAN_DIR) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Debug -DABAQUIN_SANITIZE=ON
	cmake --build $(ASAN_DIR) -j $(JOBS)

# `make run` starts the calculator: the terminal calculator when there is no display. The Qt
# window will take RUN_WINDOW's place once it is built; until then a display runs the terminal
# calculator too.
RUN_TERMINAL := ./$(BUILD_DIR)/abaquin-cli
RUN_WINDOW   := $(RUN_TERMINAL)

run: build
ifeq ($(strip $(DISPLAY)$(WAYLAND_DISPLAY)),)
	$(RUN_TERMINAL)
else
	$(RUN_WINDOW)
endif

test: build build-asan format-check
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_DIR) && ctest --output-on-failure -j $(JOBS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# The sources follow .clang-format; `make format` puts them right.
format-check: setup
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR)
