#!/usr/bin/python3
"""One close ends the program, even right after a click and a key in either window.

Usage: close_after_input_window_test.py POCKETVIEW DATA_DIR

Each round starts the viewer and the probe editor, clicks and types into the drawing
window or into Controls, then at once sends WM_DELETE_WINDOW to the drawing window or
to Controls, and expects the process to end with status 0.
"""

import os
import sys
import time

from window_test import Program, check, close, exit_status, xdo

ROUNDS = 5
DRAWING_POINT, CONTROLS_POINT = (400, 500), (900, 300)


def session(path, args, input_point, target):
    program = Program(path, args=args)
    time.sleep(0.5)  # both windows drawn
    xdo("mousemove", *input_point)
    xdo("click", "1")
    xdo("key", "a", "Return")
    close(program.viewer if target == "drawing" else program.controls)
    return program.wait_exit(timeout=5.0)


def main():
    pocketview, data = sys.argv[1:3]
    modes = {"viewer": [], "probe editor": ["-addVolumeProbes", os.path.join(data, "hiv_A_pocket.QELM")]}
    cases = [(mode, where, target) for mode in modes for where in ("drawing", "Controls")
             for target in ("drawing", "Controls")]
    for mode, where, target in cases:
        point = DRAWING_POINT if where == "drawing" else CONTROLS_POINT
        statuses = [session(pocketview, modes[mode], point, target) for _ in range(ROUNDS)]
        check(statuses == [0] * ROUNDS,
              f"{mode}: input in the {where} window, then one close of the {target} window ends it with "
              f"status 0, {ROUNDS} times of {ROUNDS} (got {statuses})")
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
