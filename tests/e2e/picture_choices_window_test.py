#!/usr/bin/python3
"""-picture with the window's choices (needs an X display): the picture drawn without a
display from -residues, -trans, -entryColours and -fit, and from a view file that key v
wrote, equals the window with the same boxes ticked and keys pressed, pixel for pixel.
A malformed view file ends -picture with one ERROR line.

Usage: picture_choices_window_test.py POCKETVIEW POCKETVIEW_WIDGET_REPORT DATA_DIR
"""

import os
import subprocess
import sys

from window_test import (Program, check, click, close_and_wait, drawing_drag, exit_status, key_in, read_report,
                         scratch_with, settled)

HIV = ["hiv.aln", "hiv_A.pdb", "hiv_B.pdb", "hiv_A_pocket.QELM", "hiv_B_pocket.QELM"]
CHOICES = ["-residues", "-trans", "-entryColours"]


def headless(pocketview, folder, *args):
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    return subprocess.run([pocketview, "-picture", *args], cwd=folder, env=env, capture_output=True, text=True,
                          timeout=120)


def pixels(folder, png):
    return subprocess.run(["convert", os.path.join(folder, png), "-depth", "8", "rgb:-"], capture_output=True,
                          check=True).stdout


def main():
    pocketview, report_build, data = sys.argv[1:4]
    folder = scratch_with(data, *HIV)
    report = os.path.join(folder, "widgets.tsv")
    program = Program(report_build, dict(os.environ, PV_WIDGET_REPORT=report), args=["-renderAlignment", "hiv.aln"],
                      cwd=folder)
    rects = [read_report(report, nth=i) for i in range(2)]
    check(all(label in rects[0] for label in ("save view", "entry colours")), "Global Controls hold the new controls")
    opening = settled(program.viewer)
    for entry in rects:
        click(entry, "residues")
        click(entry, "trans")
    click(rects[0], "entry colours")
    key_in(program.viewer, "f")
    chosen = settled(program.viewer)
    check(chosen.data != opening.data, "the choices change the window")
    run = headless(pocketview, folder, "hiv.aln", "chosen.png", *CHOICES, "-fit")
    check(run.returncode == 0, "-picture with the choices and -fit exits with status 0")
    check(pixels(folder, "chosen.png") == chosen.data, "and draws exactly what the window shows")

    # A view written by key v, after a turn and a move, draws the same picture again.
    drawing_drag(program.viewer, 1, 200, 300, 120, 50)
    drawing_drag(program.viewer, 3, 300, 300, 40, -30)
    key_in(program.viewer, "v")
    check(program.wait_line("View file [pocketview-1.view] written.\n"), "v says where it wrote the view")
    turned = settled(program.viewer)
    run = headless(pocketview, folder, "hiv.aln", "turned.png", "-view", "pocketview-1.view", *CHOICES)
    check(run.returncode == 0, "-picture -view exits with status 0")
    check(pixels(folder, "turned.png") == turned.data, "and draws exactly the window the view was saved from")
    text = open(os.path.join(folder, "pocketview-1.view")).read().splitlines()
    check(len(text) == 3 and text[0] == "pocketview view" and text[1].startswith("translation ")
          and len(text[2].split()) == 17, "the view file is three lines: a title, the translation and the rotation")
    click(rects[0], "save view")
    check(program.wait_line("View file [pocketview-2.view] written.\n"), "the \"save view\" button writes the next one")
    close_and_wait(program)

    with open(os.path.join(folder, "bad.view"), "w") as out:
        out.write("pocketview view\ntranslation 1 2\nrotation 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n")
    run = headless(pocketview, folder, "hiv.aln", "bad.png", "-view", "bad.view")
    check(run.returncode == 1 and run.stdout == "ERROR: Malformed view file [bad.view], line 2: "
          "\"translation\" takes 3 numbers! Exiting!\n", "a malformed view file: one ERROR line, status 1")
    check(not os.path.exists(os.path.join(folder, "bad.png")), "and no picture")
    run = headless(pocketview, folder, "hiv.aln", "bad.png", "-view")
    check(run.returncode == 1 and run.stdout.startswith("ERROR: -view takes a view file.\nUsage:"),
          "-view without its file is refused with the usage text")
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
