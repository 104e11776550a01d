"""Every ELF file under the given folders (the build tree, with what it
installed and packaged) has a run path (DT_RUNPATH, DT_RPATH) whose
entries the loader reads as folders fixed by the file: absolute, or
relative to $ORIGIN. An empty entry, or one like "." or "lib", is taken
relative to the current folder, so that a program started elsewhere would
load whatever libstdc++.so.6 or libewmix.so.1 lies there.

    python3 check_run_paths.py FOLDER...

Reads the ELF headers itself (32 and 64 bits, either byte order), so it
needs no binutils and checks the cross targets' files too.
"""

import os
import struct
import sys

DT_NULL, DT_STRTAB, DT_RPATH, DT_RUNPATH = 0, 5, 15, 29
SHT_DYNAMIC = 6


def run_paths(data):
    """[(tag name, run path)] of an ELF image: from its dynamic section and
    the string table that section links to."""
    bits64 = data[4] == 2
    order = "<" if data[5] == 1 else ">"
    if bits64:
        shoff, = struct.unpack_from(order + "Q", data, 0x28)
        shentsize, shnum = struct.unpack_from(order + "HH", data, 0x3a)
        section = order + "IIQQQQIIQQ"
        entry, entry_size = order + "qQ", 16
    else:
        shoff, = struct.unpack_from(order + "I", data, 0x20)
        shentsize, shnum = struct.unpack_from(order + "HH", data, 0x2e)
        section = order + "IIIIIIIIII"
        entry, entry_size = order + "iI", 8
    sections = [struct.unpack_from(section, data, shoff + i * shentsize) for i in range(shnum)]
    found = []
    for _name, kind, _flags, _addr, offset, size, link, _info, _align, _entsize in sections:
        if kind != SHT_DYNAMIC:
            continue
        strings = sections[link][4]
        for at in range(offset, offset + size, entry_size):
            tag, value = struct.unpack_from(entry, data, at)
            if tag == DT_NULL:
                break
            if tag in (DT_RPATH, DT_RUNPATH):
                end = data.index(b"\0", strings + value)
                found.append(("RUNPATH" if tag == DT_RUNPATH else "RPATH",
                              data[strings + value:end].decode("utf-8", "replace")))
    return found


def unsafe_entries(path):
    return [e for e in path.split(":") if not (e.startswith("/") or e == "$ORIGIN"
                                               or e.startswith("$ORIGIN/")
                                               or e.startswith("${ORIGIN}"))]


def main(folders):
    checked = 0
    failures = []
    for folder in folders:
        for root, dirs, files in os.walk(folder):
            dirs.sort()
            for name in sorted(files):
                file = os.path.join(root, name)
                if os.path.islink(file) or not os.path.isfile(file):
                    continue
                with open(file, "rb") as f:
                    if f.read(4) != b"\x7fELF":
                        continue
                    f.seek(0)
                    data = f.read()
                checked += 1
                try:
                    paths = run_paths(data)
                except (struct.error, IndexError, ValueError) as error:
                    failures.append("%s: cannot read its ELF headers (%s)" % (file, error))
                    continue
                for tag, path in paths:
                    bad = unsafe_entries(path)
                    if bad:
                        failures.append("%s: %s %r has entries relative to the current "
                                        "folder: %r" % (file, tag, path, bad))
    for failure in failures:
        print(failure)
    print("%d ELF files checked, %d with a run path relative to the current folder"
          % (checked, len(failures)))
    if checked == 0:
        print("no ELF file found under %s" % ", ".join(folders))
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
