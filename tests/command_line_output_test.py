#!/usr/bin/env python3
"""The program's own output to a full disk, a closed standard output and a pipe whose reader has
gone: every command that writes fails with status 1 and one line saying why, never status 0.
Usage: command_line_output_test.py PATH/TO/quelb PACK"""
import os
import subprocess
import sys

quelb, pack = sys.argv[1], sys.argv[2]
commands = [["--help"], ["--version"], ["--export-questions"], ["--check", pack]]


def full_disk():
    return open("/dev/full", "wb"), "No space left on device"


def closed():
    return None, "Bad file descriptor"


def broken_pipe():
    reader, writer = os.pipe()
    os.close(reader)  # gone before the first write
    return os.fdopen(writer, "wb"), "Broken pipe"


failures = []
for name, output in [("a full disk", full_disk), ("a closed output", closed),
                     ("a broken pipe", broken_pipe)]:
    for command in commands:
        stdout, reason = output()
        # close_fds and no stdout: the child starts with its standard output closed.
        run = subprocess.run([quelb] + command, stdout=stdout, stderr=subprocess.PIPE,
                             env=dict(os.environ, DISPLAY="", WAYLAND_DISPLAY=""),
                             pass_fds=(), timeout=60,
                             preexec_fn=(lambda: os.close(1)) if stdout is None else None)
        if stdout is not None:
            stdout.close()
        said = run.stderr.decode(errors="replace")
        expected = f"quelb: cannot write to standard output: {reason}\n"
        if run.returncode != 1 or said != expected:
            failures.append(f"{' '.join(command)} to {name}: status {run.returncode}, said {said!r}")
        else:
            print(f"ok: {' '.join(command)} to {name}: status 1, {said.strip()}")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
