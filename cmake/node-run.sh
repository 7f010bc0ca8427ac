#!/bin/sh
# Runs an Emscripten-built program (its .js loader) under Node: CTest's
# emulator for the wasm build. Emscripten 3.1.6's loader takes Node 20's
# fetch for a browser's and fails to load its .wasm without this flag;
# emcmake's own emulator passes --experimental-wasm-threads, which Node 20
# refuses.
#   node-run.sh <program.js> [arguments]
exec node --no-experimental-fetch "$@"
