#!/usr/bin/env bash
# Runs a command under a private virtual X server (a free display number is
# chosen by the server itself), then stops the server.
set -u
fifo=$(mktemp -u /tmp/mirel-xvfb.XXXXXX)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
server=$!
read -r -t 20 number <"$fifo"
rm -f "$fifo"
if [ -z "${number:-}" ]; then
  echo "with-display: the virtual X server did not start" >&2
  kill "$server" 2>/dev/null
  exit 1
fi
export DISPLAY=":$number" GDK_BACKEND=x11 NO_AT_BRIDGE=1
"$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
