"""The Excel module's Declares against the C header, and planted faults.

Reads each `Declare` of ewmix.bas (joining VBA's " _" line continuations)
and each routine of include/ewmix.h, and checks that the module declares
every routine and nothing else of the DLL: PtrSafe, Lib "ewmix.dll", an
Alias of the exported name, and per argument the name, the order, ByRef or
ByVal and the VBA type 64-bit VBA needs for the C type:

    const double *, double *   ByRef ... As Double
    const int64_t *            ByRef ... As LongLong
    void *                     ByVal ... As LongPtr   (NULL: 0)

The Declares of 32-bit VBA's entries, Lib "ewmix_vba32.dll", are checked
the same way against the prototypes of ewmix_vba32.c: each a Function As
Double, every argument ByVal, int32_t as Long and double as Double.

It also checks that the module's worksheet functions are those the Calc
extension names in a saved .xlsx (its CompatibilityNames), so that such a
workbook finds them in Excel. Then it plants a fault of each kind into a
copy of the module and requires that the check fails on it.

    python3 check_declares.py HEADER MODULE CALC_ADDINS_XCU VBA32_SOURCE
"""

import re
import sys

VBA32_TYPES = {"double": ("ByVal", "Double"), "int32_t": ("ByVal", "Long")}
VBA_TYPES = {"const double *": ("ByRef", "Double"), "double *": ("ByRef", "Double"),
             "const int64_t *": ("ByRef", "LongLong"), "void *": ("ByVal", "LongPtr")}


def header_routines(text):
    """{name: [(c type, argument name)]} of the exported routines."""
    routines = {}
    for name, arguments in re.findall(r"EWMIX_API\s+void\s+EWMIX_CALL\s+(\w+)\s*\(([^)]*)\)", text):
        parsed = []
        for argument in arguments.split(","):
            found = re.fullmatch(r"\s*((?:const\s+)?\w+)\s*\*\s*(\w+)\s*", argument)
            if not found:
                raise SystemExit("cannot read the argument %r of %s in the header" % (argument, name))
            parsed.append((found.group(1) + " *", found.group(2)))
        routines[name] = parsed
    return routines


def shim_entries(text):
    """{name: [(c type, argument name)]} of ewmix_vba32.c's entries."""
    entries = {}
    for name, arguments in re.findall(r"^VBA_ENTRY (\w+)\(([^)]*)\);", text, re.MULTILINE):
        entries[name] = [tuple(a.split()) for a in arguments.split(",")]
    return entries


def module_declares(text):
    """[(the declare's text, its fields)] of every Declare of the module."""
    joined = re.sub(r" _\r?\n\s*", " ", text)
    declares = []
    for line in joined.splitlines():
        if not re.match(r"\s*(Private |Public )?Declare ", line):
            continue
        found = re.fullmatch(
            r"\s*(?:Private |Public )?Declare (PtrSafe )?(Sub|Function) (\w+) Lib \"([^\"]+)\""
            r"(?: Alias \"([^\"]+)\")? \((.*)\)(?: As (\w+))?\s*", line)
        if not found:
            declares.append((line.strip(), None))
            continue
        ptrsafe, kind, name, lib, alias, arguments, returns = found.groups()
        parsed = []
        for argument in filter(None, (a.strip() for a in arguments.split(","))):
            piece = re.fullmatch(r"(ByRef |ByVal )?(\w+) As (\w+)", argument)
            parsed.append(piece.groups() if piece else (None, argument, None))
        declares.append((line.strip(), {"ptrsafe": bool(ptrsafe), "kind": kind, "name": name,
                                        "lib": lib, "alias": alias or name,
                                        "arguments": parsed, "returns": returns}))
    return declares


def shim_problems(d, entries, seen):
    name = d["alias"]
    if name not in entries:
        return ["%s: no such entry in ewmix_vba32.c" % name]
    seen.add(name)
    found = []
    if d["name"] != name:
        found.append("%s: declared as %s" % (name, d["name"]))
    if d["kind"] != "Function" or d["returns"] != "Double":
        found.append("%s: not a Function As Double" % name)
    want = entries[name]
    if len(d["arguments"]) != len(want):
        return found + ["%s: %d arguments, ewmix_vba32.c has %d" % (name, len(d["arguments"]),
                                                                   len(want))]
    for k, ((passing, argument, vba_type), (c_type, c_name)) in enumerate(zip(d["arguments"], want)):
        want_passing, want_type = VBA32_TYPES[c_type]
        if argument.lower() != c_name.lower():
            found.append("%s argument %d: %s, ewmix_vba32.c's is %s" % (name, k + 1, argument,
                                                                        c_name))
        if (passing or "ByRef ").strip() != want_passing or vba_type != want_type:
            found.append("%s argument %d (%s): %s%s, not %s %s for %s" % (
                name, k + 1, c_name, passing or "", vba_type, want_passing, want_type, c_type))
    return found


