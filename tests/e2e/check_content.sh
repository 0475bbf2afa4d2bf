#!/usr/bin/env bash
# The content check passes on the shipped data and draws nothing: it opens no window, so the graphics
# driver's own allocations (never freed at exit) do not show up as leaks under the sanitizers.
# Usage: check_content.sh path/to/shardfall
set -euo pipefail
game="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
out="$("$game" --check-content --data-dir "$dir/data" 2>&1)" || fail "the check failed: $(tail -5 <<<"$out")"
grep -q '^content ok: ' <<<"$out" || fail "no 'content ok' line: $(tail -5 <<<"$out")"
! grep -q 'Renderer: ' <<<"$out" || fail "the content check opened a window: $(grep 'Renderer: ' <<<"$out")"
echo "ok"
