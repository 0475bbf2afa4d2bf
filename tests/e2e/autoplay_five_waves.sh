#!/usr/bin/env bash
# The whole game, played by the bot from a fresh data folder: all five waves with the menu's errands
# between the runs, a lost run played again, and waits in the menu when a run's energy is not there
# (the bot's headless clock moves with its frames). Checked through the summary line and its per-wave
# figures, and what the game stored. Usage: autoplay_five_waves.sh path/to/shardfall [seed]
set -euo pipefail
game="$1"
seed="${2:-2}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

log="$dir/run.log"
"$game" --headless --autoplay --autoplay-waves 5 --seed "$seed" --frames 450000 --data-dir "$dir/data" \
    --log-level warning >"$log" 2>&1 || fail "the game failed: $(tail -5 "$log")"
summary="$(grep '^run summary:' "$log" | tail -1)"
echo "$summary"
[[ -n "$summary" ]] || fail "no summary line: $(tail -5 "$log")"
[[ "$summary" =~ " wave=4 " ]] || fail "the stored wave is not the last one, wave 5 (id 4)"
[[ "$summary" =~ maps_won=([0-9]+) ]] && (( BASH_REMATCH[1] >= 25 + 4 * 31 )) ||
    fail "the five waves have 149 maps"
for w in 1 2 3 4 5; do
    [[ "$summary" =~ " w$w=runs:"([0-9]+)",deaths:"([0-9]+)",revives:"([0-9]+)",s:"([0-9]+)",done:1" ]] ||
        fail "no finished figures for wave $w"
    (( BASH_REMATCH[1] >= 1 && BASH_REMATCH[4] > 0 )) || fail "wave $w: no run or no time"
done
stored="$("$game" --data-dir "$dir/data" --inspect 2>/dev/null)"
grep -Eq '"waveid": 4[,]?$' <<<"$stored" || fail "the preference store does not hold wave id 4"
echo "ok"
