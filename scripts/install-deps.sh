#!/usr/bin/env bash
# Installs the Debian packages that are missing (apt-get install -y).
#
#   ./scripts/install-deps.sh program   what building and running the program
#                                       needs (scripts/packages/program/*.txt)
#   ./scripts/install-deps.sh tests     that and what the tests and benchmarks
#                                       need (scripts/packages/tests/*.txt)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
case "${1:-}" in
  program) lists=("$here"/packages/program/*.txt) ;;
  tests) lists=("$here"/packages/program/*.txt "$here"/packages/tests/*.txt) ;;
  *) echo "usage: $0 program|tests" >&2; exit 2 ;;
esac
mapfile -t wanted < <(cat "${lists[@]}" | sed 's/#.*//' | tr -s ' \t' '\n' | grep -v '^$' | sort -u)
# One query for all of them: a second start should not wait on dpkg.
mapfile -t installed < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${wanted[@]}" 2>/dev/null |
  awk '$1 == "ii" { print $2 }')
missing=($(comm -23 <(printf '%s\n' "${wanted[@]}") <(printf '%s\n' "${installed[@]}" | sort -u)))
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
