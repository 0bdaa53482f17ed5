#!/usr/bin/python3
"""Picking atoms in the viewer with real clicks: an alignment of chain B of HIV-1
protease (1HPV) fitted onto chain A, both shown space-filling (their surface files are
missing, so each entry shows its structure). A click names the atom whose sphere the
pixel's ray meets first, with its file and fitted coordinates, and labels it; Shift +
click on a second atom gives their distance in the fitted frame; key c clears; a label
follows its atom when the view turns; the residues' and ligand's balls are picked
too. The fit (a least-squares superposition of the listed residues' first atoms),
the scene centre, the rays and the projections are worked out here with gemmi and
numpy (needs an X display).

Usage: viewer_picking_window_test.py POCKETVIEW_WIDGET_REPORT DATA_DIR
"""

import os
import re
import sys
import time

import numpy as np

from reference_structures import read_model
from window_test import (Picture, Program, check, click, click_drawing, close_and_wait, exit_status, read_report,
                         scratch_with, wait_picture, xdo)

ENTRIES = ["hiv_A.pdb", "hiv_B.pdb"]
LISTED = [8, 23, 25, 27, 28, 29, 30, 32, 47, 48, 49, 50, 80, 81, 82, 84]
SIZE = 600  # the drawing window's pixels
HALF = np.tan(np.radians(15))  # 30 degrees of vertical field of view
# Space-filling radii by the first letter of the atom name (ball and stick: a quarter,
# by element), single precision as the program holds them.
RADII = {"C": 1.7, "H": 1.2, "N": 1.55, "O": 1.52, "S": 1.85}


def radius(letter):
    return float(np.float32(RADII.get(letter, 1.7)))


def ball_radius(atom):
    element = atom.element.name.upper()
    return 0.25 * radius(element if len(element) == 1 else "")


def kabsch(fixed, moving):
    """Rotation and translation that put `moving` onto `fixed` by least squares: x -> R x + t."""
    p, q = np.array(fixed), np.array(moving)
    pc, qc = p.mean(axis=0), q.mean(axis=0)
    u, _, vt = np.linalg.svd((q - qc).T @ (p - pc))
    d = np.sign(np.linalg.det(u @ vt))
    rotation = (u @ np.diag([1, 1, d]) @ vt).T
    return rotation, pc - rotation @ qc


class Entry:
    """An entry's atoms as read, where the fit puts them, and its pocket's balls."""

    def __init__(self, name, model, rotation, translation):
        self.name = name
        self.atoms = [(chain, residue, atom) for chain in model for residue in chain if residue.het_flag == "A"
                      for atom in residue]
        self.file_xyz = np.array([[a.pos.x, a.pos.y, a.pos.z] for _, _, a in self.atoms])
        self.fitted = self.file_xyz @ rotation.T + translation
        self.radii = np.array([radius(a.name[0]) for _, _, a in self.atoms])
        self.het = [(chain, residue, atom) for chain in model for residue in chain if residue.het_flag == "H"
                    for atom in residue]
        het_xyz = np.array([[a.pos.x, a.pos.y, a.pos.z] for _, _, a in self.het]).reshape(-1, 3)
        self.het_file_xyz = het_xyz
        self.het_fitted = het_xyz @ rotation.T + translation
        # The pocket: the listed residues' atoms, then every ligand (a non-water HETATM
        # residue) with an atom within 5 A of them.
        listed = [(c, r, a) for c, r, a in self.atoms if r.seqid.num in LISTED]
        listed_xyz = np.array([[a.pos.x, a.pos.y, a.pos.z] for _, _, a in listed])
        ligands = []
        for chain in model:
            for residue in chain:
                if residue.het_flag != "H" or residue.name == "HOH":
                    continue
                xyz = np.array([[a.pos.x, a.pos.y, a.pos.z] for a in residue])
                if np.min(np.linalg.norm(xyz[:, None, :] - listed_xyz[None, :, :], axis=2)) < 5.0:
                    ligands += [(chain, residue, a) for a in residue]
        self.pocket = listed + ligands
        self.ligand_start = len(listed)
        pocket_xyz = np.array([[a.pos.x, a.pos.y, a.pos.z] for _, _, a in self.pocket])
        self.pocket_fitted = pocket_xyz @ rotation.T + translation
        self.pocket_radii = np.array([ball_radius(a) for _, _, a in self.pocket])


