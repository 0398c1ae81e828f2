#!/usr/bin/env python3
"""Item listing benchmark: time and peak memory of `zce items` over the real
module with generated templates of a few sizes, against the bound of 3 times
the largest input file (module file or template) plus 50 MB. Each time is the
best of --repeat runs, each peak the worst. With --compare ZCE2 the same runs
are made with a second binary (an older build, say) and both outputs must be
the same bytes.

Usage: bench/item_listing.py [ZCE_BINARY] [--module DIR] [--sizes 2,10]
                             [--repeat N] [--compare ZCE2]
"""
import argparse
import hashlib
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from run import ROOT, folder_size, make_template, run_once  # noqa: E402


def digest(zce, args):
    out = hashlib.sha256()
    with subprocess.Popen([zce] + args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL) as p:
        for chunk in iter(lambda: p.stdout.read(1 << 20), b""):
            out.update(chunk)
    return out.hexdigest()


def measure(zce, args, repeat):
    runs = [run_once(zce, args) for _ in range(repeat)]
    if any(rc != 0 for rc, _, _ in runs):
        return None
    return min(w for _, w, _ in runs), max(p for _, _, p in runs)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("zce", nargs="?", default=os.path.join(ROOT, "build", "release", "zce"))
    ap.add_argument("--module", default=os.path.join(ROOT, "..", "shared", "modules", "real_a"))
    ap.add_argument("--sizes", default="2,10", help="template sizes in MB")
    ap.add_argument("--repeat", type=int, default=3)
    ap.add_argument("--compare", help="a second zce binary to run the same way")
    a = ap.parse_args()
    if not os.path.isdir(a.module):
        print(f"skipped: no module at {a.module}")
        return 0
    _, largest = folder_size(a.module)
    status = 0
    with tempfile.TemporaryDirectory() as work:
        print(f"{'template':>8} {'binary':<8} {'time s':>7} {'peak MB':>8} {'bound MB':>8}")
        for mb in (int(x) for x in a.sizes.split(",")):
            template = os.path.join(work, f"template{mb}.txt")
            make_template(template, mb)
            args = ["items", a.module, template]
            limit = 3 * max(largest, os.path.getsize(template)) + 50 * 1000 * 1000
            binaries = [("this", a.zce)] + ([("compare", a.compare)] if a.compare else [])
            for label, zce in binaries:
                result = measure(zce, args, a.repeat)
                if result is None:
                    print(f"{mb:>6}MB {label:<8} zce items failed")
                    status = 1
                    continue
                wall, peak = result
                mark = "" if peak <= limit else "  OVER BOUND"
                print(f"{mb:>6}MB {label:<8} {wall:7.3f} {peak / 1e6:8.1f} {limit / 1e6:8.1f}{mark}", flush=True)
                if mark:
                    status = 1
            if a.compare:
                same = digest(a.zce, args) == digest(a.compare, args)
                print(f"{mb:>6}MB output {'identical' if same else 'DIFFERS'}")
                status = status or (0 if same else 1)
    return status


if __name__ == "__main__":
    sys.exit(main())
