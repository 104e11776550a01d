#!/usr/bin/env python3
"""The lanes of 10^x perform the scalar fast path's operations: checked in
the object code of lane_operations.cpp, where one template is compiled for
the build's lanes and for one double.

Each floating-point arithmetic instruction of the two functions is put in
its class (an addition or subtraction, a multiplication, a division, a fused
multiply-add in any of its sign and operand-order forms: a - c is a + (-c),
and fma(-a, b, c) is the negated form, exactly) and the classes are counted.
The lanes' function must hold exactly the scalar one's count of each class,
every one of them packed over the full register of the lane kind (xmm for
two lanes, ymm for four, zmm for eight), and the scalar one only scalar
instructions; a build without a hardware fused multiply-add must have none.
So no lane does an operation the scalar code does not, none is fused or
regrouped by the compiler (contraction would change the classes' counts),
and no lane is left out of any.
"""
import argparse
import re
import subprocess
import sys

ARITHMETIC = re.compile(r"^v?(add|sub|mul|div|sqrt|min|max|fn?m(?:add|sub)(?:132|213|231)?)([ps])d$")
CLASS = {"add": "add/sub", "sub": "add/sub", "mul": "mul", "div": "div", "sqrt": "sqrt",
         "min": "min/max", "max": "min/max"}
REGISTER = {2: "xmm", 4: "ymm", 8: "zmm"}


def functions(objdump, obj):
    text = subprocess.run([objdump, "-d", "--no-show-raw-insn", obj], check=True,
                          capture_output=True, text=True).stdout
    found, name = {}, None
    for line in text.splitlines():
        head = re.match(r"^[0-9a-f]+ <([^>]+)>:$", line)
        if head:
            name = head.group(1)
            found[name] = []
        elif name and "\t" in line:
            # The mnemonic and its operands, whether objdump parts them by
            # spaces or by a tab.
            parts = line.split("\t", 1)
            if len(parts) == 2 and parts[1].strip():
                found[name].append(" ".join(parts[1].split()))
    return found


def classes(instructions):
    counts, forms = {}, []
    for ins in instructions:
        mnemonic = ins.split()[0]
        m = ARITHMETIC.match(mnemonic)
        if not m:
            continue
        kind = CLASS.get(m.group(1), "fused")
        counts[kind] = counts.get(kind, 0) + 1
        forms.append((m.group(2), ins))
    return counts, forms


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--objdump", required=True)
    p.add_argument("--object", required=True)
    p.add_argument("--lanes", type=int, required=True)
    p.add_argument("--fused", type=int, required=True)
    a = p.parse_args()
    found = functions(a.objdump, a.object)
    lanes, lane_forms = classes(found["ewmix_fast_path_in_lanes"])
    one, one_forms = classes(found["ewmix_fast_path_in_one"])
    print(f"{a.lanes} lanes: {sorted(lanes.items())}")
    print(f"one double: {sorted(one.items())}")
    failures = []
    if lanes != one:
        failures.append("the classes' counts differ")
    if not one.get("add/sub") or not one.get("mul"):
        failures.append("no arithmetic found: the functions were not read")
    if bool(lanes.get("fused")) != bool(a.fused):
        failures.append(f"fused operations {lanes.get('fused', 0)} in a build with fused={a.fused}")
    width = REGISTER[a.lanes]
    for packing, ins in lane_forms:
        wrong_width = width != "xmm" and f"%{width}" not in ins
        if packing != "p" or wrong_width:
            failures.append(f"not packed over the {width} register in the lanes: {ins}")
    for packing, ins in one_forms:
        if packing != "s":
            failures.append(f"packed in the scalar code: {ins}")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
