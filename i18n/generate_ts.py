#!/usr/bin/env python3
"""Writes one Qt translation file (<locale>.ts) per locale from texts.json.

texts.json is the only place where interface texts are edited:
  "locales"  every locale the interface offers, by catalog name
  "texts"    per locale, key -> its own text; "en" holds every key and is the
             source language

Every .ts file lists every key (the IDs of qsTrId/qtTrId). A key that a locale
does not translate is left unfinished with an empty translation: lrelease
leaves it out of the .qm, so at run time Qt falls through to the next
translator of the chain: zh for zh_Hant, then English for every locale.

  generate_ts.py            rewrite the .ts files
  generate_ts.py --check    exit 1 when a .ts file differs from what texts.json gives
"""

import json
import sys
from pathlib import Path
from xml.sax.saxutils import escape

HERE = Path(__file__).resolve().parent
SOURCE_LANGUAGE = "en"


def load_table(path):
    table = json.loads(path.read_text(encoding="utf-8"))
    locales, texts = table["locales"], table["texts"]
    english = texts[SOURCE_LANGUAGE]
    problems = []
    for locale in locales:
        if locale not in texts:
            problems.append(f"{locale}: no texts")
            continue
        problems += [f"{locale}: unknown key {key}" for key in texts[locale] if key not in english]
        problems += [f"{locale}: empty text for {key}" for key, text in texts[locale].items() if not text]
    problems += [f"{name}: not a locale" for name in texts if name not in locales]
    if problems:
        raise SystemExit("texts.json: " + "; ".join(problems))
    return locales, texts


def render(locale, own, english):
    lines = [
        '<?xml version="1.0" encoding="utf-8"?>',
        "<!DOCTYPE TS>",
        f'<TS version="2.1" language="{locale}" sourcelanguage="{SOURCE_LANGUAGE}">',
        "<context>",
        "    <name></name>",
    ]
    for key, source in english.items():
        lines.append(f'    <message id="{escape(key)}">')
        lines.append(f"        <source>{escape(source)}</source>")
        if key in own:
            lines.append(f"        <translation>{escape(own[key])}</translation>")
        else:
            lines.append('        <translation type="unfinished"></translation>')
        lines.append("    </message>")
    lines += ["</context>", "</TS>", ""]
    return "\n".join(lines)


def main(argv):
    check = "--check" in argv[1:]
    locales, texts = load_table(HERE / "texts.json")
    english = texts[SOURCE_LANGUAGE]
    stale = []
    for locale in locales:
        path = HERE / f"{locale}.ts"
        content = render(locale, texts[locale], english)
        current = path.read_text(encoding="utf-8") if path.exists() else None
        if current == content:
            continue
        if check:
            stale.append(path.name)
        else:
            path.write_text(content, encoding="utf-8")
    if stale:
        print("out of date with texts.json (run i18n/generate_ts.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
