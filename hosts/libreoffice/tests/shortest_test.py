"""The extension's numbers in its warnings, written as ewmix-props writes
them: for each value of a table of awkward ones (both notations at their
crossover, whole numbers beyond 2^53, subnormals, signed zeros, the range's
ends), rules.shortest() against the T_K column ewmix-props prints for it.
Runs without LibreOffice:

    python3 shortest_test.py PYTHONPATH_DIR EWMIX_PROPS
"""

import csv
import io
import subprocess
import sys

sys.path.insert(0, sys.argv[1])
from ewmix_sheet import rules  # noqa: E402

VALUES = ["298.15", "300", "1e-05", "0.0001", "0.001", "123456", "1234567", "1e+15", "1e15",
          "123456789012345678", "1234567890123456", "9007199254740993", "1e16", "1e21",
          "1e22", "1.7976931348623157e308", "5e-324", "2.2250738585072014e-308", "0.1",
          "0.30000000000000004", "-0", "0", "-1.5", "283.15", "353.15", "1e100", "1e-100",
          "12345678901234567890", "0.000123", "-273.15", "4.9406564584124654e-324"]

done = subprocess.run([sys.argv[2], "--T", ",".join(VALUES), "--x1", "0.5", "--csv",
                       "--properties", "density"], capture_output=True, text=True, check=True)
failures = 0
for text, row in zip(VALUES, csv.DictReader(io.StringIO(done.stdout))):
    mine = rules.shortest(float(text))
    if mine != row["T_K"]:
        failures += 1
        print("FAIL: %s: the extension writes %s, ewmix-props %s" % (text, mine, row["T_K"]))
print("%d passed, %d failed" % (len(VALUES) - failures, failures))
sys.exit(1 if failures else 0)
