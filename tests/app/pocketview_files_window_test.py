#!/usr/bin/python3
"""Adds files to the real viewer by typing their names, as a user does (needs an X display).

Usage: pocketview_files_window_test.py POCKETVIEW_WIDGET_REPORT DATA_DIR

The program runs in a scratch folder holding links to the data files, so the names
typed are short and the exported files land there.
"""

import os
import sys
import tempfile

from window_test import (Program, check, click, close_and_wait, exit_status, object_pixels, read_report,
                         scratch_with, type_into, wait_picture)


def olive(p):
    return p[0] > 40 and abs(p[0] - p[1]) < 25 and p[2] < p[0] // 2


def changed(a, b):
    """How many pixels differ between two pictures, every second row and column."""
    return sum(1 for y in range(0, 600, 2) for x in range(0, 600, 2) if a.at(x, y) != b.at(x, y))


def mean(points):
    return (sum(x for x, _ in points) / len(points), sum(y for _, y in points) / len(points))


class Session:
    def __init__(self, program, report):
        self.program, self.report = program, report

    def rects(self, nth=0):
        return read_report(self.report, nth=nth)

    def picture(self, condition):
        return wait_picture(self.program.viewer, condition)


def files_session(path, data):
    scratch = scratch_with(data, "hiv_A.pdb", "hiv_A_pocket.QELM")
    report = os.path.join(scratch, "widgets.tsv")
    program = Program(path, dict(os.environ, PV_WIDGET_REPORT=report), cwd=scratch)
    s = Session(program, report)
    rects = s.rects()
    for label in ("Add a new Protein:", "new protein", "output header"):
        check(label in rects, f"report names {label!r}")

    # Without the axes every lit pixel belongs to an object.
    click(rects, "draw Axes")
    s.picture(lambda p: not object_pixels(p))

    type_into(rects, "new protein", "hiv_A.pdb")
    check(program.wait_line("File [hiv_A.pdb] found and displayed!\n"), "the PDB file is found")
    atoms = s.picture(lambda p: len(object_pixels(p)) > 2000)
    before = object_pixels(atoms)
    check(len(before) > 2000, "its atoms are drawn")
    grey = atoms.count(lambda p: p[0] > 60 and abs(p[0] - p[1]) < 10 and abs(p[1] - p[2]) < 10, 0, 0, 600, 600)
    check(grey > 5000, "carbon atoms are lit grey")

    # Hide the atoms through their panel, then add the surface alone.
    rects = s.rects()
    check("hiv_A.pdb" in rects, "a panel titled hiv_A.pdb")
    click(rects, "draw ")
    s.picture(lambda p: not object_pixels(p))
    type_into(rects, "new protein", "hiv_A_pocket.QELM")
    check(program.wait_line("Parsing Surface Geometry File: [hiv_A_pocket.QELM]\n"), "the surface file is read")
    check(program.wait_line("File [hiv_A_pocket.QELM] found and displayed!\n"), "the surface file is found")
    surface = s.picture(lambda p: len(object_pixels(p)) > 2000)
    check(len(object_pixels(surface)) > 2000, "the surface is drawn")
    check(surface.count(olive, 0, 0, 600, 600) < 1000, "an opaque surface shows its own colours")

    # The surface moved the scene centre to half its centroid (7.7, 19.6, 5.3): the
    # atoms, shown alone again, move left by about 3.9 and down by about 9.8 units,
    # some 5.6 pixels per unit at the scene's distance.
    rects = s.rects(nth=1)
    click(rects, "draw ")
    click(s.rects(nth=0), "draw ")
    moved = s.picture(lambda p: len(object_pixels(p)) > 2000 and mean(object_pixels(p))[1] > mean(before)[1] + 20)
    (x0, y0), (x1, y1) = mean(before), mean(object_pixels(moved))
    print(f"atoms' mean pixel moved by {x1 - x0:.1f}, {y1 - y0:.1f}", flush=True)
    check(-35 < x1 - x0 < -10 and 35 < y1 - y0 < 75, "the atoms move with the new scene centre")

    # Centering off draws every object about the origin again: the atoms return.
    click(rects, "centering")
    back = s.picture(lambda p: len(object_pixels(p)) > 2000 and abs(mean(object_pixels(p))[1] - mean(before)[1]) < 3)
    (x2, y2) = mean(object_pixels(back))
    check(abs(x2 - x0) < 3 and abs(y2 - y0) < 3, "centering off puts the atoms back where they were drawn first")
    click(rects, "centering")
    s.picture(lambda p: abs(mean(object_pixels(p) or [(0, 0)])[1] - y1) < 3)

    # Surface on again, transparent: it blends its own colours, not olive, over the atoms.
    click(rects, "draw ")
    opaque = s.picture(lambda p: len(object_pixels(p)) > 2000)
    click(s.rects(), "trans")
    blended = s.picture(lambda p: changed(p, opaque) > 2000)
    check(changed(blended, opaque) > 2000 and blended.count(olive, 0, 0, 600, 600) < 1000,
          "a transparent surface blends its own colours over the atoms")

    click(rects, "background")
    click(rects, "background")
    check(program.wait_line("Change background to white\n"), "first press: white")
    check(program.wait_line("Change background to black\n"), "second press: black")

    type_into(rects, "output header", "out")
    check(program.wait_line("Output PDB file [out.pdb] generated successfully!\n"), "PDB export message")
    check(program.wait_line("Making new Qelm\n"), "surface export starts")
    check(program.wait_line("Outputted file: [out-0.QELM]\n"), "surface export message")
    pdb = open(os.path.join(scratch, "out.pdb")).read().splitlines()
    source = [line for line in open(os.path.join(data, "hiv_A.pdb")) if line.startswith("ATOM")]
    ligand = [line for line in open(os.path.join(data, "hiv_A.pdb")) if line.startswith("HETATM")]
    check(len(pdb) == 3 + len(source) + 1 + len(ligand) and pdb[0] == pdb[2] and pdb[0].startswith("REMARK  ###") and
          pdb[1] == "" and pdb[3 + len(source)].startswith("TER ") and
          all(line.startswith("HETATM") for line in pdb[4 + len(source):]),
          "out.pdb: the REMARK banner, an empty line, the banner, every atom, TER after the chain, the ligand")
    check(all(a[6:11] == b[6:11] and a[30:54] == b[30:54] for a, b in zip(pdb[3:], source)),
          "out.pdb: serials and coordinates as read (placed where the file put them)")
    qelm = open(os.path.join(scratch, "out-0.QELM")).read()
    check("GEOMETRY: 7108" in qelm and "TOPOLOGY: 13814" in qelm and "COLORS:" in qelm,
          "out-0.QELM: every point and triangle, and the colours it was read with")

    close_and_wait(program)


def editor_session(path, data):
    """-addVolumeProbes opens the probe editor around the surface, not the viewer."""
    report = os.path.join(tempfile.mkdtemp(), "widgets.tsv")
    surface = os.path.join(data, "hiv_A_pocket.QELM")
    program = Program(path, dict(os.environ, PV_WIDGET_REPORT=report), args=["-addVolumeProbes", surface])
    check(program.wait_line(f"Parsing Surface Geometry File: [{surface}]\n"), "editor mode reads the surface")
    rects = read_report(report)
    check("Add Sphere" in rects and "new protein" not in rects, "editor mode shows the editor's controls")
    click(rects, "Add Sphere")
    check(program.wait_line("Added new sphere at 0,0,0, radius 5\n"), "the editor answers its buttons")
    close_and_wait(program)

    # A surface file that does not open still starts the editor, without a surface.
    program = Program(path, args=["-addVolumeProbes", "missing.QELM"])
    check(program.wait_line("ERROR: Unable to open surface file [missing.QELM]; no surface shown.\n"),
          "editor mode with a missing surface says so and opens")
    close_and_wait(program)


def main():
    report_build, data = sys.argv[1:3]
    files_session(report_build, data)
    editor_session(report_build, data)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
