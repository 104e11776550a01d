"""Renders the built manual pages as man(1) shows them, failing on any
warning, and checks that they describe what the program and the header
offer: every option ewmix-props --help lists, every routine ewmix.h
declares.

Usage: check_man_pages.py MAN_DIR HEADER [EWMIX_PROPS]
"""

import os
import re
import subprocess
import sys


def render(page, folder):
    """The page as text, as `man` formats it for a UTF-8 terminal; any
    message from man, groff or the preprocessors is a failure."""
    environment = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8", MAN_KEEP_FORMATTING="")
    result = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", page],
                            cwd=folder, capture_output=True, env=environment)
    text = result.stdout.decode("utf-8")
    if result.returncode != 0 or result.stderr:
        raise SystemExit("%s: man exited with %d:\n%s" % (page, result.returncode,
                                                          result.stderr.decode("utf-8", "replace")))
    if not text.strip():
        raise SystemExit("%s renders as nothing" % page)
    # Bold and underline are overstrikes ("x\bx", "_\bx") on a terminal.
    return re.sub(".\b", "", text)


def main():
    man_dir, header = sys.argv[1], sys.argv[2]
    props = sys.argv[3] if len(sys.argv) > 3 else None
    failures = []
    pages = sorted(os.path.join(section, name)
                   for section in os.listdir(man_dir) if section.startswith("man")
                   for name in os.listdir(os.path.join(man_dir, section)))
    texts = {page: render(page, man_dir) for page in pages}
    print("rendered without warnings: " + ", ".join(pages))
    version = os.environ.get("EWMIX_VERSION")
    for page in ("man3/ewmix.3", "man1/ewmix-props.1"):
        lines = texts.get(page, "").strip().splitlines()
        if version and page in texts and "ewmix " + version not in lines[-1]:
            failures.append("%s: the footer does not carry the version %s: %r"
                            % (page, version, lines[-1]))

    with open(header, encoding="utf-8") as f:
        routines = sorted(set(re.findall(r"EWMIX_API void (\w+)\(", f.read())))
    library_page = texts[os.path.join("man3", "ewmix.3")]
    for routine in routines:
        if routine not in library_page:
            failures.append("ewmix(3) does not describe " + routine)
        # `man ROUTINE` shows the library page.
        if texts.get(os.path.join("man3", routine + ".3")) != library_page:
            failures.append("man3/%s.3 is not ewmix(3)" % routine)

    if props is not None:
        usage = subprocess.run([props, "--help"], capture_output=True, text=True,
                               check=True).stdout
        options = sorted(set(re.findall(r"(?<![\w-])(--[A-Za-z][\w-]*)", usage)))
        program_page = texts[os.path.join("man1", "ewmix-props.1")]
        for option in options:
            if option not in program_page:
                failures.append("ewmix-props(1) does not describe " + option)

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
