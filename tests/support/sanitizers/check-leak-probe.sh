#!/bin/sh
# The leak checker with this folder's suppressions: the probe that leaks
# nothing of its own passes, and each leak of ours fails with a report that
# names the function that made it.
probe="$1"
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
if ! "$probe" >"$out" 2>&1; then
  cat "$out"
  echo "the probe without a leak of its own failed" >&2
  exit 1
fi
for leak in g_malloc unref; do
  if "$probe" "$leak" >"$out" 2>&1; then
    cat "$out"
    echo "a leak through $leak passed unseen" >&2
    exit 1
  fi
  case "$leak" in
    g_malloc) maker=leakThroughGMalloc ;;
    unref) maker=leakThroughForgottenUnref ;;
  esac
  if ! grep -q "LeakSanitizer" "$out" || ! grep -q "$maker" "$out"; then
    cat "$out"
    echo "the probe leaking through $leak failed without naming $maker" >&2
    exit 1
  fi
done
echo "leaks of ours are reported; the system libraries' own are not"
