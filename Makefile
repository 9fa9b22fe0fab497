# Entry points for newcomers and CI. Every target installs what it needs first.
# The builds are the presets of CMakePresets.json.
JOBS ?= $(shell nproc)
BUILD := build
SANITIZE_BUILD := build-sanitize
FUZZ_BUILD := build-fuzz
WINDOWS_BUILD := build-windows
FUZZ_SECONDS ?= 60
RANDOM_BATCHES ?= 5000

RELEASE_BUILD := build-release

.PHONY: all setup build build-sanitize test test-normal test-sanitize fuzz run package windows \
	windows-test format clean

all: build

setup:
	bash scripts/install-deps.sh

build: setup
	cmake --preset normal
	cmake --build --preset normal -j $(JOBS)

build-sanitize: setup
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)

test-normal: build
	JOBS=$(JOBS) bash scripts/run-tests.sh $(BUILD)

# The decode past 4 GiB (label "long") checks sizes and headers, which the
# sanitizers do not change; under them it would take many minutes.
test-sanitize: build-sanitize
	JOBS=$(JOBS) bash scripts/run-tests.sh $(SANITIZE_BUILD) long

# The whole suite, once in the normal build and once under the sanitizers.
test: test-normal test-sanitize

# Every fuzz target for FUZZ_SECONDS each, built with clang and libFuzzer
# (the fuzz preset, in $(FUZZ_BUILD)); then RANDOM_BATCHES made-up batches
# through the converter's core and kestra-cli (the normal build).
fuzz: build
	bash scripts/install-deps.sh fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/run-fuzz.sh
	RANDOM_BATCHES=$(RANDOM_BATCHES) bash scripts/run-random-batches.sh $(BUILD)

# Installs and builds only what it runs (the programs and the sample makers,
# no tests and none of the tools the tests use).
run:
	bash scripts/install-deps.sh run
	cmake --preset normal
	cmake --build --preset normal -j $(JOBS) --target programs
	bash scripts/run.sh $(BUILD)

# The Windows build (the windows preset, in $(WINDOWS_BUILD)): the mingw-w64
# cross compilers and Wine, the codec and test libraries cross-built once into
# a cache outside the tree (scripts/build-windows-deps.sh), then what builds
# for Windows so far.
windows:
	bash scripts/install-deps.sh windows
	bash scripts/build-windows-deps.sh
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS)

# The Windows tests under Wine, in a Wine prefix of their own. kestra-cli.exe's
# outputs are compared with those of the Linux kestra-cli (the normal build),
# so that program and the sample maker are built first.
windows-test: windows setup
	cmake --preset normal
	cmake --build --preset normal -j $(JOBS) --target kestra-cli kestra-sample-tone
	bash scripts/windows-test.sh $(WINDOWS_BUILD)

# The Debian package, from the Release build with Debian's flags:
# $(RELEASE_BUILD)/package/tonvale_<version>_<arch>.deb
package: setup
	bash scripts/build-release.sh $(RELEASE_BUILD)
	cmake --build $(RELEASE_BUILD) --target package

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(RELEASE_BUILD) $(WINDOWS_BUILD)
