"""Ctrl-C during a long call: SIGINT reaches Python as KeyboardInterrupt
within 0.2 s (or a tenth of the call, on a machine so slow or so loaded
that the call takes over two seconds), at one thread and at several, for
compute, table and the bytes path, in a child interpreter that gets a real
SIGINT."""

from __future__ import annotations

import os
import signal
import subprocess
import sys
import time

import pytest

from conftest import BUILD

# The child times one whole call, with as many cases as make it last at
# least a second on this machine (doubled from 3 million, up to 24 million),
# so that however fast the machine the call is still under way long after
# the signal. Then it starts the same call and reports when the interrupt
# reached it, on the clock every process shares.
#
# The child takes Ctrl-C as an interpreter at a terminal does, whatever it
# inherited: a shell starts a command in the background with SIGINT
# ignored, and an interpreter that finds it ignored leaves it so, which
# would make every run from such a shell (a CI runner's, nohup ... &) fail
# with the call run to its end.
CHILD = r"""
import signal, sys, time
signal.signal(signal.SIGINT, signal.default_int_handler)
sys.path.insert(0, sys.argv[1])
import numpy as np, veldran
call, threads = sys.argv[2], int(sys.argv[3])
cases = 3_000_000
while True:
    t = np.linspace(40.0, 300.0, cases)
    run = {
        "compute": lambda: veldran.compute(t, 1000.0, 0.65, reference="dak", threads=threads),
        "table": lambda: veldran._core.table_figures(t, 1000.0, 0.65, threads, 0, 0, 0.0, "dak"),
        "table_bytes": lambda: veldran._core.table_bytes(t, 1000.0, 0.65, threads, 0, 0, 0.0, "dak", t, t, t, b""),
    }[call]
    start = time.monotonic()
    run()
    whole = time.monotonic() - start
    if whole >= 1.0 or cases >= 24_000_000:
        break
    cases *= 2
print(f"whole {whole:.3f}", flush=True)
print("started", flush=True)
try:
    run()
    print("finished", flush=True)
except KeyboardInterrupt:
    print(f"interrupted {time.monotonic():.6f}", flush=True)
"""


@pytest.mark.parametrize("call", ["compute", "table", "table_bytes"])
@pytest.mark.parametrize("threads", [1, 4])
def test_sigint_interrupts_a_long_call_within_a_fifth_of_a_second(call, threads):
    child = subprocess.Popen([sys.executable, "-c", CHILD, str(BUILD / "python"), call, str(threads)],
                             stdout=subprocess.PIPE, text=True)
    try:
        whole = float(child.stdout.readline().split()[1])
        assert child.stdout.readline() == "started\n"
        time.sleep(min(0.1, whole / 4))
        sent = time.monotonic()
        os.kill(child.pid, signal.SIGINT)
        answer = child.stdout.readline().split()
        child.wait(timeout=60)
    finally:
        child.kill()
    assert answer[0] == "interrupted", f"the call ran to its end ({whole:.2f} s) after SIGINT"
    delay = float(answer[1]) - sent
    # The cases between two looks at the signal take their share of the
    # call on any machine: where a loaded machine stretches the whole call,
    # the limit stretches with it, never below a fifth of a second.
    limit = max(0.2, whole / 10)
    assert delay < limit, f"SIGINT reached Python {delay:.3f} s after it was sent, in a call of {whole:.2f} s"
    # The test tells: the call would have gone on for much longer than the limit.
    assert whole - min(0.1, whole / 4) > 2 * limit, f"the call took only {whole:.2f} s"
