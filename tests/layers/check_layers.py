#!/usr/bin/env python3
"""Checks that the code's dependencies run one way: every #include of the C
and C++ sources and every import of the Python package goes down the layer
order below or stays within its own part, and no file reaches itself again
through them. Run from anywhere: check_layers.py <source tree>.

A new folder of sources, or a new module of the package, is placed in the
tables here first; until then it is reported, so that its place is decided
rather than taken."""

import ast
import os
import re
import sys

# The parts of the C and C++ code, each a folder (the longest that holds a
# file decides), and the parts each may include beside its own.
#
# The library is layered: its entry points (boundary, arrays) over the
# calculations (properties) over the data set and the numerics (data, math).
LIBRARY_PARTS = {
    "include": (),
    "src/data": (),
    "src/math": (),
    "src/properties": ("src/data", "src/math"),
    "src/boundary": ("src/properties", "src/data", "src/math", "include"),
    "src/arrays": ("src/boundary", "src/properties", "src/data", "src/math", "include"),
}
# Each folder hosts/<name> is a host: it takes the public header and the
# internal C interfaces written for hosts (src/.../ewmix_*.h), and what is
# named for it here.
HOST_EXTRAS = {
    # The module's array loop calls the array kernels directly (the
    # calculations in the lanes of its SIMD registers), without the
    # argument list of the routines in between.
    "hosts/js": ("src/arrays", "src/properties", "src/data", "src/math"),
}
HOST_INTERFACE = re.compile(r"^src/(.+/)?ewmix_[^/]*\.h$")
# Above everything: the tests (tests/, and each host's hosts/<name>/tests),
# the benchmarks, the fuzzer and the generators may include any part;
# nothing of the library or a host includes them.
ABOVE_ALL = ("tests", "bench", "fuzz", "tools")
C_FOLDERS = ("include", "src", "hosts", "tests", "bench", "fuzz", "tools")
C_SUFFIXES = (".c", ".cc", ".cpp", ".h", ".hpp", ".inc")
# Where a quoted include is looked for after the including file's folder:
# the include paths the build gives.
INCLUDE_PATHS = ("src", "include", "tests", "src/boundary")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]', re.M)

# The Python package's modules by layer, lowest first; a module imports
# modules of its own layer or of lower ones. "__init__" is the package
# itself.
PYTHON_PACKAGE = "hosts/python/ewmix"
PYTHON_LAYERS = (
    ("_routines", "_rules", "_units", "_warnings", "_types"),  # the facts and the types
    ("_values", "_loader", "_points", "_raw", "_arrays"),
    ("_properties", "_dask"),
    ("_library",),
    ("__init__", "plot"),
    ("__main__",),
)


def c_part(path):
    """The part `path` belongs to, or None."""
    words = path.split("/")
    if words[0] == "hosts" and len(words) > 2:
        return "/".join(words[:3]) if words[2] == "tests" and len(words) > 3 else "/".join(words[:2])
    best = None
    for part in tuple(LIBRARY_PARTS) + ABOVE_ALL:
        if path.startswith(part + "/") and (best is None or len(part) > len(best)):
            best = part
    return best


def above_all(part):
    return part in ABOVE_ALL or part.startswith("hosts/") and part.endswith("/tests")


def may_include(part, other, path):
    """Whether a file of `part` may include `path`, of part `other`."""
    if above_all(part):
        return True
    if part.startswith("hosts/"):
        return other == "include" or bool(HOST_INTERFACE.match(path)) \
            or other in HOST_EXTRAS.get(part, ())
    return other in LIBRARY_PARTS.get(part, ())


def c_files(top):
    for folder in C_FOLDERS:
        for root, dirs, files in os.walk(os.path.join(top, folder)):
            dirs[:] = sorted(d for d in dirs if not d.startswith("build"))
            for name in sorted(files):
                if name.endswith(C_SUFFIXES):
                    yield os.path.relpath(os.path.join(root, name), top).replace(os.sep, "/")


