#!/usr/bin/env python3
"""The translation catalogue is complete and current.

Complete: every message has a finished, non-empty English translation (every plural
form too), and none is kept for a text the sources no longer have. Current: lupdate
run over the sources into a copy of the catalogue finds exactly the same messages, so
a text added, changed or removed in the code without the catalogue following fails.

usage: check_catalogue.py LUPDATE CATALOGUE.ts -- LUPDATE_ARGUMENTS...
"""
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def messages(path):
    """(context, source, comment) -> the <message> element, for every message."""
    found = {}
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name", "")
        for message in context.iter("message"):
            key = (name, message.findtext("source", ""), message.findtext("comment", ""))
            found[key] = message
    return found


def faults(catalogue):
    """What keeps each message from being shown in English."""
    problems = []
    for (context, source, comment), message in sorted(catalogue.items()):
        where = f"{context}: {source!r}" + (f" ({comment})" if comment else "")
        translation = message.find("translation")
        if translation is None:
            problems.append(f"{where}: no translation")
            continue
        kind = translation.get("type", "")
        if kind in ("unfinished", "vanished", "obsolete"):
            problems.append(f"{where}: {kind}")
        forms = translation.findall("numerusform")
        texts = [f.text or "" for f in forms] if message.get("numerus") == "yes" else [translation.text or ""]
        if not texts or any(not t.strip() for t in texts):
            problems.append(f"{where}: empty translation")
    return problems


def main(argv):
    if len(argv) < 4 or argv[3] != "--":
        sys.exit(__doc__)
    lupdate, ts, lupdate_args = argv[1], argv[2], argv[4:]
    committed = messages(ts)
    problems = faults(committed)

    with tempfile.TemporaryDirectory() as tmp:
        copy = os.path.join(tmp, os.path.basename(ts))
        shutil.copyfile(ts, copy)
        run = subprocess.run([lupdate, *lupdate_args, "-ts", copy], capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit(f"lupdate failed:\n{run.stdout}{run.stderr}")
        fresh = messages(copy)
    for context, source, comment in sorted(fresh.keys() - committed.keys()):
        problems.append(f"{context}: {source!r}: in the sources, not in the catalogue (run the lupdate target)")
    for context, source, comment in sorted(committed.keys() - fresh.keys()):
        problems.append(f"{context}: {source!r}: in the catalogue, no longer in the sources (run the lupdate target)")

    for p in problems:
        print(p)
    print(f"{len(committed)} messages, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
