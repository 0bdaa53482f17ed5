#!/usr/bin/python3
"""-addVolumeProbes as a user works it: add a sphere and a cube, move the sphere with
its XY Control, grow it with its Radius control, hide the probes, and write the
primitives file (needs an X display).

Usage: probe_editor_session_window_test.py POCKETVIEW_WIDGET_REPORT DATA_DIR
"""

import os
import sys

from window_test import (Program, check, click, close_and_wait, drag, exit_status, object_pixels, qelm_points,
                         read_report, scratch_with, type_into, wait_picture)

SURFACE = "hiv_A_pocket.QELM"
BANNER = "#" * 70


def surface_centroid(path):
    """Mean of the points of a QELM file, as the program computes it."""
    points = qelm_points(path)
    return [sum(p[axis] for p in points) / len(points) for axis in range(3)]


def main():
    path, data = sys.argv[1:3]
    scratch = scratch_with(data, SURFACE)
    report = os.path.join(scratch, "widgets.tsv")
    program = Program(path, dict(os.environ, PV_WIDGET_REPORT=report), args=["-addVolumeProbes", SURFACE],
                      cwd=scratch)
    check(program.wait_line(f"Parsing Surface Geometry File: [{SURFACE}]\n"), "the surface is read")
    rects = read_report(report)

    # Axes and surface off: every lit pixel then belongs to a probe.
    click(rects, "draw Axes")
    click(rects, "draw ")
    check(not object_pixels(wait_picture(program.viewer, lambda p: not object_pixels(p))),
          "surface and axes hidden: an empty picture")

    click(rects, "Add Sphere")
    check(program.wait_line("Added new sphere at 0,0,0, radius 5\n"), "Add Sphere answers")
    sphere = object_pixels(wait_picture(program.viewer, lambda p: len(object_pixels(p)) > 200))
    check(len(sphere) > 200, "the sphere is drawn")
    click(rects, "Add Cube")
    check(program.wait_line("Added new cube at 0,0,0, radius 5\n"), "Add Cube answers")

    # The sphere's panel holds the second XY Control and the only Radius control.
    probe = read_report(report, nth=1)
    check("Sphere 1" in probe and "Cube 1" in probe and "Radius" in probe, "a panel per probe, named")
    drag(probe, "XY Control", 30, 0)
    drag(probe, "Radius", 0, -20)

    # Hide both probes through their panels' switches.
    click(probe, "draw ")
    click(read_report(report, nth=2), "draw ")
    check(not object_pixels(wait_picture(program.viewer, lambda p: not object_pixels(p))),
          "both probes hidden: an empty picture")

    type_into(rects, "output header", "probes")
    check(program.wait_line("Output VOL file [probes.PRIMS] generated successfully!\n"), "the write is reported")
    lines = open(os.path.join(scratch, "probes.PRIMS")).read().splitlines()
    check(lines[:4] == [BANNER, "", BANNER, "NUM_PRIMATIVES 2"] and len(lines) == 6,
          "probes.PRIMS: banner, empty line, banner, the count, one line per probe")
    cx, cy, cz = surface_centroid(os.path.join(data, SURFACE))
    sphere_fields = lines[4].split() if len(lines) > 4 else []
    cube_fields = lines[5].split() if len(lines) > 5 else []
    print("written:", sphere_fields, cube_fields, flush=True)
    check(cube_fields == ["CUBE", f"{cx:.6f}", f"{cy:.6f}", f"{cz:.6f}", "5.000000"],
          "the untouched cube sits at the surface's centroid, size 5, hidden or not")
    if sphere_fields[:1] == ["SPHERE"]:
        x, y, z, radius = map(float, sphere_fields[1:])
        check(abs(x - cx - 3.0) < 0.35 and abs(y - cy) < 1e-5 and abs(z - cz) < 1e-5,
              "the sphere moved right by about 3 units (30 pixels at 0.1), in file coordinates")
        check(abs(radius - 7.0) < 0.35, "its radius grew by about 2 (20 pixels up at 0.1)")
    else:
        check(False, "the first probe line is the sphere")

    close_and_wait(program)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
