# make demo: set up, build, render a generated demo file through the effect.
# make test: set up, build, run every test (unit, in-host, ThreadSanitizer).
# make validate: the external validators on the built plug-ins.

.PHONY: all setup build demo test validate package tsan fuzz bench pictures factory-docs install-user format clean

all: build

setup:
	./scripts/setup.sh

build: setup
	./scripts/build.sh

demo: build
	./scripts/demo.sh

test: build
	./scripts/test.sh

# pluginval (VST3 in five orders, LV2 by URI) and Steinberg's VST3 validator:
# make validate PLUGINVAL=/path/to/pluginval VST3_VALIDATOR=/path/to/vst3-validator
validate: build
	PLUGINVAL="$(PLUGINVAL)" VST3_VALIDATOR="$(VST3_VALIDATOR)" ./scripts/validate.sh

tsan: setup
	./scripts/tsan.sh

# The state fuzzer for longer than the minute `make test` gives it: make fuzz FUZZ_SECONDS=3600
FUZZ_SECONDS ?= 600
fuzz: setup
	./scripts/fuzz.sh $(FUZZ_SECONDS)

# The project's style (.clang-format) applied to every source; `make test` checks it.
format: setup
	./scripts/format.sh

# Pictures of the real editor for docs/ and the README.
pictures: build
	./scripts/pictures.sh

bench: build
	./build/bin/fb12_dsp_bench --benchmark_counters_tabular=true
	./scripts/bench_table.py build/bin/fb12_bench
	./scripts/block-speed.sh
	./scripts/call-costs.sh 16 512
	./scripts/lv2-side-by-side.sh
	./build/bin/fb12_editor_bench --benchmark_counters_tabular=true
	./build/bin/fb12_browser_bench
	./bench/editor_idle_cpu.sh
	./bench/batch_render.sh

# The factory presets' page, thumbnails and README table, from presets/factory.tsv.
factory-docs: build
	./scripts/factory-docs.py

# A Debian package and a tarball with an install script, in build/package/.
package: build
	./scripts/package.sh

install-user: build
	./scripts/install.sh

clean:
	rm -rf build build-tsan build-fuzz
