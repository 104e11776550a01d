#!/usr/bin/env python3
"""The object code of built libraries, function by function, for comparing
two builds of the same sources: whether a change to the source (a file split,
a rename, a new layer of inline functions) leaves the shipped instructions as
they were.

    object_code.py record OUT.json BINARY...   one record per binary
    object_code.py compare BEFORE.json AFTER.json

An object file (.o, .obj) is the finest comparison: its references are
relocations against symbols, so a function compares equal wherever the
code beside it moved, while a linked library's instructions hold the
distances to its data. A record holds, for each function, its instruction count and a digest of its
instructions with the addresses taken out (a branch keeps its target as
symbol+offset, so a function that only moved compares equal), and a digest
of the whole code section, which says whether the code is the same byte for
byte. Shared libraries and DLLs of every target are read with llvm-objdump;
a WebAssembly module names none of its functions, so its functions are
compared as a set of digests; an LLVM bitcode object (a WebAssembly build's
archive members, compiled for link-time optimisation) is compared as its IR,
function by function.

compare prints one line per binary and exits with 1 when any function
differs.
"""
import hashlib
import json
import re
import subprocess
import sys
import tempfile
from pathlib import Path

FUNCTION = re.compile(r"^[0-9a-f]+ <(.*)>:$")
INSTRUCTION = re.compile(r"^\s*[0-9a-f]+:\s*(.*\S)\s*$")
RELOCATION = re.compile(r"^\s*[0-9a-f]+:\s+((?:R_|IMAGE_REL_)\S+\s+.*\S)\s*$")
ADDRESS_BEFORE_SYMBOL = re.compile(r"0x[0-9a-f]+ <")
WASM_NUMBERING = re.compile(r"(^call)\s+\d+|\s*# (?:\d+: (?:down|up) to )?label\d+:?$")
DEFINE = re.compile(r"^define .*@([^(\s]+)\(")


def digest(lines):
    return hashlib.sha256("\n".join(lines).encode()).hexdigest()[:16]


def disassembly(path):
    out = subprocess.run(["llvm-objdump", "-dr", "--no-show-raw-insn", str(path)],
                         check=True, capture_output=True, text=True).stdout
    functions, name = {}, None
    for line in out.splitlines():
        m = FUNCTION.match(line)
        if m and m.group(1).startswith((".L", "$")):
            continue  # a local label or ARM's mapping symbol, inside a function
        if m:
            name = m.group(1) or f"#{len(functions)}"
            functions[name] = []
            continue
        m = RELOCATION.match(line)
        if m and name is not None and functions[name]:
            # An object file's references: the relocation goes with its
            # instruction, whose own field holds a placeholder.
            functions[name][-1] += " [" + re.sub(r"\s+", " ", m.group(1)) + "]"
            continue
        m = INSTRUCTION.match(line)
        if m and name is not None:
            instruction = ADDRESS_BEFORE_SYMBOL.sub("<", m.group(1))
            # WebAssembly numbers its labels and functions across the module.
            instruction = WASM_NUMBERING.sub(r"\1", instruction).rstrip()
            functions[name].append(instruction)
    return functions


def code_section_digest(path):
    with tempfile.TemporaryDirectory() as tmp:
        out = Path(tmp) / "code"  # nothing for an object file's many sections
        for section in (".text", "CODE"):
            r = subprocess.run(["llvm-objcopy", "-O", "binary", f"--only-section={section}",
                                str(path), str(out)], capture_output=True)
            if r.returncode == 0 and out.exists() and out.stat().st_size:
                return hashlib.sha256(out.read_bytes()).hexdigest()[:16]
    return None


def bitcode_functions(path):
    ir = subprocess.run(["llvm-dis", "-o", "-", str(path)], check=True, capture_output=True,
                        text=True).stdout
    functions, name = {}, None
    for line in ir.splitlines():
        m = DEFINE.match(line)
        if m:
            name = m.group(1)
            # Attribute group numbers depend on the order of the file.
            functions[name] = [re.sub(r"#\d+", "#", line)]
        elif name is not None:
            # Metadata (alias scopes, type-based alias tags) says nothing of
            # the operations.
            functions[name].append(re.sub(r"!\d+", "!", re.sub(r", ![\w.]+ !\d+|#\d+", "", line)))
            if line == "}":
                name = None
    return functions


def record_of(path):
    data = Path(path).read_bytes()[:4]
    if data == b"BC\xc0\xde":
        kind, functions, section = "bitcode", bitcode_functions(path), None
    else:
        kind = "wasm" if data == b"\0asm" else "native"
        functions, section = disassembly(path), code_section_digest(path)
    return {
        "kind": kind,
        "code_section": section,
        "functions": {n: {"instructions": len(body), "digest": digest(body)}
                      for n, body in functions.items()},
    }


def record(out, binaries):
    Path(out).write_text(json.dumps({b: record_of(b) for b in binaries}, indent=1) + "\n")


def compare(before_path, after_path):
    before = json.loads(Path(before_path).read_text())
    after = json.loads(Path(after_path).read_text())
    failed = False
    for binary, b in before.items():
        a = after.get(binary)
        if a is None:
            print(f"{binary}: missing after")
            failed = True
            continue
        count = sum(f["instructions"] for f in b["functions"].values())
        count_after = sum(f["instructions"] for f in a["functions"].values())
        if b["kind"] == "wasm":
            # Unnamed: the functions of one that the other has too, by digest.
            left = [(f["digest"], f["instructions"]) for f in b["functions"].values()]
            right = [(f["digest"], f["instructions"]) for f in a["functions"].values()]
            kept = [f for f in left if f in right]
            differing = [f"{len(left) - len(kept)} of {len(left)} functions "
                         f"({sum(n for _, n in left) - sum(n for _, n in kept)} instructions) "
                         f"not found after"] if len(kept) != len(left) or len(left) != len(right) else []
        else:
            differing = sorted(n for n in set(b["functions"]) | set(a["functions"])
                               if b["functions"].get(n) != a["functions"].get(n))
        same_bytes = b["code_section"] is not None and b["code_section"] == a["code_section"]
        state = ("DIFFERENT" if differing else "same bytes" if same_bytes
                 else "same instructions")
        print(f"{binary}: {len(b['functions'])} functions, {count} -> {count_after} "
              f"instructions, {state}")
        for n in differing:
            fb, fa = b["functions"].get(n), a["functions"].get(n)
            if fb is None and fa is None:
                print(f"    {n}")
            else:
                print(f"    {n}: {fb and fb['instructions']} -> {fa and fa['instructions']}")
        failed |= bool(differing)
    return 1 if failed else 0


def main(argv):
    if len(argv) >= 3 and argv[1] == "record":
        record(argv[2], argv[3:])
        return 0
    if len(argv) == 4 and argv[1] == "compare":
        return compare(argv[2], argv[3])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
