#!/usr/bin/env python3
"""Decompile-all benchmark: time and peak memory of `zce decompile` beside
the durable floor, on the real module, on 5x and 20x copies of it made by
make_module.py, on a 20x copy whose two largest files are kept as they are
(so its largest file is a small share of the whole), and on the real module
with one extra script of nested try operations (about 21 MB); then the real
module and its 20x copy on all cores, on 4 and 2 cores (taskset) and with
--jobs 1; then `zce items` with a 2 MB item listing template; then, for each
file other than scripts whose records hold operation blocks, `decompile
FILE` and `info` on the real module with one extra record holding a nested
block of --blocks-mb (nested_blocks.py).

The floor is what a decompile must do at the least when it replaces its
earlier output, as a user's second run does: read every input file, read
each file it replaces, write a file of the same size to a temporary name,
fsync it, rename it into place and fsync the folder, with as many files side
by side as zce runs writers (zce_bench_tool floor). The load column times
the load alone (zce_load_memory). Peak memory is the measured process's own
(zce_bench_tool run) and must stay within 3 times the largest input file plus
50 MB ("bound MB"). Each time is the median of --repeat runs, zce and floor
alternating; peak memory is the worst.

Usage: bench/run.py [ZCE_BINARY] [--module DIR] [--repeat N] [--factors 1,5,20]
                    [--spread 20] [--nested-mb 21] [--blocks-mb 21] [--jobs N]
                    [--cores-factors 1,20]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

from nested_blocks import RECORDS, make_nested_record

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def tool_path(zce, name):
    """A helper built beside zce, else in this tree's build/release."""
    for folder in (os.path.dirname(os.path.abspath(zce)), os.path.join(ROOT, "build", "release")):
        path = os.path.join(folder, name)
        if os.path.exists(path):
            return path
    sys.exit(f"{name} not found beside {zce} or in build/release: build the {name} target")


def run_once(zce, args, cpus=None):
    """Exit status, wall seconds and peak bytes of one run of zce."""
    prefix = ["taskset", "-c", cpus] if cpus else []
    out = subprocess.run([tool_path(zce, "zce_bench_tool"), "run"] + prefix + [zce] + args,
                         check=True, capture_output=True, text=True).stdout.split()
    return int(out[2]), float(out[0]), int(out[1])


def load_once(zce, folder):
    """Seconds the load alone takes (zce_load_memory's first line)."""
    out = subprocess.run([tool_path(zce, "zce_load_memory"), folder], check=True, capture_output=True,
                         text=True).stdout
    return float(out.split()[1])


