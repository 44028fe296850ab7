# The README's two commands are `make demo` and `make test`; the other targets
# are their parts. Every target installs what it needs first.

SIM_PORT ?= 8787
# Test and demo builds point the host's UI at the local service stand-in.
HOST_API ?= http://127.0.0.1:$(SIM_PORT)/api
BUILD_DIR ?= build
# Test and demo builds also reach a local wallet relay and local chain nodes (ids 56 and 1), on the
# ports after the stand-in's; the stand-in starts them there with --wallet-relay-port/--chain-ports.
RELAY_PORT ?= $(shell echo $$(( $(SIM_PORT) + 1 )))
CHAIN56_PORT ?= $(shell echo $$(( $(SIM_PORT) + 2 )))
CHAIN1_PORT ?= $(shell echo $$(( $(SIM_PORT) + 3 )))
HOST_RELAY ?= ws://127.0.0.1:$(RELAY_PORT)
HOST_CHAIN_RPC ?= {"56":"http://127.0.0.1:$(CHAIN56_PORT)","1":"http://127.0.0.1:$(CHAIN1_PORT)"}
# The release build behind `make package`, apart from the development build.
RELEASE_DIR ?= build-release
JOBS ?= 2
# The package talks to build-settings.json's service unless the API base is
# given: RVB_API_BASE_URL, or HOST_API from the command line or the environment
# (not the stand-in default above).
PACKAGE_API_BASE = $(or $(RVB_API_BASE_URL),$(if $(filter file,$(origin HOST_API)),,$(HOST_API)))

export SIM_PORT HOST_API BUILD_DIR RELAY_PORT CHAIN56_PORT CHAIN1_PORT

.PHONY: demo test deps web web-browser host sim bench fuzz package \
        test-host test-windows lint-web test-web test-sim test-browser test-host-e2e test-package clean \
        fuzz-long crash-test test-long soak

demo: deps web web-browser host sim
	scripts/demo

test: deps web web-browser host sim
	scripts/run-tests

deps:
	scripts/install-deps

# The UI the host embeds (web/out).
web:
	cd web && RVB_API_BASE_URL=$(HOST_API) RVB_WALLET_RELAY_URL=$(HOST_RELAY) RVB_CHAIN_RPC_URLS='$(HOST_CHAIN_RPC)' npm run build

# The UI the service stand-in serves in browser mode (web/out-browser).
web-browser:
	scripts/build-web-browser

host: web
	RVB_API_BASE_URL=$(HOST_API) RVB_WALLET_RELAY_URL=$(HOST_RELAY) RVB_CHAIN_RPC_URLS='$(HOST_CHAIN_RPC)' \
	  cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRVB_TEST_SWITCHES=ON
	cmake --build $(BUILD_DIR) -j$(JOBS)

sim:
	scripts/build-sim

# A stripped release and its Debian packages in $(RELEASE_DIR)/dist.
package: deps
	RELEASE_DIR=$(RELEASE_DIR) JOBS=$(JOBS) RVB_API_BASE_URL=$(PACKAGE_API_BASE) scripts/build-package

test-host: host
	scripts/test-host

# The Windows layer, cross-built with mingw-w64, its tests run under Wine.
test-windows:
	scripts/test-windows

lint-web:
	scripts/lint-web

test-web:
	scripts/test-web

test-sim: sim
	scripts/test-sim

test-browser: web-browser sim
	scripts/test-browser

test-host-e2e: host sim
	scripts/test-host-e2e

test-package: sim
	RELEASE_DIR=$(RELEASE_DIR) scripts/test-package

# Long runs kept out of `make test`: every XSS corpus payload in the real host.
test-long: host sim
	RVB_CORPUS_STRIDE=1 scripts/with-keyring xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
	  /usr/bin/python3 -m unittest discover -s tests/e2e -p 'test_service_html.py' -v

bench: host sim
	scripts/bench

# Ten minutes of the real host against the stand-in with faults on (lost answers, an
# outage, slow answers): presses against taps counted, memory, console errors.
soak: host sim
	scripts/soak

fuzz:
	scripts/fuzz

# SIGKILL during 1000 vault saves; the vault must open every time.
crash-test: host
	cmake --build $(BUILD_DIR) -j$(JOBS) --target vault_crash_writer
	scripts/crash-test

# Each fuzz target for 10 million executions (takes hours on a small machine).
fuzz-long:
	FUZZ_RUNS=10000000 scripts/fuzz

clean:
	rm -rf $(BUILD_DIR) build-windows web/out web/out-browser
