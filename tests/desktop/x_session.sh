# An X server and a window manager of their own, each waited for until it
# answers. Sourced by tests/desktop/lib.sh and bench/session.sh, which give
# `work` (a folder of their own) and `pids` (ended at exit).
#   start_x_display WIDTHxHEIGHTxDEPTH  exports DISPLAY once the server answers
#   start_window_manager                sets wm_pid once it manages the screen
# Each returns 1 when it fails, with x_session_failure saying what never came.
#   VQ_WM  another window manager (e.g. "xfwm4 --compositor=on"; default openbox)
#   end_session_pids                     ends every pid in `pids`, at exit

# A start takes well under a second on an idle machine; these are the limits
# on a machine shared with other builds, and the waits end as soon as it is up.
x_session_limit=30

# x_session_wait seconds command...: true once the command is
x_session_wait() {
  local tries=$(($1 * 20))
  shift
  for ((; tries > 0; tries--)); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

x_display_number() {  # the number Xvfb writes once it is ready, newline and all
  local number
  read -r number 2>/dev/null <"$work/display" && [[ $number =~ ^[0-9]+$ ]] && export DISPLAY=":$number"
}
x_server_gone() { ! kill -0 "$xvfb_pid" 2>/dev/null; }
x_display_up() { x_server_gone || x_display_number; }
x_display_answers() { xdpyinfo >/dev/null 2>&1; }
x_display_settled() { x_server_gone || x_display_answers; }

start_x_display() {
  # -noreset: the server would otherwise reset whenever its last client leaves,
  # dropping a client still connecting then; a window manager starting as a
  # wait's probe left failed to open the display and exited.
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  pids+=("$xvfb_pid")
  x_session_wait "$x_session_limit" x_display_up
  if x_server_gone || ! x_display_number; then
    x_server_failure "gave no display in ${x_session_limit} s"
    return 1
  fi
  x_session_wait "$x_session_limit" x_display_settled
  if x_server_gone || ! x_display_answers; then
    x_server_failure "did not answer on $DISPLAY in ${x_session_limit} s"
    return 1
  fi
}
x_server_failure() {
  local what="$1"
  x_server_gone && what="exited"
  x_session_failure="the X server $what: $(tail -n 3 "$work/xvfb.log" | tr '\n' ' ')"
}

wm_gone() { ! kill -0 "$wm_pid" 2>/dev/null; }
# The manager names its check window on the root once it manages the screen;
# the name outlives a manager that has gone, its window does not.
wm_manages() {
  local check
  wm_gone && return 1
  check="$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')"
  [ -n "$check" ] && xprop -id "$check" _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1
}
wm_settled() { wm_gone || wm_manages; }

start_window_manager() {
  local wm=${VQ_WM:-openbox} attempt
  # Its output is kept (every start's): a check that needs it can say why it has gone.
  : >"$work/wm.log"
  for attempt in 1 2; do
    $wm >>"$work/wm.log" 2>&1 &
    wm_pid=$!
    pids+=("$wm_pid")
    x_session_wait "$x_session_limit" wm_settled
    wm_manages && return 0
    kill "$wm_pid" 2>/dev/null
    wait "$wm_pid" 2>/dev/null
    # Once more, as a session would: a manager that could not start once rarely fails twice.
    [ "$attempt" = 1 ] && echo "# the window manager ($wm) did not come up: $(tail -n 2 "$work/wm.log" | tr '\n' ' ')- started once more"
  done
  x_session_failure="the window manager ($wm) never ran on $DISPLAY: $(tail -n 3 "$work/wm.log" | tr '\n' ' ')"
  return 1
}

# A process may take TERM only through its main loop (xfce4-panel blocks the
# signal and reads it there), which a server gone under it can leave waiting
# for good: what has not ended a moment after TERM gets KILL, so a suite's
# exit never waits on it.
x_session_pids_ended() {
  local p
  for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && return 1; done
  return 0
}
end_session_pids() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  x_session_wait 5 x_session_pids_ended || true
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
  wait 2>/dev/null
}
