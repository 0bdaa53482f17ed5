#!/usr/bin/python3
"""The probe editor's number fields, names and delete buttons, worked with real X
events: a typed position and radius move and size the drawn sphere and are written
as typed; a drag after them moves the probe on from there; a renamed probe keeps its
place and a deleted one is neither drawn nor written (needs an X display).

Usage: probe_numbers_window_test.py POCKETVIEW_WIDGET_REPORT DATA_DIR
"""

import os
import sys

from window_test import (Program, check, click, close_and_wait, drag, exit_status, hide_editor_surface_and_axes,
                         object_pixels, qelm_points, read_report, scratch_with, type_into, wait_picture)

SURFACE = "hiv_A_pocket.QELM"
BANNER = "#" * 70


def mean_x(pixels):
    return sum(x for x, _ in pixels) / max(1, len(pixels))


def main():
    path, data = sys.argv[1:3]
    scratch = scratch_with(data, SURFACE)
    points = qelm_points(os.path.join(data, SURFACE))
    cx, cy, cz = (sum(p[axis] for p in points) / len(points) for axis in range(3))
    report = os.path.join(scratch, "widgets.tsv")
    program = Program(path, dict(os.environ, PV_WIDGET_REPORT=report), args=["-addVolumeProbes", SURFACE],
                      cwd=scratch)
    rects = read_report(report)
    hide_editor_surface_and_axes(rects)
    click(rects, "Add Sphere")
    check(program.wait_line(f"Sphere 1 at {cx:.3f}, {cy:.3f}, {cz:.3f}, radius 5\n"),
          "the new sphere's place in the surface file is said")
    click(rects, "Add Cube")
    check(program.wait_line(f"Cube 1 at {cx:.3f}, {cy:.3f}, {cz:.3f}, edge 10\n"), "a cube is said with its edge")
    # The sphere's fields and buttons are the first of their labels, the cube's the second;
    # the sphere's XY Control is the second (the global one is the first).
    fields = read_report(report)
    click(read_report(report, nth=1), "delete")
    check(program.wait_line("Deleted Cube 1\n"), "the cube is deleted")
    before = object_pixels(wait_picture(program.viewer, lambda p: len(object_pixels(p)) > 200))
    check(len(before) > 200, "the sphere is drawn")

    # Typed: 8 A to the right of the centroid, radius 2.5.
    x = f"{cx + 8:.6f}"
    type_into(fields, "x", x)
    moved = object_pixels(wait_picture(program.viewer, lambda p: mean_x(object_pixels(p)) > mean_x(before) + 20))
    check(mean_x(moved) > mean_x(before) + 20, "a typed x moves the drawn sphere right")
    type_into(fields, "radius", "2.5")
    smaller = object_pixels(wait_picture(program.viewer, lambda p: len(object_pixels(p)) < len(moved) * 0.5))
    check(len(smaller) < len(moved) * 0.5, "a typed radius of 2.5 draws the sphere smaller")

    type_into(fields, "name", "lid")
    check(program.wait_line("Renamed Sphere 1 to lid\n"), "the probe is renamed")
    type_into(rects, "output header", "typed")
    check(program.wait_line("Output VOL file [typed.PRIMS] generated successfully!\n"), "the write is reported")
    lines = open(os.path.join(scratch, "typed.PRIMS")).read().splitlines()
    check(lines[3:] == ["NUM_PRIMATIVES 1", f"SPHERE {x} {cy:.6f} {cz:.6f} 2.500000"],
          "the typed position and radius are written as typed; the deleted cube is not")

    # The name and the deleted panel moved the controls: read them again before dragging.
    drag(read_report(report, nth=1), "XY Control", 30, 0)
    type_into(rects, "output header", "dragged")
    check(program.wait_line("Output VOL file [dragged.PRIMS] generated successfully!\n"), "the second write")
    fields = open(os.path.join(scratch, "dragged.PRIMS")).read().splitlines()[4].split()
    print("dragged:", fields, flush=True)
    check(abs(float(fields[1]) - (cx + 11)) < 0.35 and fields[2:] == [f"{cy:.6f}", f"{cz:.6f}", "2.500000"],
          "a drag moves the probe on from the typed place by about 3 A")

    close_and_wait(program)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
