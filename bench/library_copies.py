#!/usr/bin/env python3
"""The copies of the library laid side by side: their hot paths' sizes, their
speed against an earlier build's in both slot orders, and their speed with
all their code moved by 0, 16, 32 and 48 bytes, each beside an A/A control.

Usage: library_copies.py BUILD [EARLIER_BUILD] [--runs N] [--rounds N]
                         [--batch CALLS] [--cpu C] [--only sizes|earlier|offsets]

BUILD is this tree's build folder (with bench/library_copies_bench and
bench/moved/); EARLIER_BUILD an earlier version's, whose copies each copy is
timed against (the x86-64-v4 copy against the earlier x86-64-v3 one, the
copy that processor ran then). --cpu pins the runs to one processor.

Every timing is library_copies_bench's paired rounds (see its source): in
one process, the reference library, a second copy of the same file (the
A/A control: the same code, another load) and the libraries compared. Each
of --runs runs gives one median of paired ratios per routine, the earlier
comparison in both slot orders (the earlier build loaded first, then last);
the tables give the lowest, the median and the highest of those medians,
and the same for the A/A control, which says how far from 1 the method
reads when nothing differs.

A routine's hot path is its code from the entry to the first return on
the way straight through: the paths a host's ordinary call does not take
(another count, positions that name no place, a caller in another
environment) branch away from it. For 10^x it is all of the function.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

ROUTINES = ["SU55IF_PULMOLWTS", "SU55IF_PULAVMOLW", "SU55IF_PULDMASS", "SU55IF_PULENTH",
            "SU55IF_PULVISC"]
HELPERS = ["ewmix::power_of_ten(double)", "ewmix::power_of_ten_pair(double, double)"]
COPIES = [("baseline", ""), ("x86-64-v3", "x86-64-v3"), ("x86-64-v4", "x86-64-v4")]
PADDING = re.compile(r"^\s*(nop|xchg\s+%ax,%ax|int3|data16|cs nop)")
ROW = re.compile(r"^(throughput|latency)\s+(\S+)\s+(\S+)\s+([0-9.]+)\s+([0-9.]+)\s+"
                 r"([0-9.]+)\s+([0-9.]+)\s+([0-9.]+)\s+(\d+)%")


def library_file(build, folder):
    return os.path.join(build, folder, "libewmix.so.1") if folder else \
        os.path.join(build, "libewmix.so.1")


def functions(path):
    """name -> [(address, size, instruction text)] of every function."""
    out = subprocess.run(["objdump", "-d", "-C", path], check=True, capture_output=True,
                         text=True).stdout
    found, name = {}, None
    for line in out.splitlines():
        head = re.match(r"^([0-9a-f]+) <(.+)>:$", line)
        if head:
            name = head.group(2)
            found[name] = []
            continue
        insn = re.match(r"^\s+([0-9a-f]+):\t((?:[0-9a-f]{2} )+)\s*\t?(.*)$", line)
        if insn and name is not None:
            size = len(insn.group(2).split())
            if not insn.group(3).strip() and found[name]:
                # objdump's continuation of a long instruction's bytes.
                address, before, text = found[name][-1]
                found[name][-1] = (address, before + size, text)
            else:
                found[name].append((int(insn.group(1), 16), size, insn.group(3)))
    return found


def hot_path(instructions, straight):
    """(start, bytes, instructions) of a function's hot path: with
    `straight`, the code from its entry to the first return or jump that
    ends the way through (a routine's rare paths branch away from it);
    otherwise all its code before the trailing padding (10^x, whose own
    rare paths are inline)."""
    body = list(instructions)
    if straight:
        for i, (_, _, text) in enumerate(body):
            if re.match(r"^\s*(ret|jmp)", text):
                body = body[:i + 1]
                break
    while body and PADDING.match(body[-1][2]):
        body.pop()
    start = body[0][0]
    end = body[-1][0] + body[-1][1]
    return start, end - start, len(body)


def sizes(build):
    print(f"{'copy':10} {'function':40} {'bytes':>6} {'lines':>6} {'offset':>7} "
          f"{'lines at +16/+32/+48':>21} {'instructions':>13}")
    for copy, folder in COPIES:
        path = library_file(build, folder)
        if not os.path.exists(path):
            continue
        code = functions(path)
        for name in ROUTINES + HELPERS:
            if name not in code:
                continue
            start, size, count = hot_path(code[name], name in ROUTINES)
            spans = [(s + size - 1) // 64 - s // 64 + 1
                     for s in (start, start + 16, start + 32, start + 48)]
            moved = "/".join(str(n) for n in spans[1:])
            print(f"{copy:10} {name:40} {size:6} {spans[0]:6} {start % 64:7} {moved:>21} "
                  f"{count:13}")


def run_pairs(build, libraries, against, args):
    """One run of paired rounds: {(kind, routine, library): (median ratio,
    share of fast rounds)} for every library but `against`."""
    command = [os.path.join(build, "bench", "library_copies_bench"), f"--rounds={args.rounds}",
               f"--batch={args.batch}", f"--against={against}"]
    command += [f"{name}={path}" for name, path in libraries]
    if args.cpu is not None:
        command = ["taskset", "-c", str(args.cpu)] + command
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    found = {}
    for line in out.splitlines():
        row = ROW.match(line)
        if row:
            found[(row.group(1), row.group(2), row.group(3))] = (float(row.group(7)),
                                                                int(row.group(9)))
    return found


def spread(values):
    return f"{min(values):.3f} {statistics.median(values):.3f} {max(values):.3f}"


def table(title, runs, names, control):
    """Lowest, median and highest over the runs of each library's median
    ratio, with the A/A control's beside it."""
    print(f"== {title}: min median max of {len(runs)} runs' medians of paired ratios")
    print(f"{'kind':11} {'routine':8}" + "".join(f" {n:>20}" for n in names) +
          f" {'A/A control':>20} {'fast rounds':>12}")
    kinds = sorted({k for run in runs for (k, _, _) in run}, reverse=True)
    routines = []
    for run in runs:
        for (_, r, _) in run:
            if r not in routines:
                routines.append(r)
    for kind in kinds:
        for routine in routines:
            cells = [spread([run[(kind, routine, n)][0] for run in runs]) for n in names]
            aa = spread([run[(kind, routine, control)][0] for run in runs])
            fast = [run[(kind, routine, control)][1] for run in runs]
            print(f"{kind:11} {routine:8}" + "".join(f" {c:>20}" for c in cells) +
                  f" {aa:>20} {min(fast):5}-{max(fast)}%")
    print()


def control_copy(path, folder):
    """A second file with the bytes of `path`, loaded as a library of its own."""
    copy = os.path.join(folder, os.path.basename(os.path.dirname(path)) + "-" +
                        os.path.basename(path))
    shutil.copyfile(os.path.realpath(path), copy)
    return copy


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("earlier", nargs="?")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--rounds", type=int, default=400)
    parser.add_argument("--batch", type=int, default=8192)
    parser.add_argument("--cpu", type=int)
    parser.add_argument("--only", choices=["sizes", "earlier", "offsets"])
    args = parser.parse_args()

    if args.only in (None, "sizes"):
        print("Hot paths: bytes, 64-byte lines, entry offset in its line, and the lines "
              "it spans moved by 16, 32, 48 bytes\n")
        sizes(args.build)
        print()
    scratch = tempfile.mkdtemp(prefix="library-copies-")
    try:
        if args.earlier and args.only in (None, "earlier"):
            pairs = [("baseline", "baseline"), ("x86-64-v3", "x86-64-v3"),
                     ("x86-64-v4", "x86-64-v3")]
            for mine, theirs in pairs:
                ours = library_file(args.build, dict(COPIES)[mine])
                earlier = library_file(args.earlier, dict(COPIES)[theirs])
                if not os.path.exists(ours) or not os.path.exists(earlier):
                    continue
                reference = f"earlier-{theirs}"
                a = (reference, earlier)
                aa = ("A/A", control_copy(earlier, scratch))
                b = (mine, ours)
                runs = []
                for _ in range(args.runs):
                    runs.append(run_pairs(args.build, [a, aa, b], reference, args))
                    runs.append(run_pairs(args.build, [b, aa, a], reference, args))
                table(f"{mine} against the earlier {theirs}, both slot orders", runs, [mine],
                      "A/A")
        if args.only in (None, "offsets"):
            for copy, folder in COPIES:
                shipped = library_file(args.build, folder)
                if not os.path.exists(shipped):
                    continue
                libraries = [(f"{copy}@0", shipped), ("A/A", control_copy(shipped, scratch))]
                for offset in (16, 32, 48):
                    moved = os.path.join(args.build, "bench", "moved", f"{copy}@{offset}",
                                         "libewmix.so.1")
                    if os.path.exists(moved):
                        libraries.append((f"{copy}@{offset}", moved))
                runs = [run_pairs(args.build, libraries, f"{copy}@0", args)
                        for _ in range(args.runs)]
                names = [name for name, _ in libraries[2:]]
                table(f"{copy} moved by 16, 32 and 48 bytes against itself at 0", runs, names,
                      "A/A")
                print(f"{'kind':11} {'routine':8} {'max/min over 0, 16, 32, 48 (min median max)':>44}")
                for kind in ("throughput", "latency"):
                    for routine in ("molwts", "avmolw", "dmass", "enth", "visc"):
                        ratios = []
                        for run in runs:
                            m = [1.0] + [run[(kind, routine, n)][0] for n in names]
                            ratios.append(max(m) / min(m))
                        print(f"{kind:11} {routine:8} {spread(ratios):>44}")
                print()
    finally:
        shutil.rmtree(scratch)
    return 0


if __name__ == "__main__":
    sys.exit(main())
