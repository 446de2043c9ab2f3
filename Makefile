# Two commands set up everything on a fresh Debian machine:
#   make run    install what is missing, build the program, start it on the
#               sample problems (without a display: the console solver)
#   make test   install what is missing, build, run every test
# and `make install PREFIX=DIR` installs the desktop program under DIR
# (default /usr/local).
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: all deps configure build test test-slow run screenshot bench sanitize install clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake --preset default -B $(BUILD) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -LE slow

# The default build leaves the benchmarks out: this builds them.
bench: build
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks

# The sanitizer runs (scripts/sanitize.sh): asan+ubsan over the fast tests and
# the public directmates, tsan over the thread, register, engine and window
# tests and 32-thread solves of the public directmates. Long: for
# developers, not CI.
sanitize: deps
	@bash scripts/sanitize.sh

test-slow: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -L slow

# Builds only what it runs, and runs it in $(BUILD)/run (see scripts/run.sh).
run: configure
	@bash scripts/run.sh --build $(JOBS) $(BUILD)

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

screenshot: build
	@bash scripts/screenshot.sh

clean:
	@rm -rf $(BUILD)
