#!/usr/bin/env python3
"""Decompile-all benchmark: time and peak memory of `zce decompile` on the
real module, on 5x and 20x copies of it made by make_module.py, and on the
real module with one extra script of nested try operations (about 21 MB);
then `zce items` with a 2 MB item listing template. Peak memory must stay
within 3 times the largest input file plus 50 MB ("limit MB").

Usage: bench/run.py [ZCE_BINARY] [--module DIR] [--repeat N] [--factors 1,5,20] [--nested-mb 21]
"""
import argparse
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def run_once(zce, args):
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        devnull = os.open(os.devnull, os.O_WRONLY)
        os.dup2(devnull, 1)
        os.dup2(devnull, 2)
        os.execv(zce, [zce] + args)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    return os.waitstatus_to_exitcode(status), wall, usage.ru_maxrss * 1024


def folder_size(path):
    sizes = [os.path.getsize(os.path.join(path, f)) for f in os.listdir(path) if f.endswith(".txt")]
    return sum(sizes), max(sizes)


def make_nested(module, folder, megabytes):
    """The module with a first script of nested try_begin ... try_end."""
    shutil.copytree(module, folder)
    path = os.path.join(folder, "scripts.txt")
    with open(path, "rb") as f:
        lines = f.read().split(b"\r\n")
    depth = megabytes * 1000 * 1000 // 8
    block = b"4 0 " * depth + b"3 0 " * depth
    lines[1] = str(int(lines[1]) + 1).encode()
    lines[2:2] = [b"nested_tries -1", b" " + str(2 * depth).encode() + b" " + block]
    os.chmod(path, 0o644)
    with open(path, "wb") as f:
        f.write(b"\r\n".join(lines))


def make_template(path, megabytes):
    """An item listing template: lines of words and variables."""
    words = ["{itemName}", "{price}", "{weight}", "{is_bow}", "{itemID}", "word", "word", "word", "word", "text"]
    out, size, n = [], 0, 0
    while size < megabytes * 1000 * 1000:
        line = " ".join(words[(n * 7 + k * 3) % len(words)] for k in range(12))
        out.append(line)
        size += len(line) + 2
        n += 1
    with open(path, "w") as f:
        f.write("\r\n".join(out))


def report(name, total, largest, load, t, peak, base):
    limit = 3 * largest + 50 * 1024 * 1024
    ratio = f"   time ratio {t / base:.1f}" if base else ""
    mark = "" if peak <= limit else "   OVER LIMIT"
    print(f"{name:<10} {total / 1e6:8.1f} {largest / 1e6:10.1f} {load:8.3f} {t:12.3f} "
          f"{peak / 1e6:8.1f} {limit / 1e6:9.1f}{ratio}{mark}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("zce", nargs="?", default=os.path.join(ROOT, "build", "release", "zce"))
    ap.add_argument("--module", default=os.path.join(ROOT, "..", "shared", "modules", "real_a"))
    ap.add_argument("--repeat", type=int, default=3)
    ap.add_argument("--factors", default="1,5,20")
    ap.add_argument("--nested-mb", type=int, default=21)
    ap.add_argument("--template-mb", type=int, default=2)
    a = ap.parse_args()
    if not os.path.isdir(a.module):
        print(f"module folder not found: {a.module}", file=sys.stderr)
        return 1
    work = tempfile.mkdtemp(prefix="zce-bench-")
    try:
        print(f"{'input':<10} {'size MB':>8} {'largest MB':>10} {'load s':>8} {'decompile s':>12} {'peak MB':>8} {'limit MB':>9}")
        base = None
        inputs = [(f"x{int(f)}", int(f)) for f in a.factors.split(",")]
        if a.nested_mb > 0:
            inputs.append(("nested", 0))
        for name, factor in inputs:
            folder = a.module
            if factor == 0:
                folder = os.path.join(work, "nested")
                make_nested(a.module, folder, a.nested_mb)
            elif factor != 1:
                folder = os.path.join(work, f"x{factor}")
                subprocess.run([sys.executable, os.path.join(HERE, "make_module.py"), a.module, folder, str(factor)],
                               check=True)
            total, largest = folder_size(folder)
            out = os.path.join(work, "out")
            load_times, times, peaks = [], [], []
            for _ in range(a.repeat):
                rc, wall, _ = run_once(a.zce, ["info", folder])
                load_times.append(wall)
                shutil.rmtree(out, ignore_errors=True)
                rc, wall, peak = run_once(a.zce, ["decompile", folder, "-o", out])
                if rc != 0:
                    print(f"zce decompile failed on {name} (exit {rc})", file=sys.stderr)
                times.append(wall)
                peaks.append(peak)
            t = min(times)
            if base is None:
                base = t
            report(name, total, largest, min(load_times), t, max(peaks), base if factor else None)
            if factor == 0:
                shutil.rmtree(folder, ignore_errors=True)
        if a.template_mb > 0:
            template = os.path.join(work, "template.txt")
            make_template(template, a.template_mb)
            total, largest = folder_size(a.module)
            size = os.path.getsize(template)
            rc, wall, peak = run_once(a.zce, ["items", a.module, template])
            if rc != 0:
                print(f"zce items failed (exit {rc})", file=sys.stderr)
            report("items", total + size, max(largest, size), 0.0, wall, peak, None)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
