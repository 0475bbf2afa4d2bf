#!/usr/bin/env bash
# The bot plays wave 1 from a fresh data folder: menu, Play, 25 maps, the completion panel. Checked
# through the closing summary line and what the game stored (preferences and save files, read back with
# --inspect). Usage: autoplay_wave1.sh path/to/shardfall
set -euo pipefail
game="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

summary="$("$game" --headless --autoplay --autoplay-waves 1 --seed 3 --frames 120000 --data-dir "$dir" \
    --log-level warning 2>/dev/null | grep '^run summary:')"
echo "$summary"
fail() { echo "FAIL: $*"; exit 1; }
[[ "$summary" =~ maps_won=([0-9]+) ]] || fail "no summary line"
(( BASH_REMATCH[1] >= 25 )) || fail "wave 1 has 25 maps, the bot won ${BASH_REMATCH[1]}"
[[ "$summary" =~ wave=1 ]] || fail "the stored wave did not move on to wave 2 (id 1)"
[[ "$summary" =~ coins=([0-9]+) ]] && (( BASH_REMATCH[1] > 0 )) || fail "no coins earned"
# A tap the joystick or jump button takes steers the fight by where the controls are drawn.
[[ "$summary" =~ stray_taps=([0-9]+) ]] && (( BASH_REMATCH[1] == 0 )) ||
    fail "the bot's taps landed on the on-screen controls (${BASH_REMATCH[1]:-?} times)"

stored="$("$game" --data-dir "$dir" --inspect 2>/dev/null)"
grep -Eq '"waveid": 1[,]?$' <<<"$stored" || fail "the preference store does not hold wave id 1"
grep -Eq '"coin": [1-9][0-9]*,' <<<"$stored" || fail "the preference store holds no coins"
grep -q '"PlayerData.json": {' <<<"$stored" || fail "no readable player save file"
echo "ok"
