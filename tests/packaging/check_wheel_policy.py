"""The wheel's manylinux policy check, and that it catches what it must.

    python3 check_wheel_policy.py <manylinux.py> <wheel or its folder> <C compiler> <work folder>

The built wheel must keep the policies its tag names. Then a shared object
is planted into copies of it: one that needs the C++ runtime (linked with
-lstdc++), one that needs a glibc 2.34 symbol (dlsym, as glibc 2.34 and
later version it); the check must fail on each and name what is wrong.
"""

import os
import runpy
import shutil
import subprocess
import sys
import types
import zipfile

checker_path, wheel, compiler, work = sys.argv[1:5]
if os.path.isdir(wheel):
    (wheel,) = [os.path.join(wheel, n) for n in os.listdir(wheel) if n.endswith(".whl")]
manylinux = types.SimpleNamespace(**runpy.run_path(checker_path))

failures = []
found = manylinux.check_wheel(wheel)
if found:
    failures.append("the built wheel fails its own policy:\n  " + "\n  ".join(found))
else:
    print("%s keeps its policies" % os.path.basename(wheel))

shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
PLANTS = {
    # name: (C source, extra link flags, what the check must name)
    "needs_cxx_runtime": ("int planted(void) { return 1; }\n",
                          ["-Wl,--no-as-needed", "-lstdc++"], "libstdc++.so.6"),
    "needs_glibc_2_34": ("#include <dlfcn.h>\n"
                         "void *planted(void) { return dlsym(RTLD_DEFAULT, \"planted\"); }\n",
                         [], "GLIBC_2.34"),
}
for name, (source, flags, named) in PLANTS.items():
    c_file = os.path.join(work, name + ".c")
    with open(c_file, "w", encoding="ascii") as f:
        f.write(source)
    library = os.path.join(work, "lib%s.so" % name)
    subprocess.run([compiler, "-shared", "-fPIC", "-o", library, c_file] + flags, check=True)
    with open(library, "rb") as f:
        facts = manylinux.Facts(f)
    needs = set(facts.libraries) | {v for names in facts.versions.values() for v in names}
    if named not in needs:
        print("skipped the %s plant: this machine's toolchain does not make it need %s"
              % (name, named))
        continue
    planted = os.path.join(work, name + "-" + os.path.basename(wheel))
    shutil.copyfile(wheel, planted)
    with zipfile.ZipFile(planted, "a") as archive:
        archive.write(library, "ewmix/lib%s.so" % name)
    found = manylinux.check_wheel(planted)
    if not any(named in line for line in found):
        failures.append("a wheel holding lib%s.so passed the check (%s)" % (name, found))
    else:
        print("a wheel holding lib%s.so fails: %s" % (name, "; ".join(found)))
if failures:
    sys.exit("\n".join(failures))
