#!/usr/bin/python3
"""The shipped program starts every mode on the bundled examples (needs an X display):
both windows come up, the start-up messages are printed, the drawing shows the scene,
and one close of the drawing window ends the program with status 0.

Usage: shipped_start_window_test.py POCKETVIEW EXAMPLES_DIR
"""

import sys

from window_test import Program, check, close, exit_status, object_pixels, wait_picture


def imported(qelm, rmsd, i):
    return f"New QELM [{qelm}    RMSD: {rmsd}] file imported from Alignment File! (numQelms: {i})\n"


# (mode, command line, messages in order, lit pixels expected in the drawing)
MODES = [
    ("the empty viewer", [], [], 400),
    ("-renderAlignment hiv.aln", ["-renderAlignment", "hiv.aln"],
     [imported("hiv_A_pocket.QELM", "0.000000", 0), imported("hiv_B_pocket.QELM", "0.206539", 1)], 5000),
    ("-renderAlignment lacHP_1lcd_models.aln", ["-renderAlignment", "lacHP_1lcd_models.aln"],
     [imported("lacHP_1lcd_model1_site.QELM", "0.000000", 0), imported("lacHP_1lcd_model2_site.QELM", "0.467403", 1),
      imported("lacHP_1lcd_model3_site.QELM", "0.568521", 2)], 5000),
    ("-addVolumeProbes hiv_A_pocket.QELM", ["-addVolumeProbes", "hiv_A_pocket.QELM"],
     ["Parsing Surface Geometry File: [hiv_A_pocket.QELM]\n"], 5000),
]


def main():
    pocketview, examples = sys.argv[1:3]
    for mode, args, messages, lit in MODES:
        program = Program(pocketview, args=args, cwd=examples)
        for message in messages:
            check(program.wait_line(message, timeout=20.0), f"{mode}: prints {message.strip()!r}")
        picture = wait_picture(program.viewer, lambda p: len(object_pixels(p)) * 4 > lit, timeout=20.0)
        count = 4 * len(object_pixels(picture))
        print(f"{mode}: about {count} lit pixels", flush=True)
        check(count > lit, f"{mode}: the drawing shows the scene (over {lit} lit pixels)")
        close(program.viewer)
        check(program.wait_exit() == 0, f"{mode}: one close of the drawing window ends it with status 0")
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
