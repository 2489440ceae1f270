#!/usr/bin/env bash
# ./test must stop with one message naming the Xvfb log when the test display
# does not come up, instead of running every display test into failures.
# Stand-in Xvfb programs (found first on PATH) fail in the two ways a real
# one does: it exits at once, or it never opens its display.
#   xvfb_start_failure.sh <path of scripts/common.sh>
set -uo pipefail
common=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# expect_stop <case> <Xvfb script body>
expect_stop() {
  local name=$1 body=$2
  mkdir -p "$scratch/$name/bin"
  printf '#!/bin/sh\n%s\n' "$body" >"$scratch/$name/bin/Xvfb"
  chmod +x "$scratch/$name/bin/Xvfb"
  local log="$scratch/$name/xvfb.log"
  local started=$SECONDS
  # A subshell, as ./test runs it: the status, the message and DISPLAY.
  (
    PATH="$scratch/$name/bin:$PATH"
    unset DISPLAY
    BW_XVFB_WAIT=3
    # shellcheck source=/dev/null
    source "$common"
    bw_start_xvfb "$log"
    status=$?
    echo "status=$status display=${DISPLAY:-none} pid=${BW_XVFB_PID:-none}"
  ) >"$scratch/$name/out" 2>"$scratch/$name/err"
  local out err
  out=$(cat "$scratch/$name/out")
  err=$(cat "$scratch/$name/err")
  [ "$out" = "status=1 display=none pid=none" ] || fail "$name: got '$out'"
  [ "$(grep -c "did not start" <<<"$err")" -eq 1 ] || fail "$name: message missing or repeated: $err"
  grep -qF "$log" <<<"$err" || fail "$name: the message does not name the log: $err"
  [ $((SECONDS - started)) -le 8 ] || fail "$name: took $((SECONDS - started)) s to give up"
  echo "$name: $err"
}

expect_stop exits_at_once 'echo "(EE) Fatal server error: no screens found" >&2; exit 1'
grep -q "no screens found" "$scratch/exits_at_once/err" ||
  fail "exits_at_once: the end of the server's log is not shown"
expect_stop never_listens 'echo "$$" >"$(dirname "$0")/../pid"; exec sleep 30'
# The silent server was stopped, not left behind.
if kill -0 "$(cat "$scratch/never_listens/pid")" 2>/dev/null; then
  fail "never_listens: the server is still running"
  kill "$(cat "$scratch/never_listens/pid")"
fi

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