def entries(data):
    models = [read_model(os.path.join(data, name)) for name in ENTRIES]

    def first_atoms(model):
        # The last residue in file order with each listed number, its first atom.
        by_number = {r.seqid.num: r for chain in model for r in chain if r.het_flag == "A"}
        return [[by_number[n][0].pos.x, by_number[n][0].pos.y, by_number[n][0].pos.z] for n in LISTED]

    rotation, translation = kabsch(first_atoms(models[0]), first_atoms(models[1]))
    return [Entry(ENTRIES[0], models[0], np.eye(3), np.zeros(3)),
            Entry(ENTRIES[1], models[1], rotation, translation)]


def first_hit(pixel, centres, radii, eye):
    """Index of the sphere the ray through the pixel's centre meets first; eye: the
    camera's rotation and translation (scene to eye: R p + t - (0, 0, 200))."""
    rotation, translation = eye
    x, y = pixel[0] + 0.5, pixel[1] + 0.5
    d = np.array([(2 * x / SIZE - 1) * HALF, (1 - 2 * y / SIZE) * HALF, -1.0])
    d /= np.linalg.norm(d)
    eye_centres = centres @ rotation.T + translation - np.array([0, 0, 200.0])
    b = -(eye_centres @ d)
    q = (eye_centres * eye_centres).sum(axis=1) - radii ** 2
    disc = b * b - q
    t = np.where(disc >= 0, -b - np.sqrt(np.maximum(disc, 0)), np.inf)
    return int(np.argmin(t)) if np.isfinite(t.min()) else None


OPENING = (np.eye(3), np.zeros(3))


def pixel_of(point, eye=OPENING):
    rotation, translation = eye
    e = rotation @ point + translation - np.array([0, 0, 200.0])
    depth = -e[2]
    return (int((e[0] / (depth * HALF) + 1) / 2 * SIZE), int((1 - e[1] / (depth * HALF)) / 2 * SIZE))


