#!/bin/sh
# Run inside a throwaway Debian root (wheel_in_debian_root.cmake), as root
# there, with no network:  sh use_wheel_in_root.sh <folder> <check> <golden>
# The wheel in <folder>/wheel into a fresh virtual environment that sees the
# release's numpy, then check_wheel.py; with a clone in <folder>/clone, the
# same after `pip install .` there, and `python3 -m build` there must make
# the sdist and a wheel, which is checked too.
set -eu
folder=$1 check=$2 golden=$3
cd "$folder"

step() { echo "== $*"; }

step "the wheel, with $(python3 --version)"
python3 -m venv --system-site-packages venv-wheel
venv-wheel/bin/python -m pip install --no-index --no-cache-dir wheel/*.whl
venv-wheel/bin/python "$check" "$golden"

if [ -d clone ]; then
  step "pip install . in a clone"
  python3 -m venv --system-site-packages venv-clone
  (cd clone && ../venv-clone/bin/python -m pip install --no-index --no-cache-dir \
      --no-build-isolation .)
  venv-clone/bin/python "$check" "$golden"

  step "python3 -m build in a clone: the sdist, and a wheel built from it"
  (cd clone && python3 -m build --no-isolation --outdir ../dist .)
  ls dist
  python3 -m venv --system-site-packages venv-build
  venv-build/bin/python -m pip install --no-index --no-cache-dir dist/ewmix-*.whl
  venv-build/bin/python "$check" "$golden"
  test -f dist/ewmix-*.tar.gz
fi
echo "== done"
