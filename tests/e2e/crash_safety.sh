#!/usr/bin/env bash
# Kill -9 at random moments: the bot plays (fights, wins maps, claims missions, buys upgrades, combines
# shards: every kind of save) on one data folder, and is killed with SIGKILL after a random time, many
# times over. After every kill the folder is read back with --inspect (which changes nothing): every
# file must decode, and no progress counter may go back (maps won and kills of the missions, claims,
# crafted items, item levels, upgrade levels, the wave).
# Usage: crash_safety.sh path/to/shardfall [kills]   (CRASH_KILLS and CRASH_MAX_MS in the environment
# also set the count and the longest life of one run in milliseconds; a first run of
# CRASH_WARMUP_FRAMES frames plays unkilled, so there is progress to lose however slow the machine is)
set -euo pipefail
game="$1"
kills="${2:-${CRASH_KILLS:-20}}"
max_ms="${CRASH_MAX_MS:-6000}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
data="$dir/data"
fail() { echo "FAIL after kill $k: $*"; echo "--- inspect:"; cat "$dir/inspect.json" 2>/dev/null | head -60; exit 1; }

# Sums and counts over --inspect's JSON (two-space indent, one value a line).
counters() {
    awk '
        /"isRecieved": \[/ { inr = 1; next }
        /"amountMissions": \[/ { inm = 1; next }
        inr && /\]/ { inr = 0 } inm && /\]/ { inm = 0 }
        inr && /true/ { claims++ }
        inm && /^ *[0-9]+,?$/ { gsub(/[ ,]/, ""); missions += $0 }
        /"isCrafted": true/ { crafted++ }
        /"level(Gun|Armor)": [0-9]+/ { gsub(/[^0-9]/, ""); levels += $0 }
        /"levelUpgrade[0-9]": [0-9]+/ { sub(/.*: /, ""); sub(/,/, ""); upgrades += $0 }
        /"waveid": [0-9]+/ { sub(/.*: /, ""); sub(/,/, ""); wave = $0 }
        END { printf "missions=%d claims=%d crafted=%d levels=%d upgrades=%d wave=%d\n",
              missions, claims, crafted, levels, upgrades, wave }'
}

# A first stretch of play, not killed, so every kind of file exists however slow the machine is.
"$game" --headless --autoplay --seed 99 --frames "${CRASH_WARMUP_FRAMES:-2500}" --data-dir "$data" >"$dir/run.log" 2>&1 ||
    { echo "FAIL: the first run failed: $(tail -5 "$dir/run.log")"; exit 1; }

declare -A best=()
changed=0
seed=1
plays=0
k=0
for ((k = 1; k <= kills; ++k)); do
    ms=$((RANDOM % max_ms + 100))
    "$game" --headless --autoplay --seed $((seed++)) --data-dir "$data" >"$dir/run.log" 2>&1 &
    pid=$!
    sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
    if kill -KILL "$pid" 2>/dev/null; then :; else plays=$((plays + 1)); fi
    wait "$pid" 2>/dev/null || true

    before="$(ls -lA --time-style=full-iso "$data" | sort)"
    "$game" --data-dir "$data" --inspect >"$dir/inspect.json" 2>"$dir/inspect.err" || fail "--inspect failed: $(cat "$dir/inspect.err")"
    after="$(ls -lA --time-style=full-iso "$data" | sort)"
    [[ "$before" == "$after" ]] || fail "--inspect changed the data folder"
    # Before the first saves there is no weapon file yet; anything else unreadable is a fault.
    if grep -q '"error"' "$dir/inspect.json"; then
        problems="$(sed -n '/"error"/,$p' "$dir/inspect.json" | grep -v 'no such file' | grep -E '": "' || true)"
        [[ -z "$problems" ]] || fail "a file does not decode: $problems"
    fi
    ls "$data" | grep -Eq '\.(unreadable|corrupt|damaged)-' && fail "a file was set aside as damaged: $(ls "$data")"

    now="$(counters <"$dir/inspect.json")"
    for pair in $now; do
        name="${pair%%=*}" value="${pair#*=}"
        prev="${best[$name]:-0}"
        ((value >= prev)) || fail "$name went back from $prev to $value ($now)"
        ((k == 1 || value == prev)) || changed=$((changed + 1))
        best[$name]=$value
    done
    echo "kill $k after ${ms} ms: $now"
done
left="$(ls "$data" | grep -E '\.tmp-|\.new-' || true)"
echo "kills=$((kills - plays)) runs_ended_on_their_own=$plays counter_rises=$changed final: $now"
[[ -z "$left" ]] || echo "note: temporary files left by the last kill (cleaned at the next start): $left"
((best[missions] > 0)) || { echo "FAIL: no map was won, not even in the first run"; exit 1; }
echo "ok"
