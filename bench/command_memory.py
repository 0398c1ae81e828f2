#!/usr/bin/env python3
"""Peak memory of every command against its bound, on hostile inputs: `items`
with templates made of condition variables, `to-module` of a block of nested
tries and of an unclosed try_begin, `to-text` of one long line and of nested
tries. The peak is the child process's own (wait4's maximum resident size);
the bound is 3 times the largest input file plus 50 MB. With --compare ZCE2
the same rows are measured with a second binary (an older build, say).

Usage: bench/command_memory.py [ZCE_BINARY] [--module DIR] [--compare ZCE2]
"""
import argparse
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from run import ROOT, folder_size, run_once  # noqa: E402

MB = 1000 * 1000


def repeat_to(path, unit, size, head=b"", tail=b""):
    with open(path, "wb") as f:
        f.write(head)
        f.write(unit * (size // len(unit)))
        f.write(tail)


def condition_lines(path, size):
    """Lines that hold one condition variable each."""
    repeat_to(path, b"{is_bow}\r\n", size)


def condition_line(path, size):
    """One line of condition variables."""
    repeat_to(path, b"{is_bow}", size)


def nested_text_code(path, size):
    depth = size // 8
    with open(path, "wb") as f:
        f.write(b"4 0 " * depth + b"3 0 " * depth)


def nested_statements(path, size):
    depth = size // 24
    with open(path, "wb") as f:
        f.write(b"(try_begin),\r\n" * depth + b"(try_end),\r\n" * depth)


ROWS = [
    # name, command, input maker, input size, module needed
    ("items 40 MB condition line", "items", condition_line, 40 * MB, True),
    ("items 40 MB condition lines", "items", condition_lines, 40 * MB, True),
    ("items 60 MB condition lines", "items", condition_lines, 60 * MB, True),
    ("to-module 8 MB nested tries", "to-module", nested_text_code, 8 * MB, False),
    ("to-module 4 MB unclosed try", "to-module", lambda p, s: repeat_to(p, b"4 0 ", s), 4 * MB, False),
    ("to-text 10 MB line", "to-text", lambda p, s: repeat_to(p, b"(assign, reg1, 5), ", s), 10 * MB, False),
    ("to-text 23 MB nested tries", "to-text", nested_statements, 23 * MB, False),
]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("zce", nargs="?", default=os.path.join(ROOT, "build", "release", "zce"))
    ap.add_argument("--module", default=os.path.join(ROOT, "..", "shared", "modules", "real_a"))
    ap.add_argument("--compare", help="a second zce binary measured the same way")
    a = ap.parse_args()
    have_module = os.path.isdir(a.module)
    largest_module = folder_size(a.module)[1] if have_module else 0
    binaries = [("this", a.zce)] + ([("compare", a.compare)] if a.compare else [])
    status = 0
    print(f"{'case':<30} {'binary':<8} {'exit':>4} {'time s':>7} {'peak MB':>8} {'bound MB':>8}")
    with tempfile.TemporaryDirectory(dir=os.environ.get("ZCE_BENCH_DIR")) as work:
        for name, command, make, size, needs_module in ROWS:
            if needs_module and not have_module:
                print(f"{name:<30} skipped: no module at {a.module}")
                continue
            path = os.path.join(work, "input.txt")
            make(path, size)
            largest = max(os.path.getsize(path), largest_module if needs_module else 0)
            limit = 3 * largest + 50 * MB
            args = [command] + ([a.module] if needs_module else []) + [path]
            for label, zce in binaries:
                rc, wall, peak = run_once(zce, args)
                over = peak > limit
                if label == "this" and over:
                    status = 1
                print(f"{name:<30} {label:<8} {rc:>4} {wall:7.2f} {peak / MB:8.1f} {limit / MB:8.1f}"
                      + ("  OVER BOUND" if over else ""), flush=True)
            os.remove(path)
    return status


if __name__ == "__main__":
    sys.exit(main())
