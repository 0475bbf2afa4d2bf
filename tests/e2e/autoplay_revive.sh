#!/usr/bin/env bash
# A defeat, the revive through a rewarded video, a second defeat and the way home, played by the bot
# against the wave 4 boss from the developer strip with a fresh character. Checked through the bot's
# log, the summary line and the stored revive flag.
# Usage: autoplay_revive.sh path/to/shardfall
set -euo pipefail
game="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

log="$dir/run.log"
"$game" --headless --dev --autoplay --autoplay-start "BOSS 3" --seed 3 --frames 9000 --data-dir "$dir/data" \
    >"$log" 2>&1 || fail "the game failed: $(tail -5 "$log")"
grep '^run summary:' "$log" | tail -1
# The story as the bot saw it, one line per event.
story="$(grep -Eo 'autoplay: (defeat|revived|game state 2 in scene MainMenu1|run on wave)' "$log" |
    sed -E 's/autoplay: //; s/game state 2 in scene MainMenu1/menu/; s/run on wave/run/' | paste -sd' ')"
echo "$story"
[[ "$story" == "menu run defeat revived defeat menu run defeat revived"* ]] ||
    fail "expected: run, defeat, revive, defeat, home, and a revive again in the next run"
revived="$(grep -m1 'autoplay: revived' "$log")"
[[ "$revived" =~ health\ ([0-9]+)\ of\ ([0-9]+) ]] || fail "no health on the revive line"
(( BASH_REMATCH[1] * 100 >= BASH_REMATCH[2] * 79 )) || fail "the revive gave back less than 80 % ($revived)"
grep -q 'autoplay: defeat' "$log" && [[ "$(grep -c 'autoplay: revived' "$log")" -ge 2 ]] ||
    fail "the menu did not clear the revive for the next run"
# The stored flag: set by a revive, cleared by the menu for the next run. The last of the two decides.
last="$(grep -Eo 'revived|menu' <<<"$story" | tail -1)"
want=0; [[ "$last" == revived ]] && want=1
stored="$("$game" --data-dir "$dir/data" --inspect 2>/dev/null)"
grep -Eq "\"isrevive\": $want," <<<"$stored" || fail "the stored revive flag is not $want after '$last'"
grep -q '"PlayerData.json": {' <<<"$stored" || fail "no readable player save file"
echo "ok"
