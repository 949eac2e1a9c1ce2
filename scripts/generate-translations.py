#!/usr/bin/env python3
"""Writes resources/translations/ostrada_en.ts from the keys of
src/utilities/LocalizedStrings.cpp (context "LocalizedStrings").

Every English text is both the key and its own English translation, so a new
language starts as a copy of this file with the <translation> texts replaced.
Run it again after adding a text to LocalizedStrings.
"""
import pathlib
import re
from xml.sax.saxutils import escape

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCE = ROOT / "src/utilities/LocalizedStrings.cpp"
TARGET = ROOT / "resources/translations/ostrada_en.ts"

PATTERN = re.compile(
    r'(?:getLocalizedString|getMessageWithFormat)\(QStringLiteral\("((?:[^"\\]|\\.)*)"\)')


def unescape(text):
    return re.sub(r'\\(.)', lambda m: {'n': '\n', 't': '\t'}.get(m.group(1), m.group(1)), text)


def main():
    keys = []
    for match in PATTERN.finditer(SOURCE.read_text(encoding="utf-8")):
        key = unescape(match.group(1))
        if key not in keys:
            keys.append(key)
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             '<!DOCTYPE TS>',
             '<TS version="2.1" language="en" sourcelanguage="en">',
             '<context>',
             '    <name>LocalizedStrings</name>']
    for key in keys:
        text = escape(key, {'"': '&quot;'})
        lines += ['    <message>',
                  f'        <source>{text}</source>',
                  f'        <translation>{text}</translation>',
                  '    </message>']
    lines += ['</context>', '</TS>', '']
    TARGET.write_text("\n".join(lines), encoding="utf-8")
    print(f"{TARGET.relative_to(ROOT)}: {len(keys)} texts")


if __name__ == "__main__":
    main()
