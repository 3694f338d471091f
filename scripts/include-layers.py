#!/usr/bin/env python3
"""Fails when a file inside App includes a folder of its own layer or above
(docs/ARCHITECTURE.md, "Inside App, bottom to top"), or when one screen
module includes another. Prints each offending include; exit 1 when any."""
import pathlib
import re
import subprocess
import sys

# The layers, bottom first; folders on one line do not include each other.
LAYERS = [
    ["core"], ["utils"], ["language"], ["model"], ["hid"], ["osd"],
    ["relay_client", "global", "channel", "display_tool"], ["api", "update"],
    ["touch"], ["desktop"], ["shell"], ["app/services"], ["app/shared"],
    ["app/modules"], ["app/middleware"], ["app/routes"], [""],
]
RANK = {folder: n for n, line in enumerate(LAYERS) for folder in line}
INCLUDE = re.compile(r'#include "(App/[^"]+)"')


def layer_of(path):
    """The layer folder of App/…, '' for the App root, None for the screens."""
    parts = path.split("/")[1:]
    if len(parts) == 1:
        return ""
    if parts[0] == "qml":
        return None
    return "app/" + parts[1] if parts[0] == "app" else parts[0]


def module_of(path):
    parts = path.split("/")
    return parts[3] if parts[1:3] == ["app", "modules"] else None


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    files = subprocess.run(["git", "ls-files", "App/*.cpp", "App/*.h"], cwd=root, check=True,
                           capture_output=True, text=True).stdout.split()
    problems = []
    for name in files:
        here = layer_of(name)
        if here not in RANK:
            problems.append(f"{name}: folder in no layer (add it to scripts/include-layers.py and the map)")
            continue
        for line in (root / name).read_text(encoding="utf-8").splitlines():
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            there = layer_of(target)
            if there is None or there not in RANK:
                continue
            if here == there:
                if module_of(name) and module_of(name) != module_of(target):
                    problems.append(f"{name}: includes another screen module, {target}")
            elif RANK[there] >= RANK[here]:
                problems.append(f"{name}: includes {target}, not below it")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
