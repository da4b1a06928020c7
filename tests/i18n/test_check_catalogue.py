#!/usr/bin/env python3
"""The catalogue check finds each kind of fault in a catalogue of a small fixture.

usage: test_check_catalogue.py LUPDATE
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "check_catalogue.py")
SOURCES = os.path.join(HERE, "fixture")


def message(source, translation, numerus=False):
    if numerus:
        forms = "".join(f"<numerusform>{t}</numerusform>" for t in translation)
        return f'<message numerus="yes"><source>{source}</source><translation>{forms}</translation></message>'
    return f"<message><source>{source}</source>{translation}</message>"


GOOD = {
    "钻孔": "<translation>Hole</translation>",
    "探管": "<translation>Probe</translation>",
}
PLURAL_GOOD = ["%n station", "%n stations"]


def catalogue(messages, plural=PLURAL_GOOD, extra=""):
    body = "".join(message(s, t) for s, t in messages.items())
    if plural is not None:
        body += message("%n 个测点", plural, numerus=True)
    return (
        '<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n'
        '<TS version="2.1" language="en" sourcelanguage="zh_CN">\n'
        f"<context><name>Fixture</name>{body}{extra}</context>\n</TS>\n"
    )


CASES = [
    # name, catalogue, whether it passes, what the report must say
    ("complete and current", catalogue(GOOD), True, "3 messages, 0 problems"),
    ("unfinished", catalogue({**GOOD, "探管": '<translation type="unfinished">Probe</translation>'}), False,
     "'探管': unfinished"),
    ("empty", catalogue({**GOOD, "钻孔": "<translation></translation>"}), False, "'钻孔': empty translation"),
    ("plural form empty", catalogue(GOOD, plural=["%n station", ""]), False, "'%n 个测点': empty translation"),
    ("vanished", catalogue(GOOD, extra=message("旧文本", '<translation type="vanished">Old</translation>')), False,
     "'旧文本': vanished"),
    ("no longer in the sources", catalogue(GOOD, extra=message("旧文本", "<translation>Old</translation>")), False,
     "'旧文本': in the catalogue, no longer in the sources"),
    ("not in the catalogue", catalogue({"钻孔": GOOD["钻孔"]}), False, "'探管': in the sources, not in the catalogue"),
]


def main(argv):
    lupdate = argv[1]
    failures = 0
    for name, text, passes, said in CASES:
        with tempfile.TemporaryDirectory() as tmp:
            ts = os.path.join(tmp, "fixture_en.ts")
            with open(ts, "w", encoding="utf-8") as f:
                f.write(text)
            run = subprocess.run(
                [sys.executable, CHECK, lupdate, ts, "--", "-silent", "-no-obsolete", "-locations", "none",
                 "-source-language", "zh_CN", "-target-language", "en", "-extensions", "cpp", SOURCES],
                capture_output=True, text=True)
        ok = (run.returncode == 0) == passes and said in run.stdout
        if not ok:
            failures += 1
            print(f"FAIL {name}: exit {run.returncode}, expected to say {said!r}:\n{run.stdout}{run.stderr}")
    print(f"{len(CASES)} cases, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
