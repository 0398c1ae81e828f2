#!/usr/bin/env python3
"""Decompile-all benchmark: time and peak memory of `zce decompile` beside
the I/O floor (reading the module's files and writing as many bytes as the
output holds, as the same number of files with the same fsyncs, in the same
folder), on the real module, on 5x and 20x copies of it made by
make_module.py, on a 20x copy whose two largest files are kept as they are
(so its largest file is a small share of the whole), and on the real module
with one extra script of nested try operations (about 21 MB); then `zce
items` with a 2 MB item listing template; then, for each file other than
scripts whose records hold operation blocks, `decompile FILE` and `info` on
the real module with one extra record holding a nested block of --blocks-mb
(nested_blocks.py). Peak memory must stay within 3
times the largest input file plus 50 MB ("bound MB"). Each figure is the best
of --repeat runs (peak memory: the worst).

Usage: bench/run.py [ZCE_BINARY] [--module DIR] [--repeat N] [--factors 1,5,20]
                    [--spread 20] [--nested-mb 21] [--blocks-mb 21] [--jobs N]
"""
import argparse
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

from nested_blocks import RECORDS, make_nested_record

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


def floor_once(folder, sizes, out):
    """The I/O floor: read every text file of the module, then write files of
    the given sizes into out, each fsynced, renamed into place and its folder
    fsynced, as the decompiler's writer does."""
    start = time.perf_counter()
    for name in sorted(os.listdir(folder)):
        if name.endswith(".txt"):
            with open(os.path.join(folder, name), "rb") as f:
                f.read()
    os.makedirs(out, exist_ok=True)
    for k, size in enumerate(sizes):
        temp = os.path.join(out, f".f{k}.tmp")
        fd = os.open(temp, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o644)
        block = b"x" * min(size, 1 << 20)
        left = size
        while left > 0:
            left -= os.write(fd, block[:left])
        os.fsync(fd)
        os.close(fd)
        os.rename(temp, os.path.join(out, f"f{k}"))
        dfd = os.open(out, os.O_RDONLY | os.O_DIRECTORY)
        os.fsync(dfd)
        os.close(dfd)
    return time.perf_counter() - start


def output_sizes(out):
    return [os.path.getsize(os.path.join(out, f)) for f in sorted(os.listdir(out))]


def make_input(a, work, name, factor, keep=None):
    if factor == 0:
        folder = os.path.join(work, name)
        make_nested(a.module, folder, a.nested_mb)
        return folder
    if factor == 1 and not keep:
        return a.module
    folder = os.path.join(work, name)
    cmd = [sys.executable, os.path.join(HERE, "make_module.py"), a.module, folder, str(factor)]
    if keep:
        cmd += ["--keep", keep]
    subprocess.run(cmd, check=True)
    return folder


HEADER = (f"{'input':<8} {'size MB':>7} {'largest':>7} {'floor s':>8} {'load s':>7} {'decomp s':>8} "
          f"{'/floor':>6} {'load/x1':>7} {'dec/x1':>6} {'peak MB':>7} {'bound MB':>8}")


