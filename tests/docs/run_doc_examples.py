"""Runs a page's examples exactly as the page writes them: the README's, and
each host language's page under docs/hosts.

Each example is a fenced block after a marker comment:
  <!-- example: NAME -->    the block is a file to save under NAME, which
                            the text above the marker gives as `NAME`;
  <!-- example: run -->     the block is shell commands, run from the top of
                            the source tree (sh -e: the first failing
                            command fails the example);
  <!-- example: output -->  the block is what the run before it prints.

The commands run in a scratch folder that stands in for the source tree:
every top-level entry of the tree is linked into it, and build/default is
this build. The environment is a newcomer's: no EWMIX_LIBRARY, PYTHONPATH
or LD_LIBRARY_PATH, so a program that does not say where its library is
does not start. A command that writes anything to stderr fails too.

Usage: run_doc_examples.py PAGE SOURCE_DIR BUILD_DIR [LANGUAGE...]

Each LANGUAGE (a fence's info string: c, python, r, ...) must have a marked
file on the page. Every run's time is printed, so a page's cost shows in the
test's log.
"""

import difflib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

MARKED_BLOCK = re.compile(r"<!-- example: (\S+) -->[ \t]*\n\s*```([^\n]*)\n(.*?)^```", re.M | re.S)


def scratch_tree(source_dir, build_dir):
    work = tempfile.mkdtemp(prefix="ewmix-examples-")
    for entry in os.listdir(source_dir):
        if entry not in ("build", ".git"):
            os.symlink(os.path.join(source_dir, entry), os.path.join(work, entry))
    os.mkdir(os.path.join(work, "build"))
    os.symlink(os.path.abspath(build_dir), os.path.join(work, "build", "default"))
    return work


def newcomer_environment():
    environment = {k: v for k, v in os.environ.items()
                   if k not in ("EWMIX_LIBRARY", "PYTHONPATH", "LD_LIBRARY_PATH")}
    # Nothing is written into the linked source tree (hosts/python/ewmix/__pycache__).
    environment["PYTHONDONTWRITEBYTECODE"] = "1"
    return environment


def check_programs_load_this_build(work, build_dir, environment):
    """Every program the examples built takes libewmix from this build, or
    from an install the examples made in the scratch folder; never from a
    copy installed on the machine, which would hide a program that cannot
    find its library by itself."""
    failures = 0
    checked = []
    allowed = (os.path.realpath(build_dir) + os.sep, os.path.realpath(work) + os.sep)
    for folder, _, names in os.walk(work):  # linked folders are not followed
        for name in sorted(names):
            path = os.path.join(folder, name)
            if os.path.islink(path) or not os.access(path, os.X_OK):
                continue
            with open(path, "rb") as f:
                if f.read(4) != b"\x7fELF":
                    continue
            listing = subprocess.run(["ldd", path], env=environment, capture_output=True,
                                     text=True).stdout
            for line in listing.splitlines():
                if "libewmix" in line:
                    program = os.path.relpath(path, work)
                    checked.append(program)
                    loaded = line.split("=>")[-1].split("(")[0].strip()
                    if not os.path.realpath(loaded).startswith(allowed):
                        failures += 1
                        print("%s loads %s, not the library of this build" % (program, loaded))
    print("programs that load this build's library: " + (", ".join(sorted(checked)) or "none"))
    return failures


def main():
    page, source_dir, build_dir = sys.argv[1:4]
    required_languages = set(sys.argv[4:])
    with open(page, encoding="utf-8") as f:
        text = f.read()
    blocks = []
    previous_end = 0
    for match in MARKED_BLOCK.finditer(text):
        kind = match.group(1)
        # The marker is invisible on the rendered page: the reader learns the
        # file's name from the text above it, which must give that name.
        if kind not in ("run", "output") and \
                "`%s`" % kind not in text[previous_end:match.start()]:
            print("the text above the example %s does not name it" % kind)
            return 1
        blocks.append(match.groups())
        previous_end = match.end()
    languages = {info.strip() for kind, info, _ in blocks if kind not in ("run", "output")}
    missing = required_languages - languages
    if missing or not any(kind == "run" for kind, _, _ in blocks):
        print("%s has no marked example for: %s" % (page, ", ".join(sorted(missing) or ["a run"])))
        return 1

    work = scratch_tree(source_dir, build_dir)
    environment = newcomer_environment()
    failures = 0
    last_run = None
    try:
        for kind, _, text in blocks:
            if kind == "run":
                print("$ " + text.rstrip().replace("\n", "\n$ "))
                start = time.monotonic()
                result = subprocess.run(["sh", "-e", "-c", text], cwd=work, env=environment,
                                        capture_output=True, text=True)
                print("(%.2f s)" % (time.monotonic() - start))
                last_run = result
                if result.returncode != 0 or result.stderr:
                    failures += 1
                    print("FAILED (exit %d):\n%s%s" % (result.returncode, result.stdout,
                                                        result.stderr))
            elif kind == "output":
                if last_run is None:
                    failures += 1
                    print("an output block with no run before it:\n" + text)
                    continue
                if last_run.stdout != text:
                    failures += 1
                    print("the output differs from the page's:")
                    sys.stdout.writelines(difflib.unified_diff(
                        text.splitlines(True), last_run.stdout.splitlines(True),
                        os.path.basename(page), "printed"))
                last_run = None
            else:
                os.makedirs(os.path.dirname(os.path.join(work, kind)), exist_ok=True)
                with open(os.path.join(work, kind), "w", encoding="utf-8") as f:
                    f.write(text)
                print("saved " + kind)
        failures += check_programs_load_this_build(work, build_dir, environment)
    finally:
        shutil.rmtree(work)
    print("%d blocks, %d failures" % (len(blocks), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
