#!/usr/bin/python3
"""Drives the real windows of pocketview as a user does (needs an X display).

Usage: pocketview_window_test.py POCKETVIEW POCKETVIEW_WIDGET_REPORT

The report build tells where the controls are; both programs are then clicked,
dragged and closed with real X events (xdotool, and WM_DELETE_WINDOW through
python3-xlib), and the drawing window's pixels are read with `import`.
"""

import os
import sys
import tempfile
import time

from window_test import (Program, check, click, close, close_and_wait, drag, exit_status, geometry, read_report,
                         wait_picture)


def red(p):
    return p[0] > 150 and p[1] < 80 and p[2] < 80


def white(p):
    return min(p) == 255


def black(p):
    return max(p) == 0


def axis_on_row(picture, y0, y1):
    return picture.count(red, 330, y0, 590, y1)


def idle_cpu(program):
    time.sleep(1.0)  # let the last frames settle
    before = program.cpu_ticks()
    time.sleep(2.0)
    used = (program.cpu_ticks() - before) / os.sysconf("SC_CLK_TCK") / 2.0
    print(f"idle CPU: {100 * used:.1f}% of a core", flush=True)
    return used


def report_build_session(path):
    report = os.path.join(tempfile.mkdtemp(), "widgets.tsv")
    program = Program(path, dict(os.environ, PV_WIDGET_REPORT=report))
    rects = read_report(report)
    for label in ("Global Controls", "XY Control", "Z Control", "Rotation", "background", "draw Axes", "centering"):
        check(label in rects, f"report names {label!r}")

    _, x0, y0, x1, y1 = rects["Controls"]
    check((x0, y0) == (807, 200), "Controls window at 807, 200")
    check(geometry(program.controls) == (807, 200, x1 - x0, y1 - y0), "Controls window sized to its content")
    check(geometry(program.viewer) == (200, 250, 600, 600), "drawing window 600 x 600 at 200, 250")

    start = wait_picture(program.viewer, lambda p: axis_on_row(p, 295, 306) > 400)
    check(axis_on_row(start, 295, 306) > 400, "empty scene: red x axis right of the centre")
    check(start.count(lambda p: p[1] > 150 and p[0] < 80, 295, 20, 306, 280) > 400, "green y axis above the centre")
    check(all(black(start.at(x, y)) for x, y in ((5, 5), (590, 590), (100, 500))), "black background")

    click(rects, "background")
    check(program.wait_line("Change background to white\n"), "background prints its message")
    pic = wait_picture(program.viewer, lambda p: white(p.at(5, 5)))
    check(all(white(pic.at(x, y)) for x, y in ((5, 5), (590, 590), (100, 500))), "background turns white")

    click(rects, "draw Axes")
    pic = wait_picture(program.viewer, lambda p: p.count(red, 0, 0, 600, 600) == 0)
    check(pic.count(red, 0, 0, 600, 600) == 0, "draw Axes hides the axes")
    click(rects, "draw Axes")
    click(rects, "background")
    check(program.wait_line("Change background to black\n"), "second press prints the black message")
    pic = wait_picture(program.viewer, lambda p: black(p.at(5, 5)) and axis_on_row(p, 295, 306) > 400)
    check(black(pic.at(5, 5)) and axis_on_row(pic, 295, 306) > 400, "black again with the axes")

    # Up by 30 pixels at speed 0.1: 3 units, about 17 pixels at the scene's distance.
    drag(rects, "XY Control", 0, -30)
    pic = wait_picture(program.viewer, lambda p: axis_on_row(p, 295, 306) == 0)
    check(axis_on_row(pic, 295, 306) == 0 and axis_on_row(pic, 276, 290) > 400, "XY drag moves the picture up")

    drag(rects, "Rotation", 30, 30)
    pic = wait_picture(program.viewer, lambda p: axis_on_row(p, 276, 290) < 100)
    check(axis_on_row(pic, 276, 290) < 100 and pic.count(red, 0, 0, 600, 600) > 100,
          "Rotation drag turns the x axis off its row")

    check(idle_cpu(program) < 0.05, "idle with both windows open: under 5% of a core")
    close_and_wait(program)
    return rects


def shipped_program_session(path, rects):
    program = Program(path)
    pic = wait_picture(program.viewer, lambda p: axis_on_row(p, 295, 306) > 400)
    check(axis_on_row(pic, 295, 306) > 400, "pocketview: axes on black")
    click(rects, "background")
    check(program.wait_line("Change background to white\n"), "pocketview: background prints its message")
    pic = wait_picture(program.viewer, lambda p: white(p.at(5, 5)))
    check(white(pic.at(5, 5)), "pocketview: background turns white")
    check(idle_cpu(program) < 0.05, "pocketview idle: under 5% of a core")
    close(program.controls)
    check(program.wait_exit() == 0, "closing the Controls window ends the process with status 0")


def main():
    pocketview, report_build = sys.argv[1:3]
    rects = report_build_session(report_build)
    shipped_program_session(pocketview, rects)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
