#!/usr/bin/env bash
# Lists source files that no CMakeLists.txt names: sources are listed, not
# globbed, so a file nobody added to the build is a mistake worth failing on.
# Exit 1 when there is any.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
while IFS= read -r f; do
    dir=$(dirname "$f")
    name=$(basename "$f")
    listed=0
    # The nearest CMakeLists.txt at or above the file names it by its path
    # relative to that folder (or the file sits in a fuzz/bench naming pattern).
    d=$dir
    while :; do
        if [ -f "$d/CMakeLists.txt" ]; then
            rel=${f#"$d"/}
            stem=${rel%.*}
            stem=${stem%_fuzz}  # a fuzz target is named without its suffix
            if grep -qE "(^|[[:space:]/(])${rel//./\\.}([[:space:])]|$)" "$d/CMakeLists.txt" \
               || grep -qE "(^|[[:space:](])${stem//./\\.}([[:space:])]|$)" "$d/CMakeLists.txt"; then
                listed=1
            fi
            break
        fi
        [ "$d" = "." ] && break
        d=$(dirname "$d")
    done
    if [ $listed -eq 0 ]; then
        echo "not in any CMakeLists.txt: $f"
        status=1
    fi
done < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.qml' | grep -vE '^(build[^/]*)/')
exit $status
