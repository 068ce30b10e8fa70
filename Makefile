# Thin wrapper over the CMake presets (CMakePresets.json): one tree a preset,
# under build/. `make help` lists the targets and the knobs: each target's
# "## " note and each "#> " knob line here.

#> JOBS=N | parallel build and test jobs (default: the number of cores)
JOBS ?= $(shell nproc)
#> FUZZ_SECONDS=N | fuzzing time: make test 60 (0 skips the run), make fuzz 600
FUZZ_SECONDS ?=
#> BENCH_QUICK=1 | make bench: a short run, fewer and shorter rounds
#> BENCH_SIZES=WxH,... | make bench: the frame sizes (width a multiple of 8, height even)
#> BENCH_REPS=N | make bench: rounds per size
#> BENCH_WINE=0 | make bench: leaves out timing both DLLs under Wine
#> ZODAZI_CHECK_SEED=N | make test: check_kernels on another random seed (replays a failure)
#> MOVIE=path.avi | make play: the movie to play, its name as typed (MOVIE='my $5 movie.avi')
#> ARCH=32 or ARCH=64 | make play: one architecture only
#> FRAMES=LIST | make play: frames written as PNG (numbers, first, middle, last, none)
#> OUTPUT=NAME | make play: proposed (default), rgb24, rgb555, rgb565, yuy2 or all (a table)
#> WINDOW=0 | make play: no window, even with a display
#> ZODAZI_WINE_DISPLAY=:N | the Windows programs of the tests, the demo and make play show on this X display

TREES := native asan tsan win32 win64
HELP_COLUMNS := awk -F'|' '{ printf "  %-24s %s\n", $$1, $$2 }'
.DEFAULT_GOAL := all
.PHONY: all help deps $(TREES) dlls test lint fuzz bench demo play dist clean

all: native dlls ## the native tree and both driver DLLs (the default), then this list
	@echo "make: built build/native, build/win32/zodazi.dll and build/win64/zodazi.dll"
	@echo
	@$(MAKE) --no-print-directory help

help: ## this list of targets and knobs
	@echo "targets:"
	@sed -n 's/^\([a-z0-9]*\):.*## /make \1|/p' $(firstword $(MAKEFILE_LIST)) | $(HELP_COLUMNS)
	@echo "knobs (make <target> VAR=value):"
	@sed -n 's/^#> \(.*\) | /\1|/p' $(firstword $(MAKEFILE_LIST)) | $(HELP_COLUMNS)

deps: ## installs the Debian packages that are missing (as root)
	@bash scripts/deps.sh

native: ## build/native: unit tests, and the reference tool the Windows tests use
asan: ## build/asan: the native tests under AddressSanitizer and UBSan
tsan: ## build/tsan: the thread tests under ThreadSanitizer
win32: ## build/win32: the 32-bit driver DLL and its Wine tests
win64: ## build/win64: the 64-bit driver DLL, its Wine tests and the install test
$(TREES): # each tree from its preset
	cmake --preset $@
	cmake --build --preset $@ -j $(JOBS)

dlls: win32 win64 ## both driver DLLs: build/win32/zodazi.dll, build/win64/zodazi.dll

test: deps ## builds every tree; shellcheck, every tree's tests, the README's examples, fuzzing; a line a step
	@JOBS=$(JOBS) FUZZ_SECONDS=$(or $(FUZZ_SECONDS),60) bash scripts/test.sh

lint: ## shellcheck over the scripts: scripts/, tests/, tests/wine/, .ci/run
	@bash scripts/lint.sh

fuzz: deps ## the driver's and the movie reader's fuzz targets for FUZZ_SECONDS (600 by default), in build/fuzz
	bash scripts/fuzz.sh $(or $(FUZZ_SECONDS),600)

bench: deps ## the benchmark: a summary against its targets, every table in build/bench
	bash scripts/bench.sh

demo: deps ## plays test movies through Wine's Video for Windows stack, PNGs under build/demo
	@bash scripts/demo.sh

# The play knobs reach the script as they were typed: $(value) keeps make
# from expanding a $ in a file name, and each is quoted for the shell.
PLAY_KNOBS := MOVIE ARCH FRAMES OUTPUT WINDOW
shell_quoted = '$(subst ','\'',$(1))'
play: deps ## plays MOVIE=path.avi with the built driver, both architectures; PNGs under build/play
	@$(foreach knob,$(PLAY_KNOBS),$(knob)=$(call shell_quoted,$(value $(knob)))) bash scripts/play.sh

dist: deps ## the release archive under build/dist (builds the DLLs and check programs it packs)
	bash scripts/dist.sh

clean: ## removes build/: every tree, the Wine prefixes, the demo
	rm -rf build
