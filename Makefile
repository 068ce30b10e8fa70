# Thin wrapper over CMake: one build tree per toolchain under build/.
JOBS ?= $(shell nproc)
CMAKE_GEN := -G Ninja

.PHONY: all deps native tsan asan dlls test demo bench fuzz dist clean

all: native dlls

deps:
	@sh scripts/deps.sh

native:
	cmake -S . -B build/native $(CMAKE_GEN)
	cmake --build build/native -j $(JOBS)

# Thread tests under ThreadSanitizer.
tsan:
	cmake -S . -B build/tsan $(CMAKE_GEN) -DZODAZI_SANITIZE=thread
	cmake --build build/tsan -j $(JOBS)

# Every native test under AddressSanitizer and UndefinedBehaviorSanitizer.
asan:
	cmake -S . -B build/asan $(CMAKE_GEN) -DZODAZI_SANITIZE=address,undefined
	cmake --build build/asan -j $(JOBS)

dlls:
	cmake -S . -B build/win32 $(CMAKE_GEN) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
	cmake --build build/win32 -j $(JOBS)
	cmake -S . -B build/win64 $(CMAKE_GEN) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake
	cmake --build build/win64 -j $(JOBS)

test: deps
	$(MAKE) native tsan asan dlls
	sh scripts/wine-prefix.sh
	ctest --test-dir build/native -j $(JOBS) --output-on-failure
	ctest --test-dir build/tsan -L threads -j $(JOBS) --output-on-failure
	ctest --test-dir build/asan -LE slow -j $(JOBS) --output-on-failure
	ctest --test-dir build/win32 -j $(JOBS) --output-on-failure
	ctest --test-dir build/win64 -j $(JOBS) --output-on-failure
	sh scripts/fuzz.sh 60

# FUZZ_SECONDS=N make fuzz: the fuzz targets for as long as asked.
FUZZ_SECONDS ?= 600
fuzz: deps
	sh scripts/fuzz.sh $(FUZZ_SECONDS)

bench: deps
	sh scripts/bench.sh

demo: deps
	sh scripts/demo.sh

# The release archive under build/dist; builds the DLLs it packs.
dist: deps
	bash scripts/dist.sh

clean:
	rm -rf build
