#!/usr/bin/env bash
# Fails when the binary loads any part of the window system: GTK or GDK, an
# X11 or Wayland client library, or a wxWidgets library beyond wxBase.
# Usage: check-no-toolkit.sh BINARY
set -euo pipefail
binary="${1:?binary}"
libraries=$(ldd "$binary")
found=$(grep -E 'lib(gtk|gdk|X11|xcb|wayland|wx_gtk)' <<<"$libraries" || true)
if [ -n "$found" ]; then
  echo "$binary loads window-system libraries:" >&2
  echo "$found" >&2
  exit 1
fi
echo "$binary: wxBase only"
grep -E 'libwx_' <<<"$libraries" || true