def problems(header, module, xcu, shim):
    routines = header_routines(header)
    entries = shim_entries(shim)
    found = []
    seen = set()
    seen_entries = set()
    for line, d in module_declares(module):
        if d is None:
            found.append("a Declare that cannot be read: " + line)
            continue
        if d["lib"] == "ewmix_vba32.dll":
            found.extend(shim_problems(d, entries, seen_entries))
            continue
        if d["lib"] != "ewmix.dll":
            continue  # kernel32's LoadLibraryW
        name = d["alias"]
        if name not in routines:
            found.append("%s: no such routine in the header" % name)
            continue
        seen.add(name)
        if d["name"] != name:
            found.append("%s: declared as %s" % (name, d["name"]))
        if not d["ptrsafe"]:
            found.append("%s: not PtrSafe (64-bit VBA refuses the module)" % name)
        if d["kind"] != "Sub" or d["returns"]:
            found.append("%s: a Function; the routine returns nothing" % name)
        want = routines[name]
        if len(d["arguments"]) != len(want):
            found.append("%s: %d arguments, the header has %d" % (name, len(d["arguments"]),
                                                                 len(want)))
            continue
        for k, ((passing, argument, vba_type), (c_type, c_name)) in enumerate(
                zip(d["arguments"], want)):
            want_passing, want_type = VBA_TYPES[c_type]
            if argument != c_name:
                found.append("%s argument %d: %s, the header's is %s" % (name, k + 1, argument,
                                                                        c_name))
            if (passing or "ByRef ").strip() != want_passing or vba_type != want_type:
                found.append("%s argument %d (%s): %s%s, not %s %s for %s" % (
                    name, k + 1, c_name, passing or "", vba_type, want_passing, want_type, c_type))
    for name in sorted(set(routines) - seen):
        found.append("%s: not declared" % name)
    for name in sorted(set(entries) - seen_entries):
        found.append("%s: not declared for 32-bit VBA" % name)
    public = set(re.findall(r"^Public Function (\w+)\(", module, re.MULTILINE))
    compatible = set(re.findall(r'"CompatibilityName"><value[^>]*>(\w+)<', xcu))
    if public != compatible:
        found.append("the worksheet functions %s are not the Calc extension's .xlsx names %s"
                     % (sorted(public), sorted(compatible)))
    return found


# Faults that must fail: (what, pattern, replacement), each applied once.
PLANTED = [
    ("a Long for a 64-bit count", r"ByRef nc As LongLong", "ByRef nc As Long"),
    ("a vector by value", r"ByRef xval As Double", "ByVal xval As Double"),
    ("a Double result by value", r"ByRef yval As Double", "ByVal yval As Double"),
    ("spare by reference", r"ByVal spare As LongPtr", "ByRef spare As LongPtr"),
    ("two arguments swapped", r"ByRef ncy As LongLong, _\n(\s*)ByRef ixpos As LongLong",
     r"ByRef ixpos As LongLong, _\n\1ByRef ncy As LongLong"),
    ("no PtrSafe", r"Declare PtrSafe Sub SU55IF_PULVISC", "Declare Sub SU55IF_PULVISC"),
    ("a wrong alias", r'Alias "SU55IF_PULENTH"', 'Alias "SU55IF_PULENTHALPY"'),
    ("a routine missing", r"Private Declare PtrSafe Sub SU55IF_PULDMASS", "' Private Declare PtrSafe Sub SU55IF_PULDMASS"),
    ("an argument dropped", r", ByVal spare As LongPtr\)", ")"),
    ("a 32-bit Long by reference", r"\(ByVal component As Long\)", "(ByRef component As Long)"),
    ("a 32-bit Long for a Double", r"ByVal x1 As Double, ByVal x2 As Double\) As Double",
     "ByVal x1 As Long, ByVal x2 As Double) As Double"),
    ("a 32-bit entry as a Sub", r"Private Declare Function EwmixVbaViscosity",
     "Private Declare Sub EwmixVbaViscosity"),
    ("a worksheet function renamed", r"Public Function EwmixViscosity\(", "Public Function EwmixVisc("),
]


def main():
    header, module, xcu, shim = (open(p, encoding="utf-8").read() for p in sys.argv[1:5])
    failures = 0
    found = problems(header, module, xcu, shim)
    for problem in found:
        print("FAIL: ewmix.bas: " + problem)
    failures += bool(found)
    before = set(found)
    for lib in ("ewmix.dll", "ewmix_vba32.dll"):
        declared = [d["alias"] for _, d in module_declares(module) if d and d["lib"] == lib]
        print("ewmix.bas declares from %s: %s" % (lib, ", ".join(declared)))
    for what, pattern, replacement in PLANTED:
        planted, count = re.subn(pattern, replacement, module, count=1)
        if count != 1:
            print("FAIL: the planted fault '%s' matches nothing in ewmix.bas" % what)
            failures += 1
            continue
        caught = [p for p in problems(header, planted, xcu, shim) if p not in before]
        if caught:
            print("planted %s: caught (%s)" % (what, caught[0]))
        else:
            print("FAIL: planted %s: not caught" % what)
            failures += 1
    print("%d passed, %d failed" % (1 + len(PLANTED) - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
