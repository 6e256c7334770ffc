#!/usr/bin/env python3
"""Runs a short scripted session of veldran on a pseudo-terminal of 80x25,
under /usr/bin/time -v, and prints the peak resident set size in KiB.

It answers whatever the program is waiting for, judged from the text at
the end of the screen output: a key for a key wait, the next answer for a
question, so it also steps through any opening screens.

Usage: pty_session.py VELDRAN [TIME_REPORT]
"""
import fcntl
import os
import pty
import re
import select
import struct
import sys
import termios
import time

CASES = [("100", "1000", "0.65"), ("40", "500", "0.7"), ("250", "6000", "0.6")]
CASE_COUNT = len(CASES)
ESCAPES = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]")
TIMEOUT_SECONDS = 20


def reply_for(tail, answers):
    """What to type for the wait that the output tail shows, or None."""
    if tail.endswith(b"key ") or tail.endswith(b"continue "):
        return b" "
    if tail.endswith(b"deg F   "):
        answers[:] = list(CASES.pop(0)) if CASES else ["0"]
        return answers.pop(0).encode() + b"\r"
    if tail.endswith(b"psia       ") or tail.endswith(b"gas       "):
        return answers.pop(0).encode() + b"\r"
    return None


def drive(master):
    output = b""
    answered_at = 0
    answers = []
    deadline = time.monotonic() + TIMEOUT_SECONDS
    while time.monotonic() < deadline:
        ready, _, _ = select.select([master], [], [], 0.05)
        if ready:
            try:
                chunk = os.read(master, 65536)
            except OSError:  # EIO: the program has ended and closed the terminal
                return output
            if not chunk:
                return output
            output += chunk
            continue
        # Quiet for a moment: if a prompt stands at the end, the program waits.
        tail = ESCAPES.sub(b"", output[answered_at:])
        reply = reply_for(tail, answers)
        if reply is not None:
            os.write(master, reply)
            answered_at = len(output)
    raise SystemExit("pty_session: the session did not finish in time")


def main():
    veldran = sys.argv[1]
    report = sys.argv[2] if len(sys.argv) > 2 else "pty_session.time"
    pid, master = pty.fork()
    if pid == 0:
        os.execv("/usr/bin/time", ["/usr/bin/time", "-v", "-o", report, veldran])
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    output = drive(master)
    _, status = os.waitpid(pid, 0)
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
        raise SystemExit(f"pty_session: veldran ended with status {status}")
    if b"0.864296" not in output or output.count(b"Reduced pressure") != CASE_COUNT:
        raise SystemExit("pty_session: the session's reports did not all appear")
    with open(report) as text:
        match = re.search(r"Maximum resident set size \(kbytes\): (\d+)", text.read())
    print(match.group(1))


if __name__ == "__main__":
    main()
