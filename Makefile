# Everything a fresh Debian 12 machine needs: `make run` and `make test` both start with `setup`.
BUILD_DIR  ?= build
ASAN_DIR   ?= build-asan
GENERATOR  := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

APT_PACKAGES := build-essential cmake ninja-build libgtest-dev libgmock-dev locales clang-format
# The window: Qt 6 Widgets with its X11 and Wayland platform plugins and a heavy sans-serif font;
# its tests run it on Xvfb and look at it with xdotool and xwd.
APT_PACKAGES += qt6-base-dev qt6-qpa-plugins qt6-wayland libgl-dev fonts-dejavu-core \
                xvfb xdotool x11-apps x11-utils python3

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

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# The sources follow .clang-format; `make format` puts them right.
format-check: setup
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR)