def run_nested_blocks(a, work):
    """Each file with operation blocks, given one record with a huge nested
    block: `decompile FILE` and `info`, peak memory against the bound."""
    status = 0
    print(f"one record of a {a.blocks_mb} MB nested block per file: decompile FILE, info")
    print(f"{'file':<22} {'decomp s':>8} {'peak MB':>7} {'info s':>7} {'peak MB':>7} {'bound MB':>8}")
    for text_file in RECORDS:
        folder = os.path.join(work, "blocks")
        out = os.path.join(work, "blocks-out")
        path = make_nested_record(a.module, folder, text_file, a.blocks_mb)
        _, largest = folder_size(folder)
        limit = 3 * largest + 50 * 1000 * 1000
        rc, wall, peak = run_once(a.zce, ["decompile", folder, text_file, "-o", out])
        irc, iwall, ipeak = run_once(a.zce, ["info", folder])
        if rc != 0 or irc != 0:
            print(f"{text_file}: decompile exit {rc}, info exit {irc}", file=sys.stderr)
            status = 1
        mark = "" if max(peak, ipeak) <= limit else "  OVER BOUND"
        print(f"{text_file:<22} {wall:8.3f} {peak / 1e6:7.1f} {iwall:7.3f} {ipeak / 1e6:7.1f} {limit / 1e6:8.1f}{mark}",
              flush=True)
        shutil.rmtree(folder, ignore_errors=True)
        shutil.rmtree(out, ignore_errors=True)
    return status


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("zce", nargs="?", default=os.path.join(ROOT, "build", "release", "zce"))
    ap.add_argument("--module", default=os.path.join(ROOT, "..", "shared", "modules", "real_a"))
    ap.add_argument("--repeat", type=int, default=5, help="runs of each measure; the best is shown")
    ap.add_argument("--factors", default="1,5,20")
    ap.add_argument("--spread", type=int, default=20,
                    help="factor of a module whose two largest files stay as they are (0: none)")
    ap.add_argument("--nested-mb", type=int, default=21)
    ap.add_argument("--template-mb", type=int, default=2)
    ap.add_argument("--blocks-mb", type=int, default=21,
                    help="size of the nested block given to each file with blocks (0: none)")
    ap.add_argument("--jobs", help="passed to zce decompile as --jobs")
    a = ap.parse_args()
    if not os.path.isdir(a.module):
        print(f"module folder not found: {a.module}", file=sys.stderr)
        return 1
    work = tempfile.mkdtemp(prefix="zce-bench-", dir=os.environ.get("ZCE_BENCH_DIR"))
    extra = ["--jobs", a.jobs] if a.jobs else []
    status = 0
    try:
        print(f"best of {a.repeat} runs; floor: read the module, write the same bytes as the same files with fsyncs")
        print(HEADER)
        inputs = [(f"x{int(f)}", int(f), None) for f in a.factors.split(",")]
        if a.spread > 0:
            inputs.append((f"spread{a.spread}", a.spread, "scripts.txt,conversation.txt"))
        if a.nested_mb > 0:
            inputs.append(("nested", 0, None))
        base = None
        for name, factor, keep in inputs:
            folder = make_input(a, work, name, factor, keep)
            total, largest = folder_size(folder)
            out = os.path.join(work, "out")
            floor_out = os.path.join(work, "floor")
            loads, times, floors, peaks = [], [], [], []
            for _ in range(a.repeat):
                rc, wall, _ = run_once(a.zce, ["info", folder])
                loads.append(wall)
                shutil.rmtree(out, ignore_errors=True)
                rc, wall, peak = run_once(a.zce, ["decompile", folder, "-o", out] + extra)
                if rc != 0:
                    print(f"zce decompile failed on {name} (exit {rc})", file=sys.stderr)
                    status = 1
                times.append(wall)
                peaks.append(peak)
                sizes = output_sizes(out)
                shutil.rmtree(floor_out, ignore_errors=True)
                floors.append(floor_once(folder, sizes, floor_out))
            load, t, fl, peak = min(loads), min(times), min(floors), max(peaks)
            if name == "x1":
                base = (load, t)
            limit = 3 * largest + 50 * 1000 * 1000
            rel = f"{load / base[0]:7.1f} {t / base[1]:6.1f}" if base and factor else f"{'':7} {'':6}"
            mark = "" if peak <= limit else "  OVER BOUND"
            print(f"{name:<8} {total / 1e6:7.1f} {largest / 1e6:7.1f} {fl:8.3f} {load:7.3f} {t:8.3f} "
                  f"{t / fl:6.1f} {rel} {peak / 1e6:7.1f} {limit / 1e6:8.1f}{mark}", flush=True)
            if folder != a.module:
                shutil.rmtree(folder, ignore_errors=True)
        if a.template_mb > 0:
            template = os.path.join(work, "template.txt")
            make_template(template, a.template_mb)
            _, largest = folder_size(a.module)
            size = os.path.getsize(template)
            rc, wall, peak = run_once(a.zce, ["items", a.module, template])
            if rc != 0:
                print(f"zce items failed (exit {rc})", file=sys.stderr)
                status = 1
            limit = 3 * max(largest, size) + 50 * 1000 * 1000
            print(f"items: {wall:.3f} s, peak {peak / 1e6:.1f} MB of {limit / 1e6:.1f} MB"
                  + ("" if peak <= limit else "  OVER BOUND"))
        if a.blocks_mb > 0:
            status = run_nested_blocks(a, work) or status
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
