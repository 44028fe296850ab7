# The README's two commands are `make demo` and `make test`; the other targets
# are their parts. Every target installs what it needs first.

SIM_PORT ?= 8787
# Test and demo builds point the host's UI at the local service stand-in.
HOST_API ?= http://127.0.0.1:$(SIM_PORT)/api
BUILD_DIR ?= build
JOBS ?= 2

export SIM_PORT HOST_API BUILD_DIR

.PHONY: demo test deps web web-browser host sim bench fuzz \
        test-host lint-web test-web test-sim test-browser test-host-e2e clean

demo: deps web web-browser host sim
	scripts/demo

test: deps web web-browser host sim
	scripts/run-tests

deps:
	scripts/install-deps

# The UI the host embeds (web/out).
web:
	cd web && RVB_API_BASE_URL=$(HOST_API) npm run build

# The UI the service stand-in serves in browser mode (web/out-browser).
web-browser:
	cd web && RVB_API_BASE_URL=/api RVB_WEB_OUT=out-browser npx vite build --logLevel warn

host: web
	RVB_API_BASE_URL=$(HOST_API) cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j$(JOBS)

sim:
	scripts/build-sim

test-host: host
	scripts/test-host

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

bench: host
	scripts/bench

fuzz:
	scripts/fuzz

clean:
	rm -rf $(BUILD_DIR) web/out web/out-browser
