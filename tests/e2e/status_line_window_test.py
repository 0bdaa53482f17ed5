#!/usr/bin/python3
"""Messages in the Controls window (needs an X display): the status line at its bottom
shows each message the program prints, errors in red, while standard output stays
as it was; a name longer than its box is refused with the limit, and the box is empty
for the next name.

Usage: status_line_window_test.py POCKETVIEW_WIDGET_REPORT DATA_DIR
"""

import os
import sys
import tempfile
import time

from window_test import (Picture, Program, check, click, close_and_wait, exit_status, read_report, scratch_with,
                         type_into)


def red(p):
    return p[0] > 200 and p[1] < 110 and p[2] < 110


def light(p):
    return min(p) > 150


def status(program, report):
    """The status line's pixels once the report and the window have settled."""
    time.sleep(0.5)
    rects = read_report(report)
    _, left, top, _, _ = rects["Controls"]
    _, x0, y0, x1, y1 = rects["status line"]
    picture = Picture(program.controls)
    pixels = [picture.at(x - left, y - top) for y in range(y0, y1) for x in range(x0, x1)]
    return rects, pixels, y1 - y0


def main():
    report_build, data = sys.argv[1:3]
    folder = scratch_with(data, "hiv_A.pdb")
    report = os.path.join(tempfile.mkdtemp(), "widgets.tsv")
    program = Program(report_build, env=dict(os.environ, PV_WIDGET_REPORT=report), cwd=folder)
    rects, before, one_line = status(program, report)
    check(all(rects["status line"][2] >= rects[label][4] for label in ("Global Controls", "Add a new Protein:")),
          "the status line sits below the panels")

    click(rects, "background")
    check(program.wait_line("Change background to white\n"), "the message is printed as before")
    rects, shown, _ = status(program, report)
    check(shown != before and sum(map(light, shown)) > 20 and not any(map(red, shown)),
          "and shown in the status line, not red")

    # Each message replaces the last one; an error of two lines shows both, in red.
    type_into(rects, "new protein", "x.txt")
    check(program.wait_line("ERROR: filename has more than one period in it! No file added.\n"),
          "a wrong extension is printed as before")
    rects, error, height = status(program, report)
    check(sum(map(red, error)) > 20 and height > 1.5 * one_line, "both lines of the error show in red")

    long_name = "../" + "n" * 50 + ".pdb"
    type_into(rects, "new protein", long_name)
    check(program.wait_line('ERROR: The text typed into "new protein" is 57 characters long; the box takes at most '
                            "49. Nothing was done.\n"), "a name longer than the box is refused with the limit")
    rects, refused, _ = status(program, report)
    check(sum(map(red, refused)) > 20 and refused != error, "the refusal shows in red")

    # The box was emptied: the next name stands alone.
    type_into(rects, "new protein", "hiv_A.pdb")
    check(program.wait_line("File [hiv_A.pdb] found and displayed!\n"), "the next name is taken as typed")
    rects, found, _ = status(program, report)
    check(sum(map(light, found)) > 20 and not any(map(red, found)), "and its message is shown, not red")
    close_and_wait(program)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
