#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the application.
# Arguments are passed to quorva (for example --stdio, or --listen 127.0.0.1:5025).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/bin/quorva "$@"