def median(values):
    values = sorted(values)
    n = len(values)
    return values[n // 2] if n % 2 else (values[n // 2 - 1] + values[n // 2]) / 2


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


def floor_once(zce, folder, out, scratch, jobs, cpus=None):
    """The durable floor of replacing zce's output in out: on a copy of it in
    scratch, so that out stays zce's for its next run."""
    shutil.rmtree(scratch, ignore_errors=True)
    shutil.copytree(out, scratch)
    prefix = ["taskset", "-c", cpus] if cpus else []
    result = subprocess.run(prefix + [tool_path(zce, "zce_bench_tool"), "floor", str(jobs), folder, scratch],
                            check=True, capture_output=True, text=True)
    return float(result.stdout.split()[0])


def cpu_count(cpus=None):
    if cpus:
        count = 0
        for part in cpus.split(","):
            low, _, high = part.partition("-")
            count += int(high or low) - int(low) + 1
        return count
    return len(os.sched_getaffinity(0))


def make_stale(out):
    """Every file of an earlier run changed in its last byte, so that the next
    run must read, keep and replace each one: none holds the new bytes."""
    for name in os.listdir(out):
        path = os.path.join(out, name)
        if name.startswith(".") or not os.path.isfile(path) or os.path.getsize(path) == 0:
            continue
        if name.endswith(".bak"):
            os.remove(path)
            continue
        with open(path, "r+b") as f:
            f.seek(-1, os.SEEK_END)
            last = f.read(1)
            f.seek(-1, os.SEEK_END)
            f.write(b"#" if last != b"#" else b"$")


def measure(a, folder, work, jobs=None, cpus=None):
    """Medians of the floor, the load and the decompile into an output folder
    that holds an earlier run's files, every one to be replaced, and the
    worst peak."""
    out = os.path.join(work, "out")
    shutil.rmtree(out, ignore_errors=True)
    extra = ["--jobs", str(jobs)] if jobs else []
    rc, _, _ = run_once(a.zce, ["decompile", folder, "-o", out] + extra, cpus)  # the earlier output
    loads, times, floors, peaks = [], [], [], []
    status = 0
    for _ in range(a.repeat):
        loads.append(load_once(a.zce, folder))
        make_stale(out)
        rc, wall, peak = run_once(a.zce, ["decompile", folder, "-o", out] + extra, cpus)
        if rc != 0:
            print(f"zce decompile failed on {folder} (exit {rc})", file=sys.stderr)
            status = 1
        times.append(wall)
        peaks.append(peak)
        floors.append(floor_once(a.zce, folder, out, os.path.join(work, "floor"), jobs or cpu_count(cpus), cpus))
    return median(floors), median(loads), median(times), max(peaks), status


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


def run_cores(a, work):
    """Floor, zce and their ratio on all cores, 4 and 2 cores and one job."""
    status = 0
    print(f"by cores, median of {a.repeat} alternating runs")
    print(f"{'input':<8} {'cores':<10} {'floor s':>8} {'zce s':>8} {'ratio':>6} {'peak MB':>7} {'bound MB':>8}")
    available = sorted(os.sched_getaffinity(0))
    for factor in [int(f) for f in a.cores_factors.split(",")]:
        folder = make_input(a, work, f"cores{factor}", factor)
        _, largest = folder_size(folder)
        limit = 3 * largest + 50 * 1000 * 1000
        rows = [("all", None, None)]
        for n in (4, 2):
            if len(available) >= n:
                rows.append((f"{n} cores", ",".join(str(c) for c in available[:n]), None))
            else:
                print(f"x{factor}: {n} cores skipped: only {len(available)} available")
        rows.append(("--jobs 1", None, 1))
        for label, cpus, jobs in rows:
            fl, _, t, peak, failed = measure(a, folder, work, jobs, cpus)
            status = failed or status
            mark = "" if peak <= limit else "  OVER BOUND"
            print(f"x{factor:<7} {label:<10} {fl:8.3f} {t:8.3f} {t / fl:6.2f} {peak / 1e6:7.1f} {limit / 1e6:8.1f}{mark}",
                  flush=True)
        if folder != a.module:
            shutil.rmtree(folder, ignore_errors=True)
    return status


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("zce", nargs="?", default=os.path.join(ROOT, "build", "release", "zce"))
    ap.add_argument("--module", default=os.path.join(ROOT, "..", "shared", "modules", "real_a"))
    ap.add_argument("--repeat", type=int, default=7, help="runs of each measure; the median is shown")
    ap.add_argument("--factors", default="1,5,20")
    ap.add_argument("--spread", type=int, default=20,
                    help="factor of a module whose two largest files stay as they are (0: none)")
    ap.add_argument("--nested-mb", type=int, default=21)
    ap.add_argument("--template-mb", type=int, default=2)
    ap.add_argument("--blocks-mb", type=int, default=21,
                    help="size of the nested block given to each file with blocks (0: none)")
    ap.add_argument("--jobs", help="passed to zce decompile as --jobs")
    ap.add_argument("--cores-factors", default="1,20",
                    help="copies measured on all cores, 4 and 2 cores and with --jobs 1 (empty: none)")
    a = ap.parse_args()
    if not os.path.isdir(a.module):
        print(f"module folder not found: {a.module}", file=sys.stderr)
        return 1
    work = tempfile.mkdtemp(prefix="zce-bench-", dir=os.environ.get("ZCE_BENCH_DIR"))
    status = 0
    try:
        print(f"median of {a.repeat} runs; floor: read the module and the files replaced, write as many bytes as "
              f"the same files, each fsynced and renamed, the folder fsynced")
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
            fl, load, t, peak, failed = measure(a, folder, work, a.jobs)
            status = failed or status
            if name == "x1":
                base = (load, t)
            limit = 3 * largest + 50 * 1000 * 1000
            rel = f"{load / base[0]:7.1f} {t / base[1]:6.1f}" if base and factor else f"{'':7} {'':6}"
            mark = "" if peak <= limit else "  OVER BOUND"
            print(f"{name:<8} {total / 1e6:7.1f} {largest / 1e6:7.1f} {fl:8.3f} {load:7.3f} {t:8.3f} "
                  f"{t / fl:6.1f} {rel} {peak / 1e6:7.1f} {limit / 1e6:8.1f}{mark}", flush=True)
            if folder != a.module:
                shutil.rmtree(folder, ignore_errors=True)
        if a.cores_factors:
            status = run_cores(a, work) or status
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
