#!/usr/bin/python3
"""Framing in the real program (needs an X display): a real site far from the origin
(GluA3, PDB 3O21, about (120, -15, -35)) is in view when the window opens and in
-picture, and the residues alone, with the surfaces hidden, fit with f, stay in view
while turning and come back with r.

Usage: framing_window_test.py POCKETVIEW POCKETVIEW_WIDGET_REPORT DATA_DIR
"""

import os
import subprocess
import sys

from window_test import (Program, check, click, close_and_wait, drawing_drag, exit_status, key_in, object_pixels,
                         read_report, scratch_with, settled, spread)

FAR_SITE = ["glua3_3o21.aln", "glua3_3o21_A.pdb.gz", "glua3_3o21_B.pdb.gz"]
NEAR_SITE = ["hiv.aln", "hiv_A.pdb", "hiv_B.pdb", "hiv_A_pocket.QELM", "hiv_B_pocket.QELM"]


def headless_picture(pocketview, folder, *args):
    """-picture without a display: its pixels as 8-bit RGB."""
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    run = subprocess.run([pocketview, "-picture", *args], cwd=folder, env=env, capture_output=True, text=True,
                         timeout=120)
    check(run.returncode == 0, f"-picture {' '.join(args)} exits with status 0")
    png = next(a for a in args if a.endswith(".png"))
    return subprocess.run(["convert", os.path.join(folder, png), "-depth", "8", "rgb:-"], capture_output=True,
                          check=True).stdout


def centred(points, what, slack=60):
    """Lit pixels inside the window, about its centre."""
    if not points:
        check(False, f"{what}: something is drawn")
        return
    x0, y0, x1, y1 = spread(points)
    print(f"{what}: x {x0}..{x1}, y {y0}..{y1}, {len(points)} lit pixels", flush=True)
    check(len(points) > 300 and x0 > 2 and y0 > 2 and x1 < 597 and y1 < 597, f"{what}: in view, whole")
    check(abs((x0 + x1) / 2 - 300) < slack and abs((y0 + y1) / 2 - 300) < slack, f"{what}: about the centre")


def main():
    pocketview, report_build, data = sys.argv[1:4]
    folder = scratch_with(data, *FAR_SITE, *NEAR_SITE)
    # The far site's pocket surfaces are made here, as a user would make them.
    made = subprocess.run([pocketview, "-makeSurfaces", "glua3_3o21.aln"], cwd=folder, capture_output=True, text=True,
                          timeout=120)
    check(made.returncode == 0, "-makeSurfaces makes the far site's surfaces")

    # The far site opens fitted, in the window and in -picture alike.
    report = os.path.join(folder, "widgets.tsv")
    program = Program(report_build, dict(os.environ, PV_WIDGET_REPORT=report),
                      args=["-renderAlignment", "glua3_3o21.aln"], cwd=folder)
    rects = [read_report(report, nth=i) for i in range(2)]
    opening = settled(program.viewer)
    check(headless_picture(pocketview, folder, "glua3_3o21.aln", "far.png") == opening.data,
          "-picture of the far site draws the window's opening view")
    check(headless_picture(pocketview, folder, "-fit", "glua3_3o21.aln", "far_fit.png") == opening.data,
          "-fit changes nothing where the opening view was fitted already")
    near = headless_picture(pocketview, folder, "hiv.aln", "near.png")
    near_fit = headless_picture(pocketview, folder, "hiv.aln", "near_fit.png", "-fit")
    check(near != near_fit, "-fit fits a scene that the opening view shows unfitted")

    click(rects[0], "draw Axes")
    centred(object_pixels(settled(program.viewer)), "far site at opening")

    # The residues alone: surfaces hidden, both entries' residues shown.
    for entry in rects:
        click(entry, "draw ")
        click(entry, "residues")
    key_in(program.viewer, "f")
    fitted = object_pixels(settled(program.viewer))
    centred(fitted, "residues alone after f")
    x0, y0, x1, y1 = spread(fitted) if fitted else (0, 0, 0, 0)
    check(max(x1 - x0, y1 - y0) > 300, "f makes the residues fill much of the window")

    drawing_drag(program.viewer, 1, 200, 300, 150, 0)
    centred(object_pixels(settled(program.viewer)), "residues alone after a left drag", slack=80)
    drawing_drag(program.viewer, 1, 300, 200, 0, 200)
    centred(object_pixels(settled(program.viewer)), "residues alone after a second drag", slack=80)

    key_in(program.viewer, "r")
    centred(object_pixels(settled(program.viewer)), "residues alone after r, which fits as the opening view shows nothing")
    close_and_wait(program)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
