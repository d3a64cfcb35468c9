#!/usr/bin/env bash
# Installs what is missing, builds Brelto and starts the editor.
# Usage: scripts/start.sh [FILE]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" --target brelto brelto-cli
exec "$here/build/src/brelto" "$@"
