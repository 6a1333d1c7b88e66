#!/usr/bin/env python3
"""Prints the failed tests of the last ctest run in a build folder when every
one of them failed only because LeakSanitizer's own tracer crashed at a
process's exit ("LeakSanitizer has encountered a fatal error", a known,
intermittent fault of the sanitizer runtime; a real leak reads "detected
memory leaks" instead). Prints nothing when some failure is of another kind,
so that failure stands."""
import os
import sys

CRASH = "LeakSanitizer has encountered a fatal error"


def main():
    temp = os.path.join(sys.argv[1], "Testing", "Temporary")
    try:
        failed = [line.split(":", 1)[1].strip() for line in open(os.path.join(temp, "LastTestsFailed.log"))
                  if ":" in line]
        log = open(os.path.join(temp, "LastTest.log"), errors="replace").read()
    except OSError:
        return
    outputs = {}
    for section in log.split("Testing: ")[1:]:
        name = section.split("\n", 1)[0].strip()
        outputs[name] = section.split("<end of output>", 1)[0]
    if failed and all(CRASH in outputs.get(name, "") and "detected memory leaks" not in outputs.get(name, "")
                      for name in failed):
        print("\n".join(failed))


if __name__ == "__main__":
    main()
