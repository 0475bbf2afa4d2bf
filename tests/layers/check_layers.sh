#!/usr/bin/env bash
# Fails when a game folder includes a folder above it. The layers, from the top (docs/architecture.md):
#   app; run; the actors (player, enemies, perks, rig); menu; services; core; platform.
# A folder includes its own layer and those below; the actors may include each other. One rule on top:
# run never includes menu (the two scenes meet only in app).
# Usage: check_layers.sh [source root]   (default: the repository's src/)
set -euo pipefail
src="${1:-$(cd "$(dirname "$0")/../../src" && pwd)}"
[[ -d "$src" ]] || { echo "check_layers: no source folder '$src'"; exit 2; }
cd "$src"

find . -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z | xargs -0 awk '
BEGIN {
    split("platform core services menu player enemies perks rig run app", names, " ")
    split("0 1 2 3 4 4 4 4 5 6", ranks, " ")
    for (i in names) rank[names[i]] = ranks[i] + 0
}
FNR == 1 {
    file = substr(FILENAME, 3)
    n = split(file, parts, "/")
    from = n > 1 ? parts[1] : ""
    if (from != "" && !(from in rank)) {
        print "check_layers: " file " is in folder \"" from "\", which has no layer; add it to the table"
        bad = 1
    }
}
from != "" && (from in rank) && match($0, /^[ \t]*#[ \t]*include[ \t]*"[a-z]+\//) {
    checked++
    line = $0
    sub(/^[ \t]*#[ \t]*include[ \t]*"/, "", line)
    to = line
    sub(/\/.*/, "", to)
    if (!(to in rank)) next  # not a game folder
    if (rank[to] > rank[from] || (from == "run" && to == "menu")) {
        print file ":" FNR ": " from " includes " to ": \"" line
        bad = 1
    }
}
END {
    if (checked == 0) { print "check_layers: no include lines found"; exit 2 }
    if (bad) { print "FAIL: includes against the layers (see docs/architecture.md)"; exit 1 }
    print "ok: " checked " include lines follow the layers"
}'
