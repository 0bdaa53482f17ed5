#!/usr/bin/python3
"""Mouse and keys in the shipped program's drawing window, driven with real X events
(needs an X display), and its pictures: the window's own (key p) and the one drawn
off screen without a display (-picture), both compared pixel for pixel with a
screenshot of the window.

The scene is chain A's pocket of the bundled HIV-1 protease alignment, moved so that
at start its centre sits on the drawing window's right edge: half of it is outside.

Usage: drawing_window_input_window_test.py POCKETVIEW POCKETVIEW_WIDGET_REPORT DATA_DIR
"""

import math
import os
import subprocess
import sys
import tempfile
import time

from window_test import (Program, check, close, drawing_drag, exit_status, key_in, object_pixels, qelm_points, read_report,
                         settled, spread, xdo)


def red(p):
    return p[0] > 150 and p[1] < 80 and p[2] < 80


def white(p):
    return min(p) == 255


def shifted_pocket(data, folder):
    """Writes chain A's structure and pocket surface moved so that the pocket's centre
    lands on the right edge of the opening view, and an alignment naming them."""
    points = qelm_points(os.path.join(data, "hiv_A_pocket.QELM"))
    cx, cy, cz = (sum(p[axis] for p in points) / len(points) for axis in range(3))
    # The frame puts the scene's origin 200 units in front of the eye, 30 degrees high.
    edge = (200 - cz) * math.tan(math.radians(15))
    dx, dy = edge - cx, -cy

    with open(os.path.join(data, "hiv_A.pdb")) as f, open(os.path.join(folder, "offside.pdb"), "w") as out:
        for line in f:
            if line.startswith("ATOM"):
                x, y = float(line[30:38]) + dx, float(line[38:46]) + dy
                line = f"{line[:30]}{x:8.3f}{y:8.3f}{line[46:]}"
            out.write(line)
    lines = open(os.path.join(data, "hiv_A_pocket.QELM")).read().splitlines()
    start = next(i for i, line in enumerate(lines) if line.split()[:1] == ["GEOMETRY:"])
    count = int(lines[start].split()[1])
    for i in range(start + 1, start + 1 + count):
        x, y, *rest = lines[i].split()
        lines[i] = " ".join([f"{float(x) + dx:.6f}", f"{float(y) + dy:.6f}", *rest])
    with open(os.path.join(folder, "offside.QELM"), "w") as out:
        out.write("\n".join(lines) + "\n")
    with open(os.path.join(folder, "offside.aln"), "w") as out:
        out.write("POCKETPDB offside.pdb\nPOCKETQELM offside.QELM\n"
                  "POCKETAA {8,23,25,27,28,29,30,32,47,48,49,50,80,81,82,84}\n")


def pocket(picture):
    """Lit pixels of the pocket (every second pixel), the axes left out."""
    return object_pixels(picture)


def region(picture, rects, label):
    """The pixels of a control in a screenshot of the Controls window (the report
    gives screen positions)."""
    _, left, top, _, _ = rects["Controls"]
    _, x0, y0, x1, y1 = rects[label]
    return [picture.at(x - left, y - top) for y in range(y0, y1) for x in range(x0, x1)]


def differing(a, b):
    return sum(1 for i in range(0, len(a.data), 3) if a.data[i:i + 3] != b.data[i:i + 3])


