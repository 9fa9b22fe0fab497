# Entry points for newcomers and CI. Every target installs what it needs first.
JOBS ?= $(shell nproc)
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: all setup build build-sanitize test test-normal test-sanitize fuzz run format clean

all: build

setup:
	bash scripts/install-deps.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

build-sanitize: setup
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTONVALE_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)

test-normal: build
	bash scripts/run-tests.sh $(BUILD)

test-sanitize: build-sanitize
	bash scripts/run-tests.sh $(SANITIZE_BUILD)

# The whole suite, once in the normal build and once under the sanitizers.
test: test-normal test-sanitize

# Every fuzz target for FUZZ_SECONDS each, built with clang and libFuzzer.
fuzz:
	bash scripts/install-deps.sh fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/run-fuzz.sh $(FUZZ_BUILD)

run: build
	bash scripts/run.sh $(BUILD)

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
