#!/usr/bin/env python3
"""The radius each atom of a structure gets in a surface mesh: the mean distance
of the mesh points nearest to that atom from its centre. On atoms too far apart for
the probe to bridge, a molecular surface is the atoms' spheres, so this shows the
radius a program really gives each atom.

    bench/sphere_radii.py STRUCTURE.pdb MESH.{QELM,ply}
"""
import math
import sys


def mesh_points(path):
    with open(path) as f:
        lines = f.read().splitlines()
    if path.endswith(".ply"):
        count = next(int(l.split()[2]) for l in lines if l.startswith("element vertex"))
        start = lines.index("end_header") + 1
    else:
        header = next(i for i, l in enumerate(lines) if l.startswith("GEOMETRY:"))
        count = int(lines[header].split()[1])
        start = next(i for i in range(header + 1, len(lines)) if lines[i].strip() and not lines[i].startswith("#"))
    return [tuple(map(float, l.split()[:3])) for l in lines[start:start + count]]


def main():
    atoms = [(l[12:16].strip(), (float(l[30:38]), float(l[38:46]), float(l[46:54])))
             for l in open(sys.argv[1]) if l.startswith("ATOM")]
    distances = {name: [] for name, _ in atoms}
    for point in mesh_points(sys.argv[2]):
        name, centre = min(atoms, key=lambda atom: math.dist(point, atom[1]))
        distances[name].append(math.dist(point, centre))
    print("  ".join(f"{name} {sum(d) / len(d):.2f} A" for name, d in distances.items() if d))


if __name__ == "__main__":
    main()
