#!/usr/bin/env bash
# Broken data and maps as a player or a content author meets them: --check-content names every file and
# field at fault and exits 1 (it used to end in terminate), and a start with a broken wave table says
# which file is wrong and exits 1 (it used to run with no scene and exit 0).
# Usage: bad_content.sh path/to/shardfall
set -euo pipefail
game="$1"
here="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A copy of the shipped assets (fonts linked) that each case spoils with one sed edit per file.
fresh_assets() {
  rm -rf "$work/assets" && mkdir -p "$work/assets"
  cp -r "$here/assets/data" "$here/assets/Resources" "$work/assets/"
  ln -s "$here/assets/fonts" "$work/assets/fonts"
}
spoil() {  # file (under assets) and a sed expression that must change it
  local f="$work/assets/$1"
  cp "$f" "$f.orig"
  sed -i -E "$2" "$f"
  ! cmp -s "$f" "$f.orig" || fail "the edit '$2' did not change $1"
  rm "$f.orig"
}
expect() {  # output, exit code, wanted code, then fragments the output must hold
  local out="$1" code="$2" want="$3"; shift 3
  (( code == want )) || { echo "$out" | tail -n 20; fail "exit code $code, expected $want"; }
  ! grep -q "terminate called" <<<"$out" || fail "an exception escaped: $out"
  for frag in "$@"; do
    grep -qF -- "$frag" <<<"$out" || { echo "$out" | tail -n 20; fail "the output does not say: $frag"; }
  done
}
run() {  # runs the game headless on the spoiled assets with these arguments; sets out and code
  set +e
  out="$(SHARDFALL_ASSET_DIR="$work/assets" "$game" --headless --data-dir "$work/data" "$@" 2>&1)"
  code=$?
  set -e
}

# Maps and tables whose fields have the wrong type or numbers no map can hold: one line each.
fresh_assets
spoil Resources/Wave1/Map2.tmj '0,/"type": "objectgroup"/s//"type": []/'
spoil Resources/Wave1/Map4.tmj 's/"tilewidth": 32/"tilewidth": 1e-40/'
spoil Resources/Wave2/Map0.tmj '0,/"id": 2,/s//"id": 1e300,/'
spoil Resources/Wave2/Map1.tmj '0,/"x": [0-9.]+/s//"x": 1e999/'
spoil data/EnemyData.json '0,/"speed": [0-9.]+/s//"speed": 1e999/'
run --check-content
expect "$out" "$code" 1 \
  "Map 'Wave1/Map2', layer" '"type" must be a string' \
  "Map 'Wave1/Map4'" '"tilewidth" is 1e-40, outside 1 to 1024' \
  "Map 'Wave2/Map0', layer" '"id" must be a whole number' \
  "Map 'Wave2/Map1': not valid JSON" \
  "EnemyData.json: not valid JSON"
grep -q "content ok" <<<"$out" && fail "content ok despite the faults"

# A broken wave table: the check says so, and a start refuses with the file and field instead of
# running without a scene.
fresh_assets
spoil data/WaveData.json '0,/"goldEarn": [0-9]+/s//"goldEarn": 1e999/'
run --check-content
expect "$out" "$code" 1 "WaveData.json: not valid JSON"
run --frames 30
expect "$out" "$code" 1 "cannot start, a data file is broken: WaveData.json: not valid JSON"

fresh_assets
spoil data/PlayerData.json '0,/"playerHealth": [0-9.]+/s//"playerHealth": "full"/'
run --frames 30
expect "$out" "$code" 1 "PlayerData.json: playerInfos[0].playerHealth: expected a number, found a string"

# And the shipped content still starts and checks clean.
fresh_assets
run --check-content
expect "$out" "$code" 0 "content ok"
echo "ok"
