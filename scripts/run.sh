#!/usr/bin/env bash
# Installs what is missing, builds and starts Mirel (optionally with a media file).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "${MIREL_BUILD_DIR:-$root/build}/bin/mirel" "$@"
