#!/usr/bin/env bash
# Two waves and the menu between and after them, played by the bot from a fresh data folder: the menu
# shows what the waves paid, a mission is claimed, the shotgun's shards are combined and the gun is
# equipped, and the next run starts with it. Checked through the summary line, the bot's log, what the
# game stored (read back with --inspect) and a second, short session on the same folder.
# Usage: autoplay_meta.sh path/to/shardfall
set -euo pipefail
game="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
field() { [[ "$1" =~ $2=([0-9]+) ]] && echo "${BASH_REMATCH[1]}" || echo -1; }

log="$dir/first.log"
"$game" --headless --autoplay --autoplay-waves 2 --seed 3 --frames 200000 --data-dir "$dir/data" >"$log" 2>&1 ||
    fail "the game failed: $(tail -5 "$log")"
summary="$(grep '^run summary:' "$log" | tail -1)"
echo "$summary"
(( $(field "$summary" maps_won) >= 56 )) || fail "waves 1 and 2 have 25 + 31 maps"
[[ "$summary" =~ " wave=2 " ]] || fail "the stored wave is not wave 3 (id 2)"
[[ "$summary" =~ " level=0 " ]] || fail "the stored map of the wave was not reset after the wave"
(( $(field "$summary" missions_claimed) >= 1 )) || fail "no mission claimed in the menu"
(( $(field "$summary" crafted) >= 1 )) || fail "nothing combined from shards"
grep -q 'autoplay: menu tap ClaimBtn' "$log" || fail "no claim button pressed"
grep -q 'autoplay: menu tap BtnCombine' "$log" || fail "no combine button pressed"

# What the menu showed once the bot was done there is what the game stored.
shown="$(grep 'autoplay: menu shows' "$log" | tail -1)"
echo "$shown"
stored="$("$game" --data-dir "$dir/data" --inspect 2>/dev/null)"
coins="$(grep -Eo '"coin": [0-9]+' <<<"$stored" | grep -Eo '[0-9]+$')"
crystals="$(grep -Eo '"crystal": [0-9]+' <<<"$stored" | grep -Eo '[0-9]+$')"
[[ "$shown" == *"coins $coins,"* ]] || fail "the menu shows other coins than the stored $coins"
[[ "$shown" == *"crystals $crystals,"* ]] || fail "the menu shows other crystals than the stored $crystals"
(( coins > 0 )) || fail "no coins paid"
grep -Eq '"gunid": 1,' <<<"$stored" || fail "the shotgun (id 1) is not the stored gun"
grep -Eq '"currentguntype": 1,' <<<"$stored" || fail "the run would take another gun's damage"
grep -A1 '"isCrafted": true' <<<"$stored" | grep -q '"idGun": 1' || fail "the shotgun is not crafted"

# The next session starts a run with it.
next="$("$game" --headless --autoplay --seed 3 --frames 1500 --data-dir "$dir/data" 2>&1)"
run="$(grep 'autoplay: run on wave 3' <<<"$next" | head -1)"
echo "$run"
[[ "$run" == *"with gun ShotGun (id 1)"* ]] || fail "the next run did not start with the shotgun"
[[ "$run" =~ base\ damage\ ([0-9]+) ]] && (( BASH_REMATCH[1] >= 125 )) || fail "the next run's damage does not include the shotgun's 25"
echo "ok"
