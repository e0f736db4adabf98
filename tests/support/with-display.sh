#!/usr/bin/env bash
# Runs a command under a private virtual X server (a free display number is
# chosen by the server itself), then stops the server. The server also stops
# when this script is stopped by a signal (a test run's time-out, Ctrl-C), and
# goes with it even when it is killed outright.
set -u
fifo=$(mktemp -u /tmp/mirel-xvfb.XXXXXX)
mkfifo "$fifo"
server=""
child=""

stop() {
  [ -n "$child" ] && kill "$child" 2>/dev/null
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -f "$fifo"
}
trap stop EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The kernel ends the server (and the command) when this script dies, also
# by SIGKILL, which no trap sees.
setpriv --pdeathsig KILL Xvfb -displayfd 3 -screen 0 ${MIREL_XVFB_SCREEN:-1280x1024x24} -nolisten tcp -noreset \
  3>"$fifo" 2>/dev/null &
server=$!
read -r -t 60 number <"$fifo"
rm -f "$fifo"
if [ -z "${number:-}" ]; then
  echo "with-display: the virtual X server did not start" >&2
  exit 1
fi
# MIREL_TEST_DISPLAY tells a GUI test binary that the display is its own.
export DISPLAY=":$number" MIREL_TEST_DISPLAY=":$number" GDK_BACKEND=x11 NO_AT_BRIDGE=1
unset WAYLAND_DISPLAY
# In the background, so that a signal reaches the traps at once.
setpriv --pdeathsig TERM "$@" &
child=$!
wait "$child"
status=$?
child=""
exit $status
