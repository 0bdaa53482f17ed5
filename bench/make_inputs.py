#!/usr/bin/python3
"""Makes the large benchmark inputs by tiling the files in bench/data.

Usage: make_inputs.py DATA_DIR OUT_DIR [ATOMS [POINTS [STRUCTURE_ATOMS]]]

Writes into OUT_DIR:
  large.pdb      ATOMS ATOM records (default 1,000,000): shifted copies of the ATOM
                 records of large_3p3w.pdb on a grid, serials wrapping within 5 digits
  large.QELM     POINTS points (default 1,000,000): shifted copies of
                 hiv_dimer_full_fine.QELM with triangle indices offset; the last copy
                 is cut to a prefix of its points and keeps the triangles inside it
  scene.pdb      the first STRUCTURE_ATOMS (default 10,000) ATOM records of
                 large_3p3w.pdb, for the drawing benchmarks
A file that is already there with the same size request is kept.
"""

import os
import sys

PDB_SOURCE = "large_3p3w.pdb"
QELM_SOURCE = "hiv_dimer_full_fine.QELM"


def grid_shift(copy, counts, spacing):
    """Offset of copy number `copy` on a grid of counts[0] x counts[1] x ... cells."""
    shift = []
    for n, step in zip(counts, spacing):
        shift.append((copy % n) * step)
        copy //= n
    return shift


def atom_records(data_dir):
    with open(os.path.join(data_dir, PDB_SOURCE)) as f:
        return [line.rstrip("\n") for line in f if line.startswith("ATOM")]


def write_pdb(records, path, atoms):
    # The structure spans about 130 x 82 x 80 units: copies 140 / 90 / 90 apart on a
    # 5 x 5 grid of columns stay well inside the 8.3 coordinate fields.
    with open(path, "w") as out:
        for i in range(atoms):
            line = records[i % len(records)]
            dx, dy, dz = grid_shift(i // len(records), (5, 5, 1000), (140.0, 90.0, 90.0))
            x = float(line[30:38]) + dx
            y = float(line[38:46]) + dy
            z = float(line[46:54]) + dz
            out.write(f"{line[:6]}{i % 99999 + 1:5d}{line[11:30]}{x:8.3f}{y:8.3f}{z:8.3f}{line[54:]}\n")
        out.write("END\n")


def surface_blocks(data_dir):
    """Point lines (as number lists) and triangles of the source surface."""
    with open(os.path.join(data_dir, QELM_SOURCE)) as f:
        lines = f.read().split("\n")
    start = next(i for i, line in enumerate(lines) if line.startswith("GEOMETRY:"))
    n = int(lines[start].split()[1])
    points = [line.split() for line in lines[start + 1:start + 1 + n]]
    top = next(i for i in range(start + 1 + n, len(lines)) if lines[i].startswith("TOPOLOGY:"))
    m = int(lines[top].split()[1])
    triangles = [tuple(map(int, line.split()[:3])) for line in lines[top + 1:top + 1 + m]]
    return points, triangles


def write_qelm(points, triangles, path, total):
    # The surface spans well under 100 units: copies 100 apart along x and y.
    copies = []
    left = total
    while left > 0:
        copies.append(min(left, len(points)))
        left -= copies[-1]
    out_triangles = []
    offset = 0
    for size in copies:
        out_triangles.extend((a + offset, b + offset, c + offset) for a, b, c in triangles
                             if a < size and b < size and c < size)
        offset += size
    with open(path, "w") as out:
        out.write(f"# {total} points tiled from {QELM_SOURCE}\nGEOMETRY: {total}\n")
        for copy, size in enumerate(copies):
            dx, dy, _ = grid_shift(copy, (3, 1000, 1), (100.0, 100.0, 0.0))
            out.writelines(f"{float(p[0]) + dx:.3f} {float(p[1]) + dy:.3f} {p[2]} {p[3]} {p[4]} {p[5]}\n"
                           for p in points[:size])
        out.write(f"TOPOLOGY: {len(out_triangles)}\n")
        out.writelines(f"{a} {b} {c}\n" for a, b, c in out_triangles)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    data_dir, out_dir = sys.argv[1], sys.argv[2]
    atoms = int(sys.argv[3]) if len(sys.argv) > 3 else 1_000_000
    points = int(sys.argv[4]) if len(sys.argv) > 4 else 1_000_000
    structure_atoms = int(sys.argv[5]) if len(sys.argv) > 5 else 10_000
    os.makedirs(out_dir, exist_ok=True)
    stamp = os.path.join(out_dir, "inputs.made")
    request = f"{atoms} {points} {structure_atoms}\n"
    if os.path.exists(stamp) and open(stamp).read() == request:
        return
    records = atom_records(data_dir)
    write_pdb(records, os.path.join(out_dir, "large.pdb"), atoms)
    write_pdb(records, os.path.join(out_dir, "scene.pdb"), min(structure_atoms, len(records)))
    write_qelm(*surface_blocks(data_dir), os.path.join(out_dir, "large.QELM"), points)
    with open(stamp, "w") as f:
        f.write(request)


if __name__ == "__main__":
    main()
