#!/usr/bin/python3
"""A whole structure in each of its looks, chosen in its panel as a user does (needs an
X display).

Usage: structure_looks_window_test.py POCKETVIEW_WIDGET_REPORT DATA_DIR

With "centering" off the opening camera puts a point (x, y, z) of the file 200 units in
front of the eye under a 30 degree perspective: it lands on pixel (300 + f x / (200 - z),
300 - f y / (200 - z)) of the 600 x 600 window, f = 300 / tan 15 degrees. gemmi reads
the same file, numpy places its atoms so, and the pictures are checked against them:
the cartoon follows the CA trace, sticks join bonded atoms and nothing else.
"""

import math
import os
import sys

import numpy
from reference_structures import read_model
from window_test import (Program, check, click, close_and_wait, exit_status, lit, object_pixels, read_report,
                         scratch_with, type_into, wait_picture)

F = 300 / math.tan(math.radians(15))
TOLERANCE = 0.4  # A beyond the sum of the covalent radii, as the program bonds atoms


def project(xyz):
    xyz = numpy.asarray(xyz, dtype=float)
    depth = 200 - xyz[..., 2]
    return numpy.stack([300 + F * xyz[..., 0] / depth, 300 - F * xyz[..., 1] / depth], axis=-1)


def segment_distances(points, starts, ends):
    """For each point, its distance to the nearest of the segments starts[k]-ends[k]."""
    d = ends - starts
    length2 = numpy.maximum((d * d).sum(axis=1), 1e-9)
    nearest = numpy.full(len(points), numpy.inf)
    for k in range(0, len(points), 2000):
        p = points[k:k + 2000, None, :]
        t = numpy.clip(((p - starts) * d).sum(axis=2) / length2, 0, 1)
        closest = starts + t[..., None] * d
        nearest[k:k + 2000] = numpy.sqrt(((p - closest) ** 2).sum(axis=2)).min(axis=1)
    return nearest


def lit_near(picture, xy, radius):
    x, y = int(round(xy[0])), int(round(xy[1]))
    return any(lit(picture.at(i, j)) for i in range(max(0, x - radius), min(600, x + radius + 1))
               for j in range(max(0, y - radius), min(600, y + radius + 1)))


def all_lit(picture):
    return numpy.array([(x, y) for y in range(600) for x in range(600) if lit(picture.at(x, y))], dtype=float)


def main():
    path, data = sys.argv[1], sys.argv[2]
    model = read_model(os.path.join(data, "hiv_A.pdb"))
    atoms = [(residue, atom) for chain in model for residue in chain for atom in residue]
    xyz = numpy.array([atom.pos.tolist() for _, atom in atoms])
    radii = numpy.array([atom.element.covalent_r for _, atom in atoms])
    cas = numpy.array([atom.pos.tolist() for residue, atom in atoms
                       if atom.name == "CA" and residue.het_flag != "H"])
    ligand = numpy.array([atom.pos.tolist() for residue, atom in atoms
                          if residue.het_flag == "H" and residue.name != "HOH"])

    scratch = scratch_with(data, "hiv_A.pdb")
    report = os.path.join(scratch, "widgets.tsv")
    program = Program(path, dict(os.environ, PV_WIDGET_REPORT=report), cwd=scratch)
    rects = read_report(report)
    click(rects, "draw Axes")
    click(rects, "centering")
    wait_picture(program.viewer, lambda p: not object_pixels(p))
    type_into(rects, "new protein", "hiv_A.pdb")
    check(program.wait_line("File [hiv_A.pdb] found and displayed!\n"), "the PDB file is found")
    spheres = wait_picture(program.viewer, lambda p: len(object_pixels(p)) > 2000)
    rects = read_report(report)
    for label in ("spheres", "sticks", "ball and stick", "cartoon"):
        check(label in rects, f"the structure's panel offers {label!r}")

    # The cartoon: a tube through the CAs, at most 1.1 A from the spline, which keeps
    # within about 1 A of the CA trace; about 6 pixels to the A at this distance. The
    # ligand's sticks stand beside it.
    click(rects, "cartoon")
    cartoon = wait_picture(program.viewer, lambda p: 0 < len(object_pixels(p)) < len(object_pixels(spheres)) // 2)
    pixels = all_lit(cartoon)
    trace = project(cas)
    onLigand = segment_distances(pixels, project(ligand), project(ligand)) < 12
    away = segment_distances(pixels[~onLigand], trace[:-1], trace[1:])
    print(f"cartoon: {len(pixels)} lit pixels, {int(onLigand.sum())} on the ligand, the rest at most "
          f"{away.max():.1f} px from the CA trace", flush=True)
    check(len(pixels) > 3000 and away.max() < 16, "every pixel of the cartoon lies on the tube around the CA trace")
    covered = sum(lit_near(cartoon, xy, 2) for xy in trace)
    check(covered >= 0.95 * len(trace), f"the tube passes over the CAs ({covered} of {len(trace)})")
    yellow = cartoon.count(lambda p: p[0] > 120 and p[1] > 90 and p[2] < p[1] // 2, 0, 0, 600, 600)
    check(yellow > 500, "strands are drawn in the strand colour")

    # Sticks: each bond from distances and covalent radii; the middle of a bond is lit,
    # the middle between two close atoms that are not bonded is not, where no other
    # stick or atom passes within 4 pixels of it.
    click(rects, "sticks")
    sticks = wait_picture(program.viewer, lambda p: 0 < len(object_pixels(p)) < len(object_pixels(spheres)) // 2)
    distance = numpy.sqrt(((xyz[:, None, :] - xyz[None, :, :]) ** 2).sum(axis=2))
    upper = numpy.triu(numpy.ones_like(distance, dtype=bool), 1)
    bonded = upper & (distance > 0.4) & (distance <= radii[:, None] + radii[None, :] + TOLERANCE)
    near = upper & ~bonded & (distance < 3.2)
    a, b = numpy.nonzero(bonded)
    starts, ends = project(xyz[a]), project(xyz[b])
    middles = project((xyz[a] + xyz[b]) / 2)
    shown = sum(lit_near(sticks, xy, 1) for xy in middles)
    check(shown == len(middles), f"every bond is drawn ({shown} of {len(middles)})")
    c, d = numpy.nonzero(near)
    gaps = project((xyz[c] + xyz[d]) / 2)
    clear = (segment_distances(gaps, starts, ends) > 4) & (segment_distances(gaps, project(xyz), project(xyz)) > 4)
    dark = [not lit_near(sticks, xy, 0) for xy in gaps[clear]]
    print(f"sticks: {len(middles)} bonds, {int(clear.sum())} unbonded close pairs clear of other sticks",
          flush=True)
    check(len(dark) > 20 and all(dark), "no stick joins atoms that are not bonded")

    click(rects, "ball and stick")
    balls = wait_picture(program.viewer, lambda p: len(object_pixels(p)) > len(object_pixels(sticks)))
    check(len(object_pixels(sticks)) < len(object_pixels(balls)) < len(object_pixels(spheres)),
          "ball and stick covers more than sticks and less than space-filling")

    click(rects, "spheres")
    again = wait_picture(program.viewer, lambda p: p.data == spheres.data)
    check(again.data == spheres.data, "space-filling again gives the first picture, pixel for pixel")
    close_and_wait(program)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
