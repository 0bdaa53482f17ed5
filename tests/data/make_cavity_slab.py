#!/usr/bin/python3
"""Writes cavity_slab.pdb: a made-up slab of atoms with hollows, for the tests of
pocket surfaces made on a box of the grid (tests/surface_generator).

A square lattice of CB atoms (radius 1.97 A), 3.2 A apart, 96 x 48 x 19.2 A: no
probe fits between them. Hollowed out of it:
  - a dent in the top face at (20, 12) (the pocket beside a cavity);
  - under it, a ball-shaped cavity at (20, 12, 6.4), one layer of atoms below the
    dent, joined to a closed tunnel running along x to x = 60: enclosed, filled;
  - a chamber at (40, 29.63, 9.63) (the pocket behind a mouth) whose only way out
    is a channel along x to the slab's face at x = 96, narrowed at x = 69.63 by a
    ring of eight atoms 3.52 A from its axis: a probe of 1.4 A passes with 0.15 A to
    spare, one of 1.7 A does not. With a 1.4 A probe and a 0.5 A grid the grid's
    origin lies 4.37 A below the lowest atom, so the axis and the ring's plane run
    through grid points.
Each atom is its own residue (GLY, chain A), numbered from 1 in file order.
"""
import math

SPACING = 3.2
SIZE = (96.0, 48.0, 19.2)
CB_REACH = 1.97 + 1.4  # the accessible radius of a CB atom with a 1.4 A probe

DENT = (20.0, 12.0, 19.2 + 1.0, 5.0)
CAVITY = (20.0, 12.0, 6.4, 4.5)
TUNNEL = ((20.0, 12.0, 6.4), (60.0, 12.0, 6.4), 4.5)
AXIS = (29.63, 9.63)  # the channel's y, z: grid points (-4.37 + 0.5 i)
CHAMBER = (40.0, AXIS[0], AXIS[1], 6.0)
CHANNEL_RADIUS = 5.0
RING_X = 69.63
RING_RADIUS = CB_REACH + 0.15


def lattice():
    counts = [int(round(s / SPACING)) + 1 for s in SIZE]
    for i in range(counts[0]):
        for j in range(counts[1]):
            for k in range(counts[2]):
                yield (i * SPACING, j * SPACING, k * SPACING)


def segment_distance(p, a, b):
    ab = [b[n] - a[n] for n in range(3)]
    t = sum((p[n] - a[n]) * ab[n] for n in range(3)) / sum(c * c for c in ab)
    t = min(1.0, max(0.0, t))
    return math.dist(p, [a[n] + t * ab[n] for n in range(3)])


def main():
    atoms = []
    for p in lattice():
        if math.dist(p, DENT[:3]) < DENT[3] or math.dist(p, CAVITY[:3]) < CAVITY[3]:
            continue
        if segment_distance(p, TUNNEL[0], TUNNEL[1]) < TUNNEL[2]:
            continue
        if math.dist(p, CHAMBER[:3]) < CHAMBER[3]:
            continue
        if p[0] > CHAMBER[0] and math.hypot(p[1] - AXIS[0], p[2] - AXIS[1]) < CHANNEL_RADIUS:
            continue
        atoms.append(p)
    for n in range(8):
        angle = 2 * math.pi * n / 8
        atoms.append((RING_X, AXIS[0] + RING_RADIUS * math.cos(angle), AXIS[1] + RING_RADIUS * math.sin(angle)))
    with open("cavity_slab.pdb", "w") as out:
        for n, (x, y, z) in enumerate(atoms, 1):
            out.write(f"ATOM  {n:5d}  CB  GLY A{n:4d}    {x:8.3f}{y:8.3f}{z:8.3f}  1.00  0.00           C\n")
        out.write("END\n")
    print(len(atoms), "atoms")


main()
