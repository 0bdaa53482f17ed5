#!/usr/bin/python3
"""-addVolumeProbes FILE.QELM STRUCTURE: the structure's atoms are drawn with the
surface; a click picks the atom whose drawn sphere the pixel's ray meets first, and
"Add Sphere" puts its sphere on the picked atom or on the centroid of its residue or
ligand. Atoms, the ray and the centroids are worked out here with gemmi and numpy
(needs an X display).

Usage: probe_structure_window_test.py POCKETVIEW_WIDGET_REPORT DATA_DIR
"""

import os
import sys

import gemmi
import numpy as np

from window_test import (Program, check, click, click_drawing, close_and_wait, exit_status,
                         hide_editor_surface_and_axes, object_pixels, qelm_points, read_report, scratch_with,
                         type_into, wait_picture)

SURFACE = "hiv_A_pocket.QELM"
STRUCTURE = "hiv_A.cif"
SIZE = 600  # the drawing window's pixels
# Space-filling radii by the first letter of the atom name (ball and stick: a quarter,
# by element), single precision as the program holds them.
RADII = {"C": 1.7, "H": 1.2, "N": 1.55, "O": 1.52, "S": 1.85}


def radius(letter):
    return float(np.float32(RADII.get(letter, 1.7)))


def atoms_of(path):
    """(atom, residue, is_ligand) for the ATOM atoms, then the ligand (non-water HETATM) atoms."""
    model = gemmi.read_structure(path)[0]
    protein, ligand = [], []
    for chain in model:
        for residue in chain:
            for atom in residue:
                if residue.het_flag == "A":
                    protein.append((atom, residue, chain, False))
                elif residue.name != "HOH":
                    ligand.append((atom, residue, chain, True))
    return protein + ligand


def sphere_radius(entry):
    atom, _, _, is_ligand = entry
    if is_ligand:
        element = atom.element.name.upper()
        return 0.25 * radius(element if len(element) == 1 else "")
    return radius(atom.name[0])


def first_hit(pixel, centres, radii):
    """Index of the sphere the ray through the pixel's centre meets first; the eye sits
    200 A in front of the scene's origin and sees 30 degrees high."""
    half = np.tan(np.radians(15))
    x, y = pixel[0] + 0.5, pixel[1] + 0.5
    d = np.array([(2 * x / SIZE - 1) * half, (1 - 2 * y / SIZE) * half, -1.0])
    d /= np.linalg.norm(d)
    o = np.array([0.0, 0.0, 200.0])
    oc = o - centres
    b = oc @ d
    q = (oc * oc).sum(axis=1) - radii ** 2
    disc = b * b - q
    t = np.where(disc >= 0, -b - np.sqrt(np.maximum(disc, 0)), np.inf)
    return int(np.argmin(t)) if np.isfinite(t.min()) else None


def pixel_of(point):
    half = np.tan(np.radians(15))
    depth = 200 - point[2]
    return (int((point[0] / (depth * half) + 1) / 2 * SIZE), int((1 - point[1] / (depth * half)) / 2 * SIZE))


def main():
    path, data = sys.argv[1:3]
    scratch = scratch_with(data, SURFACE, STRUCTURE)
    points = qelm_points(os.path.join(data, SURFACE))
    centroid = np.mean(np.array(points), axis=0)
    atoms = atoms_of(os.path.join(data, STRUCTURE))
    file_xyz = np.array([[a.pos.x, a.pos.y, a.pos.z] for a, _, _, _ in atoms])
    centres = file_xyz - centroid
    radii = np.array([sphere_radius(e) for e in atoms])
    proteins = sum(1 for e in atoms if not e[3])

    report = os.path.join(scratch, "widgets.tsv")
    program = Program(path, dict(os.environ, PV_WIDGET_REPORT=report),
                      args=["-addVolumeProbes", SURFACE, STRUCTURE], cwd=scratch)
    check(program.wait_line(f"Showing {proteins} atoms and {len(atoms) - proteins} ligand atoms of [{STRUCTURE}]\n"),
          "the structure's atoms and ligand atoms are counted as gemmi counts them")
    rects = read_report(report)
    hide_editor_surface_and_axes(rects)
    check(len(object_pixels(wait_picture(program.viewer, lambda p: len(object_pixels(p)) > 1000))) > 1000,
          "with the surface hidden the atoms are drawn")

    # A protein atom: the one in front at the window's centre.
    pixel = (SIZE // 2, SIZE // 2)
    atom_index = first_hit(pixel, centres, radii)
    atom, residue, chain, _ = atoms[atom_index]
    click_drawing(program, pixel)
    picked = program.next_line("Picked ")
    print(picked.strip(), flush=True)
    x, y, z = file_xyz[atom_index]
    check(picked.startswith(f"Picked residue {chain.name}:{residue.name} {residue.seqid.num} {atom.name} "
                            f"({atom.element.name.upper()}) at {x:.3f}, {y:.3f}, {z:.3f}"),
          "a click picks the atom whose sphere the ray meets first")
    click(rects, "on picked atom")
    click(rects, "Add Sphere")
    check(program.wait_line(f"Sphere 1 at {x:.3f}, {y:.3f}, {z:.3f}, radius 5\n"), "a sphere on the picked atom")
    click(rects, "on picked atom")

    # A ligand atom that is in front at its own pixel.
    ligand_pixel = None
    for i in range(proteins, len(atoms)):
        p = pixel_of(centres[i])
        if 0 <= p[0] < SIZE and 0 <= p[1] < SIZE and first_hit(p, centres, radii) == i:
            ligand_pixel, ligand_index = p, i
            break
    check(ligand_pixel is not None, "some ligand atom shows in front")
    if ligand_pixel is not None:
        click_drawing(program, ligand_pixel)
        line = program.next_line("Picked ")
        print(line.strip(), flush=True)
        lx, ly, lz = file_xyz[ligand_index]
        check(line.startswith("Picked ligand ") and f"at {lx:.3f}, {ly:.3f}, {lz:.3f};" in line,
              "a click on a ligand ball picks that ligand atom")
        ligand_residue = atoms[ligand_index][1]
        members = [k for k in range(proteins, len(atoms)) if atoms[k][1].seqid == ligand_residue.seqid]
        expected = file_xyz[members].mean(axis=0)
        click(rects, "on its residue")
        click(rects, "Add Sphere")
        check(program.next_line("Sphere 2 at ") != "", "a second sphere is added")
        type_into(rects, "output header", "placed")
        check(program.wait_line("Output VOL file [placed.PRIMS] generated successfully!\n"), "the probes are written")
        lines = open(os.path.join(scratch, "placed.PRIMS")).read().splitlines()
        on_atom = np.array(list(map(float, lines[4].split()[1:4])))
        on_ligand = np.array(list(map(float, lines[5].split()[1:4])))
        print("ligand centroid", expected, "written", on_ligand, flush=True)
        check(np.abs(on_atom - file_xyz[atom_index]).max() < 1e-6, "the first sphere sits on the picked atom")
        check(np.linalg.norm(on_ligand - expected) < 0.01, "the second lies within 0.01 A of the ligand's centroid")

    close_and_wait(program)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