def main():
    pocketview, report_build, data = sys.argv[1:4]

    # Where the controls are: the report build lays out the same Controls window.
    report = os.path.join(tempfile.mkdtemp(), "widgets.tsv")
    program = Program(report_build, dict(os.environ, PV_WIDGET_REPORT=report))
    rects = read_report(report)
    close(program.viewer)
    program.wait_exit()
    check(all(label in rects for label in ("Rotation", "fit", "picture")), "Global Controls hold fit and picture")

    folder = tempfile.mkdtemp()
    shifted_pocket(data, folder)
    program = Program(pocketview, args=["-renderAlignment", "offside.aln"], cwd=folder)
    opening = settled(program.viewer)

    # -picture without a display draws exactly the opening view.
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    run = subprocess.run([pocketview, "-picture", "offside.aln", "opening.png"], cwd=folder, env=env,
                         capture_output=True, text=True, timeout=120)
    check(run.returncode == 0, "-picture without a display exits with status 0")
    check(run.stdout.endswith("Picture file [opening.png] written (600 x 600 pixels).\n"), "-picture says what it wrote")
    drawn = subprocess.run(["convert", os.path.join(folder, "opening.png"), "-depth", "8", "rgb:-"],
                           capture_output=True, check=True).stdout
    check(drawn == opening.data, "-picture draws the same pixels as the window shows")

    # Without the axes every lit pixel is the pocket's.
    key_in(program.viewer, "a")
    start = settled(program.viewer)
    check(start.count(red, 300, 295, 500, 306) == 0, "a hides the axes")
    x0, y0, x1, y1 = spread(pocket(start))
    check(x1 >= 596 and x0 > 150, f"at start the pocket runs off the right edge (x {x0}..{x1})")

    key_in(program.viewer, "f")
    fitted = settled(program.viewer)
    points = pocket(fitted)
    x0, y0, x1, y1 = spread(points)
    print(f"fitted pocket: x {x0}..{x1}, y {y0}..{y1}", flush=True)
    check(x0 > 4 and y0 > 4 and x1 < 595 and y1 < 595, "f brings the whole pocket into the window")
    check(max(x1 - x0, y1 - y0) > 300, "and fills much of it")
    check(abs((x0 + x1) / 2 - 300) < 40 and abs((y0 + y1) / 2 - 300) < 40, "about its centre")

    ball_before = region(settled(program.controls), rects, "Rotation")
    drawing_drag(program.viewer, 1, 200, 300, 150, 0)
    turned = settled(program.viewer)
    ball_after = region(settled(program.controls), rects, "Rotation")
    check(differing(turned, fitted) > 5000, "a left drag turns the picture")
    check(ball_after != ball_before, "and the Rotation ball turns with it")
    x0, y0, x1, y1 = spread(pocket(turned))
    check(x0 > 4 and x1 < 595 and abs((x0 + x1) / 2 - 300) < 60, "the pocket turns about its centre and stays in view")

    width_before = x1 - x0
    xdo("mousemove", "--window", program.viewer, 300, 300)
    for _ in range(3):
        xdo("click", 5)  # the wheel away from the scene
        time.sleep(0.1)
    x0, y0, x1, y1 = spread(pocket(settled(program.viewer)))
    print(f"pocket width {width_before} before, {x1 - x0} after three wheel steps away", flush=True)
    check(0.5 * width_before < x1 - x0 < 0.8 * width_before, "the wheel zooms out by steps")

    before_move = settled(program.viewer)
    drawing_drag(program.viewer, 3, 300, 300, 60, 40)
    x0b, y0b, x1b, y1b = spread(pocket(before_move))
    x0, y0, x1, y1 = spread(pocket(settled(program.viewer)))
    check(abs(x0 - x0b - 60) <= 3 and abs(y0 - y0b - 40) <= 3, "a right drag moves the pocket with the pointer")

    shown = settled(program.viewer)
    key_in(program.viewer, "p")
    check(program.wait_line("Picture file [pocketview-1.png] written (600 x 600 pixels).\n"), "p says what it wrote")
    written = subprocess.run(["convert", os.path.join(folder, "pocketview-1.png"), "-depth", "8", "rgb:-"],
                             capture_output=True, check=True).stdout
    check(written == shown.data, "p writes exactly the pixels of the window")

    key_in(program.viewer, "Escape")
    key_in(program.viewer, "a")
    key_in(program.viewer, "r")
    check(settled(program.viewer).data == opening.data,
          "a shows the axes again and r goes back to the opening view; Escape does nothing")
    key_in(program.viewer, "b")
    check(program.wait_line("Change background to white\n"), "b switches the background")
    check(white(settled(program.viewer).at(5, 5)), "to white")
    check(program.proc.poll() is None, "the program is still running")
    close(program.viewer)
    check(program.wait_exit() == 0, "closing the drawing window ends it with status 0")

    probe_editor_session(pocketview, data)
    return exit_status()


def probe_editor_session(pocketview, data):
    """The same gestures in the probe editor, around the pocket surface."""
    folder = tempfile.mkdtemp()
    os.symlink(os.path.join(data, "hiv_A_pocket.QELM"), os.path.join(folder, "pocket.QELM"))
    program = Program(pocketview, args=["-addVolumeProbes", "pocket.QELM"], cwd=folder)
    settled(program.viewer)
    key_in(program.viewer, "a")
    key_in(program.viewer, "f")
    fitted = settled(program.viewer)
    x0, y0, x1, y1 = spread(pocket(fitted))
    print(f"editor: fitted surface x {x0}..{x1}, y {y0}..{y1}", flush=True)
    check(x0 > 4 and y0 > 4 and x1 < 595 and y1 < 595 and max(x1 - x0, y1 - y0) > 300,
          "editor: f frames the whole surface, large")

    controls_before = settled(program.controls)
    drawing_drag(program.viewer, 1, 300, 200, 0, 150)
    turned = settled(program.viewer)
    check(differing(turned, fitted) > 5000, "editor: a left drag turns the picture")
    check(settled(program.controls).data != controls_before.data, "editor: and the Controls window shows the turn")

    drawing_drag(program.viewer, 1, 300, 300, 50, 0, keys=["shift"])
    x0b, _, _, _ = spread(pocket(turned))
    moved = settled(program.viewer)
    check(abs(spread(pocket(moved))[0] - x0b - 50) <= 3, "editor: Shift + left drag moves the surface with the pointer")

    key_in(program.viewer, "p")
    check(program.wait_line("Picture file [pocketview-1.png] written (600 x 600 pixels).\n"), "editor: p writes a picture")
    written = subprocess.run(["convert", os.path.join(folder, "pocketview-1.png"), "-depth", "8", "rgb:-"],
                             capture_output=True, check=True).stdout
    check(written == moved.data, "editor: with exactly the pixels of the window")
    close(program.viewer)
    check(program.wait_exit() == 0, "editor: closing the drawing window ends it with status 0")


if __name__ == "__main__":
    sys.exit(main())