def drag_drawing(program, start, dx, shift=False):
    """A left drag to the right by dx pixels, in ten steps."""
    xdo("mousemove", "--window", program.viewer, *start)
    time.sleep(0.1)
    if shift:
        xdo("keydown", "shift")
    xdo("mousedown", "1")
    time.sleep(0.1)
    for step in range(1, 11):
        xdo("mousemove", "--window", program.viewer, start[0] + dx * step // 10, start[1])
        time.sleep(0.03)
    xdo("mouseup", "1")
    if shift:
        xdo("keyup", "shift")
    time.sleep(0.3)


def yellow(p):
    return p[0] > 200 and p[1] > 200 and p[2] < 80


def label_pixels(picture, pixel):
    """Label pixels where the text of an atom at that pixel goes: right of it and above."""
    x, y = pixel
    return picture.count(yellow, max(0, x + 2), max(0, y - 26), min(SIZE, x + 110), min(SIZE, y + 2))


def in_window(p):
    return 0 <= p[0] < SIZE and 0 <= p[1] < SIZE


def title(entry, index, pocket=False):
    return title_of(entry.name, *(entry.pocket if pocket else entry.atoms)[index])


def title_of(name, chain, residue, atom):
    return f"[{name}] {chain.name}:{residue.name} {residue.seqid.num}{residue.seqid.icode.strip()} {atom.name}"


def look_atoms(entries_shown, look):
    """(entry name, chain, residue, atom, file xyz), their places in the frame (fitted,
    centre not yet off) and radii, as a structure's look draws its atoms: balls of a
    quarter radius for ball and stick (sticks are picked within them), ATOM and HETATM
    records; a cartoon's ligands only."""
    items, places, radii = [], [], []
    for e in entries_shown:
        rows = []
        if look != "cartoon":
            rows += [(e.atoms[k], e.file_xyz[k], e.fitted[k]) for k in range(len(e.atoms))]
        rows += [(e.het[k], e.het_file_xyz[k], e.het_fitted[k]) for k in range(len(e.het))
                 if look != "cartoon" or e.het[k][1].name != "HOH"]
        for (chain, residue, atom), file_xyz, fitted in rows:
            items.append((e.name, chain, residue, atom, file_xyz))
            places.append(fitted)
            radii.append(0.25 * radius(atom.name[0]))
    return items, np.array(places), np.array(radii)


def main():
    path, data = sys.argv[1:3]
    scratch = scratch_with(data, *ENTRIES)
    with open(os.path.join(scratch, "pick.aln"), "w") as f:
        for name in ENTRIES:
            f.write(f"POCKETPDB {name}\nPOCKETQELM missing.QELM\nPOCKETAA {{{','.join(map(str, LISTED))}}}\n\n")
    a, b = entries(data)
    # The scene centre: the mean of the structures' own centroids, taken off after the fit.
    centre = (a.file_xyz.mean(axis=0) + b.file_xyz.mean(axis=0)) / 2
    scene = np.vstack([a.fitted, b.fitted]) - centre
    radii = np.concatenate([a.radii, b.radii])

    def which(index):
        return (a, index) if index < len(a.atoms) else (b, index - len(a.atoms))

    report = os.path.join(scratch, "widgets.tsv")
    program = Program(path, dict(os.environ, PV_WIDGET_REPORT=report), args=["-renderAlignment", "pick.aln"],
                      cwd=scratch)
    rects = read_report(report)
    second = read_report(report, nth=1)
    click(rects, "draw Axes")
    wait_picture(program.viewer, lambda p: p.count(yellow, 0, 0, SIZE, SIZE) == 0)

    # A click at the window's centre.
    pixel = (SIZE // 2, SIZE // 2)
    first = first_hit(pixel, scene, radii, OPENING)
    entry, k = which(first)
    click_drawing(program, pixel)
    line = program.next_line("Picked ")
    print(line.strip(), flush=True)
    x, y, z = entry.file_xyz[k]
    _, _, atom = entry.atoms[k]
    check(line.startswith(f"Picked {title(entry, k)} ({atom.element.name.upper()}) at {x:.3f}, {y:.3f}, {z:.3f} "
                          "in the file, "), "a click names the atom whose sphere the ray meets first")
    printed = re.search(r"file, (\S+), (\S+), (\S+) fitted", line)
    check(printed is not None and np.abs(np.array(list(map(float, printed.groups()))) - entry.fitted[k]).max() < 2e-3,
          "with its coordinates in the fitted frame")
    at_first = pixel_of(scene[first])
    picture = wait_picture(program.viewer, lambda p: label_pixels(p, at_first) > 10)
    check(label_pixels(picture, at_first) > 10, "a label appears beside the atom")

    # Shift + click on an atom of the other entry, in front at its own pixel and some way off.
    other = next((i for i in range(len(scene)) if which(i)[0] is not entry and in_window(pixel_of(scene[i]))
                  and 8 < np.linalg.norm(scene[i] - scene[first]) < 25
                  and first_hit(pixel_of(scene[i]), scene, radii, OPENING) == i), None)
    check(other is not None, "an atom of the other entry shows in front")
    if other is not None:
        click_drawing(program, pixel_of(scene[other]), shift=True)
        line = program.next_line("Distance ")
        print(line.strip(), flush=True)
        expected = np.linalg.norm(scene[other] - scene[first])
        other_entry, j = which(other)
        shown = re.match(r"Distance (\S+) \u00c5 from (.*) to (.*)$", line)
        check(shown is not None and abs(float(shown.group(1)) - expected) <= 0.01,
              f"Shift + click gives the fitted distance, {expected:.4f} \u00c5")
        check(shown is not None and shown.group(2) == title(entry, k) and shown.group(3) == title(other_entry, j),
              "between the atom picked before and this one")
        middle = pixel_of((scene[other] + scene[first]) / 2)
        picture = wait_picture(program.viewer, lambda p: label_pixels(p, middle) > 10)
        check(label_pixels(picture, middle) > 10, "the distance is written at the middle of the line")
        # Along the line, away from its ends and labels: marked stretches and gaps.
        ends = np.array([pixel_of(scene[first]), pixel_of(scene[other])], dtype=float)
        marked = [any(yellow(picture.at(int(x) + dx, int(y) + dy)) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
                  for x, y in (ends[0] + t * (ends[1] - ends[0]) for t in np.linspace(0.15, 0.85, 120))]
        print(f"{sum(marked)} of {len(marked)} points along the line are marked", flush=True)
        check(0.2 < np.mean(marked) < 0.85, "a dashed line joins the two atoms")

    # Key c clears every mark.
    xdo("mousemove", "--window", program.viewer, 5, 5)
    time.sleep(0.1)
    xdo("key", "c")
    check(program.wait_line("Labels and distances cleared\n"), "key c clears")
    picture = wait_picture(program.viewer, lambda p: p.count(yellow, 0, 0, SIZE, SIZE) == 0)
    check(picture.count(yellow, 0, 0, SIZE, SIZE) == 0, "no label or line is left")

    # Shift + left drag still moves the scene, and measures nothing.
    before = Picture(program.viewer)
    drag_drawing(program, (300, 300), 40, shift=True)
    check(program.next_line("", timeout=1.0) == "", "Shift + left drag says nothing")
    moved = wait_picture(program.viewer, lambda p: p.data != before.data)
    check(moved.data != before.data and moved.count(yellow, 0, 0, SIZE, SIZE) == 0,
          "it moves the scene and marks nothing")
    xdo("key", "r")

    # A label follows its atom when the view turns: a drag of 300 pixels to the right
    # turns the scene a quarter turn about the eye's y axis (a drag across the window is
    # half a turn), about the centre of the bounding box of what is shown. The atom is
    # one in front that the turn takes far, so the label's old and new places are apart.
    angle = np.pi * 300 / SIZE
    c, s = np.cos(angle), np.sin(angle)
    turn = np.array([[c, 0, s], [0, 1, 0], [-s, 0, c]])
    box_centre = (scene.min(axis=0) + scene.max(axis=0)) / 2
    turned = (turn, box_centre - turn @ box_centre)

    def apart(i):
        before, after = pixel_of(scene[i]), pixel_of(scene[i], turned)
        return max(abs(after[0] - before[0]) - 110, abs(after[1] - before[1]) - 30)

    inside = [i for i in range(len(scene)) if in_window(pixel_of(scene[i])) and pixel_of(scene[i], turned)[0] < 480]
    followed = next((i for i in sorted(inside, key=apart, reverse=True)
                     if first_hit(pixel_of(scene[i]), scene, radii, OPENING) == i), None)
    check(followed is not None and apart(followed) > 0, "an atom in front moves far in the turn")
    if followed is not None:
        before, after = pixel_of(scene[followed]), pixel_of(scene[followed], turned)
        click_drawing(program, before)
        program.next_line("Picked ")
        wait_picture(program.viewer, lambda p: label_pixels(p, before) > 10)
        drag_drawing(program, (150, 500), 300)
        print("label at", before, "then at", after, flush=True)
        picture = wait_picture(program.viewer, lambda p: label_pixels(p, after) > 10)
        check(label_pixels(picture, after) > 10, "after the turn the label is beside the atom's new place")
        check(label_pixels(picture, before) == 0, "and gone from its old place")
    xdo("key", "c")
    check(program.wait_line("Labels and distances cleared\n"), "key c clears again")

    # Each look of the structures, from the opening view: the atom in front nearest to
    # the window's centre.
    xdo("key", "r")
    for look in ("ball and stick", "sticks", "cartoon"):
        for panel in (rects, second):
            click(panel, look)
        items, places, look_radii = look_atoms((a, b), look)
        shown = places - centre
        pixels = [pixel_of(p) for p in shown]
        order = sorted(range(len(items)), key=lambda i: abs(pixels[i][0] - 300) + abs(pixels[i][1] - 300))
        index = next((i for i in order if in_window(pixels[i])
                      and first_hit(pixels[i], shown, look_radii, OPENING) == i), None)
        check(index is not None, f"an atom shows in front in {look}")
        if index is None:
            continue
        click_drawing(program, pixels[index])
        line = program.next_line("Picked ")
        print(line.strip(), flush=True)
        x, y, z = items[index][4]
        check(line.startswith(f"Picked {title_of(*items[index][:4])} (") and f"at {x:.3f}, {y:.3f}, {z:.3f} " in line,
              f"in {look}, a click names the atom whose ball the ray meets first")
    for panel in (rects, second):
        click(panel, "spheres")

    # The residues' and ligand's balls, with the structures hidden.
    for panel in (rects, second):
        click(panel, "draw ")
        click(panel, "residues")
    balls = np.vstack([a.pocket_fitted, b.pocket_fitted]) - centre
    ball_radii = np.concatenate([a.pocket_radii, b.pocket_radii])
    for what, indices in (("residue", range(a.ligand_start)), ("ligand", range(a.ligand_start, len(a.pocket)))):
        index = next((i for i in indices if in_window(pixel_of(balls[i]))
                      and first_hit(pixel_of(balls[i]), balls, ball_radii, OPENING) == i), None)
        check(index is not None, f"a {what} ball of entry A shows in front")
        if index is None:
            continue
        click_drawing(program, pixel_of(balls[index]))
        line = program.next_line("Picked ")
        print(line.strip(), flush=True)
        x, y, z = a.pocket_fitted[index]
        check(line.startswith(f"Picked {title(a, index, pocket=True)} (") and f"at {x:.3f}, {y:.3f}, {z:.3f} " in line,
              f"a click on a {what} ball names that atom")

    close_and_wait(program)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
