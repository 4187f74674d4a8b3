# The README's commands. Each one installs what is missing first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE_DIR := build/release
DEBUG_DIR := build/debug
BENCH_DIR := build/bench
FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 60
# Where `make install` puts pellox, and a staging folder in front of it (packagers).
PREFIX ?= /usr/local
DESTDIR ?=
# The GUI tests need a display: with none (CI), the tests run inside a virtual one.
XVFB := $(if $(DISPLAY),,xvfb-run -a -s "-screen 0 1280x1024x24")
CLANG_FORMAT ?= $(shell command -v clang-format-14 || command -v clang-format)
FORMAT_FILES = $(shell git ls-files -co --exclude-standard -- '*.cpp' '*.hpp' '*.h' | grep -v '^build/')

.PHONY: deps demo test bench fuzz format format-check clean release install uninstall package screenshots

deps:
	@scripts/install-deps

demo: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DPELLOX_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	scripts/demo $(RELEASE_DIR)/src/entry/pellox

test: deps
	cmake -S . -B $(DEBUG_DIR) -DCMAKE_BUILD_TYPE=Debug -DPELLOX_SANITIZE=ON -DPELLOX_REQUIRE_DESKTOP_TESTS=ON
	cmake --build $(DEBUG_DIR) -j $(JOBS)
	cd $(DEBUG_DIR) && $(XVFB) env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The Release build that install, package and screenshots share with demo.
release: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DPELLOX_TESTS=OFF -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(RELEASE_DIR) -j $(JOBS)

install: release
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_DIR)

# Removes what the last `make install` wrote (its manifest lists every file).
uninstall:
	DESTDIR="$(DESTDIR)" cmake -DMANIFEST=$(RELEASE_DIR)/install_manifest.txt -P cmake/uninstall.cmake

# The Debian package, in build/release/package/.
package: release
	cd $(RELEASE_DIR) && cpack --config CPackConfig.cmake -B package
	@ls -1 $(RELEASE_DIR)/package/*.deb

# The README's pictures, from the end-to-end scenarios (each on a virtual display).
screenshots: release
	scripts/screenshots $(RELEASE_DIR)/src/entry/pellox

bench: deps
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DPELLOX_TESTS=OFF -DPELLOX_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	@for b in $(BENCH_DIR)/bench/bench_*; do [ -x "$$b" ] && echo "== $$b" && "$$b" || exit 1; done

fuzz: deps
	scripts/fuzz $(FUZZ_DIR) $(FUZZ_SECONDS)

format:
	$(CLANG_FORMAT) -i $(FORMAT_FILES)

format-check:
	$(CLANG_FORMAT) --dry-run --Werror $(FORMAT_FILES)

clean:
	rm -rf build