def c_edges(top, files):
    """(file, included file) for every include that names a file of the
    tree; includes of the system and of generated files are not edges."""
    known = set(files)
    for path in files:
        with open(os.path.join(top, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        here = os.path.dirname(path)
        for name in INCLUDE.findall(text):
            for folder in (here,) + INCLUDE_PATHS:
                candidate = os.path.normpath(os.path.join(folder, name)).replace(os.sep, "/")
                if candidate in known:
                    yield path, candidate
                    break


def python_edges(top):
    """(module, imported module) within the package, module names without
    the package: relative imports, and absolute ones of the package."""
    package = os.path.basename(PYTHON_PACKAGE)
    folder = os.path.join(top, PYTHON_PACKAGE)
    modules = {n[:-3] for n in os.listdir(folder) if n.endswith(".py")}
    modules |= {n.split(".")[0] for n in os.listdir(folder) if n.endswith((".c", ".so"))}
    for name in sorted(n for n in os.listdir(folder) if n.endswith(".py")):
        module = name[:-3]
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            tree = ast.parse(f.read(), name)
        for node in ast.walk(tree):
            if isinstance(node, ast.ImportFrom):
                base = node.module or ""
                if node.level == 0 and not (base == package or base.startswith(package + ".")):
                    continue
                if node.level == 0:
                    base = base[len(package) + 1:]
                if base:
                    yield module, base.split(".")[0]
                else:
                    # from . import a, b: modules, or names of the package itself.
                    for alias in node.names:
                        yield module, alias.name if alias.name in modules else "__init__"
            elif isinstance(node, ast.Import):
                for alias in node.names:
                    if alias.name == package or alias.name.startswith(package + "."):
                        rest = alias.name[len(package) + 1:]
                        yield module, rest.split(".")[0] if rest else "__init__"


def circles(edges):
    """Every circle of the graph, each once, as a list of nodes."""
    graph = {}
    for a, b in edges:
        graph.setdefault(a, set()).add(b)
    found, state, stack = [], {}, []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                found.append(stack[stack.index(nxt):] + [nxt])
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = "done"

    for node in sorted(graph):
        if node not in state:
            visit(node)
    return found


def c_faults(top):
    files = list(c_files(top))
    faults = []
    for path in files:
        if c_part(path) is None:
            faults.append("%s: in no part of the include order (add its folder)" % path)
    edges = list(c_edges(top, files))
    for a, b in edges:
        pa, pb = c_part(a), c_part(b)
        if None in (pa, pb) or pa == pb:
            continue
        if not may_include(pa, pb, b):
            faults.append("%s includes %s: %s may not include %s" % (a, b, pa, pb))
    for circle in circles(edges):
        faults.append("includes in a circle: " + " -> ".join(circle))
    return faults, len(files), len(edges)


def python_faults(top):
    layer_of = {m: i for i, layer in enumerate(PYTHON_LAYERS) for m in layer}
    folder = os.path.join(top, PYTHON_PACKAGE)
    faults = []
    for name in sorted(os.listdir(folder)):
        if name.endswith(".py") and name[:-3] not in layer_of:
            faults.append("%s/%s: in no layer of the package (add it)" % (PYTHON_PACKAGE, name))
    edges = list(python_edges(top))
    for a, b in edges:
        if a in layer_of and b in layer_of and layer_of[b] > layer_of[a]:
            faults.append("%s imports %s, of a layer above its own" % (a, b))
    for circle in circles(edges):
        faults.append("imports in a circle: " + " -> ".join(circle))
    return faults, len(edges)


def main(argv):
    if len(argv) != 2:
        print("usage: check_layers.py <source tree>", file=sys.stderr)
        return 2
    top = argv[1]
    c, files, includes = c_faults(top)
    py, imports = python_faults(top)
    for fault in c + py:
        print(fault)
    print("%d files, %d includes within the tree, %d imports within the Python package: %s"
          % (files, includes, imports, "%d faults" % len(c + py) if c + py else "one way, no circle"))
    return 1 if c + py else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
