#!/usr/bin/env python3
"""The copies of the library laid side by side: their hot paths' sizes, their
speed against an earlier build's in both slot orders, and their speed with
all their code moved by 0, 16, 32 and 48 bytes.

Usage: library_copies.py BUILD [EARLIER_BUILD] [--repetitions N] [--min-time S]
                         [--cpu C] [--only sizes|earlier|offsets]

BUILD is this tree's build folder (with bench/library_copies_bench and
bench/moved/); EARLIER_BUILD an earlier version's, whose copies each copy is
timed against (the x86-64-v4 copy against the earlier x86-64-v3 one, the
copy that processor ran then). --cpu pins the runs to one processor.

A routine's hot path is its code from the entry to the first return on
the way straight through: the paths a host's ordinary call does not take
(another count, positions that name no place, a caller in another
environment) branch away from it. For 10^x it is all of the function.
"""
import argparse
import os
import re
import subprocess
import sys

ROUTINES = ["SU55IF_PULMOLWTS", "SU55IF_PULAVMOLW", "SU55IF_PULDMASS", "SU55IF_PULENTH",
            "SU55IF_PULVISC"]
HELPERS = ["ewmix::power_of_ten(double)", "ewmix::power_of_ten_pair(double, double)"]
COPIES = [("baseline", ""), ("x86-64-v3", "x86-64-v3"), ("x86-64-v4", "x86-64-v4")]
PADDING = re.compile(r"^\s*(nop|xchg\s+%ax,%ax|int3|data16|cs nop)")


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
    """(start, bytes) of a function's hot path: with `straight`, the code
    from its entry to the first return or jump that ends the way through
    (a routine's rare paths branch away from it); otherwise all its code
    before the trailing padding (10^x, whose own rare paths are inline)."""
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
    return start, end - start


def sizes(build):
    print(f"{'copy':10} {'function':40} {'bytes':>6} {'lines':>6} {'offset':>7}")
    for copy, folder in COPIES:
        path = library_file(build, folder)
        if not os.path.exists(path):
            continue
        code = functions(path)
        for name in ROUTINES + HELPERS:
            if name not in code:
                continue
            start, size = hot_path(code[name], name in ROUTINES)
            lines = (start + size - 1) // 64 - start // 64 + 1
            print(f"{copy:10} {name:40} {size:6} {lines:6} {start % 64:7}")


def bench(build, libraries, args, pattern=None):
    command = [os.path.join(build, "bench", "library_copies_bench"),
               f"--benchmark_repetitions={args.repetitions}",
               "--benchmark_enable_random_interleaving=true",
               f"--benchmark_min_time={args.min_time}"]
    if pattern:
        command.append(f"--benchmark_filter={pattern}")
    command += [f"{name}={path}" for name, path in libraries]
    if args.cpu is not None:
        command = ["taskset", "-c", str(args.cpu)] + command
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    # The tables after the console's own.
    start = min((i for i in (out.find("\nkind "),) if i >= 0), default=len(out))
    print(out[start:].strip() + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("earlier", nargs="?")
    parser.add_argument("--repetitions", type=int, default=15)
    parser.add_argument("--min-time", type=float, default=0.1)
    parser.add_argument("--cpu", type=int)
    parser.add_argument("--only", choices=["sizes", "earlier", "offsets"])
    args = parser.parse_args()

    if args.only in (None, "sizes"):
        print("Hot paths: bytes, 64-byte lines, entry offset in its line\n")
        sizes(args.build)
        print()
    if args.earlier and args.only in (None, "earlier"):
        earlier = dict((copy, library_file(args.earlier, folder)) for copy, folder in COPIES)
        pairs = [("baseline", "baseline"), ("x86-64-v3", "x86-64-v3"),
                 ("x86-64-v4", "x86-64-v3")]
        for mine, theirs in pairs:
            ours = library_file(args.build, dict(COPIES)[mine])
            if not os.path.exists(ours) or not os.path.exists(earlier[theirs]):
                continue
            a = (f"earlier-{theirs}", earlier[theirs])
            b = (mine, ours)
            print(f"== {mine} against the earlier {theirs}, both slot orders")
            bench(args.build, [a, b], args)
            bench(args.build, [b, a], args)
    if args.only in (None, "offsets"):
        for copy, folder in COPIES:
            shipped = library_file(args.build, folder)
            if not os.path.exists(shipped):
                continue
            libraries = [(f"{copy}@0", shipped)]
            for offset in (16, 32, 48):
                moved = os.path.join(args.build, "bench", "moved", f"{copy}@{offset}",
                                     "libewmix.so.1")
                if os.path.exists(moved):
                    libraries.append((f"{copy}@{offset}", moved))
            print(f"== {copy} moved by 0, 16, 32 and 48 bytes")
            bench(args.build, libraries, args)
    return 0


if __name__ == "__main__":
    sys.exit(main())
