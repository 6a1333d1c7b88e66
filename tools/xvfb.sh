# Sourced by tools/test.sh and .ci/run: start_xvfb starts a private Xvfb on
# the first free display from :90 up, exports DISPLAY and stops the server
# when the calling shell exits. Does nothing when a display is already set.

start_xvfb() {
  [ -n "${DISPLAY:-}" ] && return 0
  command -v Xvfb >/dev/null || { echo "xvfb: Xvfb not found; window tests will be skipped" >&2; return 0; }
  local n
  for n in $(seq 90 189); do
    # A lock file or socket means the display is taken (possibly by a
    # server of another user); Xvfb also refuses a taken one itself.
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$xvfb_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
      export DISPLAY=":$n"
      trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
      return 0
    fi
    # Lost a race for this display: try the next one.
    kill "$xvfb_pid" 2>/dev/null || true
  done
  echo "xvfb: no free display in :90..:189; window tests will be skipped" >&2
}
