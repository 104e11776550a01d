"""The manylinux policy of the Linux wheel: which policy its ELF files
satisfy, and whether a built wheel keeps the one its tag claims.

A manylinux policy names the oldest glibc a wheel runs on: every symbol
version its ELF files need from glibc must be that old or older, and the
libraries they need must be ones every such system has. This wheel claims
less than the policy allows: its libraries need libc and libm and nothing
else, never the C++ runtime (libstdc++, libgcc_s), which would then be
loaded into the host's process beside the host's own. Read with Debian's
python3-pyelftools.

  manylinux.py tag FILE...     the wheel's platform tag for these ELF files:
                               the oldest policy they all satisfy, with its
                               older alias where it has one
  manylinux.py check WHEEL     every ELF file in the wheel against every
                               manylinux policy its tag names
Either fails (status 1) naming each file and what it needs beyond the
policy.
"""

import io
import re
import sys
import zipfile

from elftools.elf.dynamic import DynamicSection
from elftools.elf.elffile import ELFFile
from elftools.elf.gnuversions import GNUVerNeedSection

# (glibc version, the older alias of its tag), oldest first: the policies of
# PEP 513, 571, 599 and 600 that pip knows.
POLICIES = [((2, 5), "manylinux1"), ((2, 12), "manylinux2010"), ((2, 17), "manylinux2014"),
            ((2, 24), None), ((2, 27), None), ((2, 28), None), ((2, 31), None),
            ((2, 34), None), ((2, 35), None)]
# What the wheel's ELF files may need, narrower than every policy's list.
ALLOWED_LIBRARIES = {"libc.so.6", "libm.so.6"}
# The machines the policies name, as the tags spell them.
MACHINES = {"EM_X86_64": "x86_64", "EM_386": "i686", "EM_AARCH64": "aarch64",
            "EM_PPC64": "ppc64le", "EM_S390": "s390x", "EM_RISCV": "riscv64"}

_GLIBC = re.compile(r"GLIBC_([0-9]+)\.([0-9]+)(?:\.([0-9]+))?$")


class Facts:
    """What one ELF file needs: `libraries` (DT_NEEDED), `versions` as
    {library: {version name}} from its version needs, and its `machine` in
    a tag's spelling."""

    def __init__(self, stream):
        elf = ELFFile(stream)
        self.machine = MACHINES.get(elf["e_machine"], elf["e_machine"])
        self.libraries = []
        self.versions = {}
        for section in elf.iter_sections():
            if isinstance(section, DynamicSection):
                self.libraries += [t.needed for t in section.iter_tags() if t.entry.d_tag == "DT_NEEDED"]
            elif isinstance(section, GNUVerNeedSection):
                for need, auxiliaries in section.iter_versions():
                    names = self.versions.setdefault(need.name, set())
                    names.update(a.name for a in auxiliaries)


def problems(name, facts, glibc):
    """What the file `name` needs beyond the policy of `glibc` (a version
    tuple), each as a line of text."""
    found = []
    for library in facts.libraries:
        if library not in ALLOWED_LIBRARIES:
            found.append("%s needs %s, which the wheel must not (only %s)"
                         % (name, library, ", ".join(sorted(ALLOWED_LIBRARIES))))
    for library, names in sorted(facts.versions.items()):
        for version in sorted(names):
            match = _GLIBC.match(version)
            if match is None:
                found.append("%s needs %s from %s, which is no glibc version"
                             % (name, version, library))
            elif (int(match.group(1)), int(match.group(2))) > glibc:
                found.append("%s needs %s from %s, newer than glibc %d.%d"
                             % (name, version, library, glibc[0], glibc[1]))
    return found


def platform_tags(glibc, alias, machine):
    tag = "manylinux_%d_%d_%s" % (glibc[0], glibc[1], machine)
    return tag if alias is None else "%s.%s_%s" % (tag, alias, machine)


def choose_tag(files):
    """The oldest policy every file satisfies: (tag, []) or (None, the
    problems under the newest policy)."""
    facts = {}
    for path in files:
        with open(path, "rb") as stream:
            facts[path] = Facts(stream)
    machines = {f.machine for f in facts.values()}
    if len(machines) != 1:
        return None, ["the files are for different machines: %s" % sorted(machines)]
    (machine,) = machines
    for glibc, alias in POLICIES:
        if not any(problems(path, f, glibc) for path, f in facts.items()):
            return platform_tags(glibc, alias, machine), []
    newest = POLICIES[-1][0]
    return None, [p for path, f in facts.items() for p in problems(path, f, newest)]


def check_wheel(path):
    """The problems of the wheel at `path` under the policies its tag
    claims; [] when it keeps them."""
    found = []
    with zipfile.ZipFile(path) as wheel:
        names = wheel.namelist()
        wheel_files = [n for n in names if n.endswith(".dist-info/WHEEL")]
        if len(wheel_files) != 1:
            return ["%s: no single .dist-info/WHEEL" % path]
        tags = [line.split(":", 1)[1].strip()
                for line in wheel.read(wheel_files[0]).decode("utf-8").splitlines()
                if line.startswith("Tag:")]
        policies = []
        for tag in tags:
            platform = tag.split("-")[2]
            match = re.match(r"manylinux_([0-9]+)_([0-9]+)_(\w+)$", platform)
            legacy = {a + "_" + m: (g, m) for g, a in POLICIES if a for m in MACHINES.values()}
            if match:
                policies.append(((int(match.group(1)), int(match.group(2))), match.group(3)))
            elif platform in legacy:
                policies.append(legacy[platform])
            else:
                found.append("%s: the tag %s names no manylinux policy" % (path, tag))
        elves = [n for n in names if wheel.read(n)[:4] == b"\x7fELF"]
        if not elves:
            found.append("%s: no ELF file in the wheel" % path)
        for name in elves:
            facts = Facts(io.BytesIO(wheel.read(name)))
            for glibc, machine in policies:
                if facts.machine != machine:
                    found.append("%s is for %s, the tag for %s" % (name, facts.machine, machine))
                found += problems(name, facts, glibc)
    return sorted(set(found))


def main(argv):
    if len(argv) >= 2 and argv[0] == "tag":
        tag, found = choose_tag(argv[1:])
        if tag is not None:
            print(tag)
            return 0
    elif len(argv) == 2 and argv[0] == "check":
        found = check_wheel(argv[1])
        if not found:
            print("%s keeps the manylinux policies of its tags" % argv[1])
            return 0
    else:
        print(__doc__, file=sys.stderr)
        return 2
    print("\n".join(found), file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
