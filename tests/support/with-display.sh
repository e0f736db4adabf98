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
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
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
# A window manager on the display, as users have one: MIREL_TEST_WM names it
# (openbox unless set), set but empty for a bare server; the tests see it in
# the variable. A size or a place is then a request that the manager answers
# later, as on a desktop. The tests start only once it has taken the screen.
export MIREL_TEST_WM="${MIREL_TEST_WM-openbox}"
wm=""
if [ -n "$MIREL_TEST_WM" ]; then
  if ! command -v "$MIREL_TEST_WM" >/dev/null; then
    echo "with-display: the window manager $MIREL_TEST_WM is not installed" >&2
    exit 1
  fi
  setpriv --pdeathsig KILL "$MIREL_TEST_WM" >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 1 600); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
  if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "with-display: the window manager $MIREL_TEST_WM did not take the screen" >&2
    exit 1
  fi
fi
# In the background, so that a signal reaches the traps at once.
setpriv --pdeathsig TERM "$@" &
child=$!
wait "$child"
status=$?
child=""
exit $status
