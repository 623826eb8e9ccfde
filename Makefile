# SPDX-License-Identifier: GPL-3.0-or-later
# Front door: every command installs what is missing, configures and builds first.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)
# The Debian package is built in a folder of its own: the programs only, no tests or benchmarks.
PACKAGE_BUILD ?= build-package
# What bootstrap installs: everything ("all"), what building and starting the programs needs
# ("run", for `make run`), or what building the programs and their package needs ("package").
BOOTSTRAP ?= all
# The C++ files git tracks, checked against .clang-format.
CXX_FILES = $(shell git ls-files '*.cpp' '*.h')
CLANG_FORMAT ?= clang-format-14

.PHONY: all bootstrap configure build programs run test bench package format format-check clean

all: build

bootstrap:
	@bash scripts/bootstrap.sh $(BOOTSTRAP)

# CMake runs when the build folder has not been configured yet, and again whenever CMAKE_FLAGS
# differ from the flags of its last configure (an empty CMAKE_FLAGS keeps what the folder has).
# Its output goes to $(BUILD)/configure.log and is shown when the configure fails.
configure: bootstrap
	@mkdir -p $(BUILD)
	@if [ ! -f $(BUILD)/build.ninja ] || \
	    { [ -n '$(strip $(CMAKE_FLAGS))' ] && \
	      [ '$(strip $(CMAKE_FLAGS))' != "$$(cat $(BUILD)/.make-cmake-flags 2>/dev/null)" ]; }; then \
	  echo "Configuring $(BUILD) $(strip $(CMAKE_FLAGS))"; \
	  if ! cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) \
	      >$(BUILD)/configure.log 2>&1; then \
	    cat $(BUILD)/configure.log; exit 1; \
	  fi; \
	  echo '$(strip $(CMAKE_FLAGS))' >$(BUILD)/.make-cmake-flags; \
	fi

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The two programs with the files they find beside them (the report module, the help texts, the
# pictures and the shipped database): what `make run` starts, without the tests and benchmarks.
programs: configure
	@cmake --build $(BUILD) -j $(JOBS) --target fendra fendra-cli

run: BOOTSTRAP = run
run: programs
	@bash scripts/run.sh $(BUILD)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; $$b; done

format:
	@$(CLANG_FORMAT) -i $(CXX_FILES)

format-check:
	@$(CLANG_FORMAT) --dry-run --Werror $(CXX_FILES) && echo "Formatting: all C++ files match .clang-format"

# A Debian package of the installed programs, in $(PACKAGE_BUILD)/: the programs and their files
# only, built with the hardening flags and stripped; no test or benchmark tools are needed.
package:
	@$(MAKE) --no-print-directory build BUILD=$(PACKAGE_BUILD) BOOTSTRAP=package \
	  CMAKE_FLAGS="-DFENDRA_TESTS=OFF -DFENDRA_BENCH=OFF -DFENDRA_DEBIAN_PACKAGE=ON -DCMAKE_INSTALL_PREFIX=/usr $(CMAKE_FLAGS)"
	@cd $(PACKAGE_BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)
