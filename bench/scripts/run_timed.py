# Runs main() of the program named on the command line and prints the best
# wall-clock time of a few runs in seconds (start-up not counted).
import importlib.util
import sys
import time

spec = importlib.util.spec_from_file_location("program", sys.argv[1])
program = importlib.util.module_from_spec(spec)
spec.loader.exec_module(program)
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
best = None
for _ in range(runs):
    start = time.perf_counter()
    program.main()
    elapsed = time.perf_counter() - start
    best = elapsed if best is None else min(best, elapsed)
print(best)
