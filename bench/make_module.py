#!/usr/bin/env python3
"""Makes a larger module from a module folder by repeating its records.

Usage: make_module.py SOURCE_DIR OUTPUT_DIR FACTOR [--keep FILE,FILE...]

Every record is repeated FACTOR times. Copies after the first get their
identifier renamed (suffix _xN) where the identifier leads the record, and
every count line is multiplied, so the copies load as records of their own.
References inside the copies keep pointing at the original records, which
stay at the same indexes, so every reference remains valid.

--keep copies the named files unchanged: keeping the largest files makes a
module whose largest file is a small share of the whole.
"""
import os
import re
import sys

# file -> (header?, framing); framing: ('lines', n) | ('blank',) | ('tokens',)
FILES = {
    "scripts.txt": (True, ("lines", 2)),
    "simple_triggers.txt": (True, ("lines", 1)),
    "triggers.txt": (True, ("tokens",)),
    "mission_templates.txt": (True, ("tokens",)),
    "conversation.txt": (True, ("lines", 1)),
    "menus.txt": (True, ("lines", 2)),
    "presentations.txt": (True, ("blank",)),
    "item_kinds1.txt": (True, ("blank",)),
    "troops.txt": (True, ("blank",)),
    "factions.txt": (True, ("lines", 2)),
    "parties.txt": (True, ("lines", 2)),
    "party_templates.txt": (True, ("lines", 1)),
    "quests.txt": (True, ("lines", 1)),
    "strings.txt": (True, ("lines", 1)),
    "quick_strings.txt": (False, ("lines", 1)),
    "info_pages.txt": (True, ("tokens",)),
    "scenes.txt": (True, ("lines", 4)),
    "scene_props.txt": (True, ("blank",)),
    "map_icons.txt": (True, ("blank",)),
    "meshes.txt": (False, ("lines", 1)),
    "particle_systems.txt": (True, ("lines", 8)),
    "tableau_materials.txt": (False, ("lines", 1)),
    "actions.txt": (False, ("tokens",)),
    "music.txt": (False, ("lines", 1)),
}
# Kept as they are: tiny, or framed in a way that gains nothing from repeats.
UNCHANGED = {"skills.txt", "skins.txt", "postfx.txt", "sounds.txt"}


def split_head(data, has_header):
    """Returns (text before the count, count, text after the count line)."""
    pos = 0
    if has_header:
        pos = data.index(b"\n") + 1
    end = data.find(b"\n", pos)
    end = len(data) if end < 0 else end + 1
    m = re.match(rb"\s*(-?\d+)", data[pos:end])
    return data[:pos], int(m.group(1)) if m else 0, data[end:]


def rename(record, copy):
    """Renames the first token that is not a number (numbers lead some
    records, and records of simple triggers have no identifier at all)."""
    for m in re.finditer(rb"\S+", record):
        if not re.fullmatch(rb"-?\d+(\.\d+)?", m.group(0)):
            return record[:m.end()] + b"_x%d" % copy + record[m.end():]
    return record


def records_of(body, framing):
    if framing[0] == "blank":
        parts = body.split(b"\r\n\r\n")
        return [p for p in parts if p.strip()], b"\r\n\r\n"
    n = framing[1]
    lines = body.split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    return [b"\n".join(lines[i:i + n]) for i in range(0, len(lines), n)], b"\n"


def scale(name, data, factor):
    if name == "variables.txt":
        names = [l for l in data.split(b"\n") if l.strip()]
        out = list(names)
        for k in range(1, factor):
            out += [rename(l, k) for l in names]
        return b"\n".join(out) + b"\n"
    has_header, framing = FILES[name]
    head, count, body = split_head(data, has_header)
    count_line = b"%d\r\n" % (count * factor)
    if framing[0] == "tokens":
        return head + count_line + b" ".join([body.rstrip()] * factor) + b"\r\n"
    records, sep = records_of(body, framing)
    # Lines past the last whole record (factions: the last faction's rank
    # count, which every other faction's finds at the start of the next
    # record's line) go at the end, and in front of each copy.
    rest = b""
    if framing[0] == "lines" and records and records[-1].count(b"\n") < framing[1] - 1:
        rest = records.pop()
    out = list(records)
    for k in range(1, factor):
        copies = [rename(r, k) for r in records]
        if rest and copies:
            copies[0] = rest.strip() + b" " + copies[0]
        out += copies
    if rest:
        out.append(rest)
    tail = sep if framing[0] == "blank" else b"\n"
    return head + count_line + sep.join(out) + tail


def main():
    args = sys.argv[1:]
    keep = set()
    if "--keep" in args:
        at = args.index("--keep")
        keep = set(args[at + 1].split(","))
        del args[at:at + 2]
    src, dst, factor = args[0], args[1], int(args[2])
    os.makedirs(dst, exist_ok=True)
    for name in sorted(os.listdir(src)):
        path = os.path.join(src, name)
        if not name.endswith(".txt") or not os.path.isfile(path):
            continue
        with open(path, "rb") as f:
            data = f.read()
        if name not in keep and (name in FILES or name == "variables.txt"):
            data = scale(name, data, factor)
        with open(os.path.join(dst, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
