#!/usr/bin/env python3
"""Decompile-all benchmark: time and peak memory of `zce decompile` on the
real module and on 5x and 20x copies of it made by make_module.py.

Usage: bench/run.py [ZCE_BINARY] [--module DIR] [--repeat N]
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


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("zce", nargs="?", default=os.path.join(ROOT, "build", "release", "zce"))
    ap.add_argument("--module", default=os.path.join(ROOT, "..", "shared", "modules", "real_a"))
    ap.add_argument("--repeat", type=int, default=3)
    ap.add_argument("--factors", default="1,5,20")
    a = ap.parse_args()
    if not os.path.isdir(a.module):
        print(f"module folder not found: {a.module}", file=sys.stderr)
        return 1
    work = tempfile.mkdtemp(prefix="zce-bench-")
    try:
        print(f"{'input':<10} {'size MB':>8} {'largest MB':>10} {'load s':>8} {'decompile s':>12} {'peak MB':>8} {'limit MB':>9}")
        base = None
        for factor in [int(f) for f in a.factors.split(",")]:
            folder = a.module
            if factor != 1:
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
                    print(f"zce decompile failed on x{factor} (exit {rc})", file=sys.stderr)
                times.append(wall)
                peaks.append(peak)
            t = min(times)
            if base is None:
                base = t
            limit = 3 * largest + 50 * 1024 * 1024
            print(f"x{factor:<9} {total / 1e6:8.1f} {largest / 1e6:10.1f} {min(load_times):8.3f} {t:12.3f} "
                  f"{max(peaks) / 1e6:8.1f} {limit / 1e6:9.1f}   time ratio {t / base:.1f}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
