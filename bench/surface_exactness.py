#!/usr/bin/python3
"""How close a QELM surface lies to the exact solvent-excluded surface of a PDB file.

Usage: surface_exactness.py SURFACE.QELM STRUCTURE.pdb [--probe 1.4] [--within 0.25]

Prints the mesh's area and enclosed volume and, for its points, how far each lies
from the exact surface, computed here in numpy from the atoms alone. A point m
lies on the exact surface when its distance d(m) to the nearest place a probe
centre can take (a point outside every solvent-accessible sphere, radius atom +
probe) equals the probe radius; |d(m) - probe| is the point's distance to the
surface (exact inside it; outside it, too where the probe that touches is the only
nearest one). The nearest place is one of: m projected onto a sphere, the nearest
point of a circle where two spheres meet, a point where three meet, each kept
only when it lies outside all other spheres. Enclosed cavities are not told
apart: the outer surface lies far from them.

Atoms: the ATOM records of the first model, first alternate location, with the
radii of surface_generator/atom_properties.cpp.
"""

import argparse
import itertools
import sys

import numpy as np

# Distances from a point to the nearest probe centre beyond the probe radius plus
# this are not resolved (the point is far from the surface either way).
BEYOND = 0.5
# A place on a sphere's boundary counts as outside it.
TOLERANCE = 1e-7


def atom_radius(name):
    if name == "CA":
        return 1.91
    if name == "C":
        return 1.89
    letters = [c for c in name if c.isalpha()]
    element = letters[0].upper() if letters else "?"
    return {"C": 1.97, "N": 1.63, "O": 1.49, "S": 1.78, "H": 1.20, "P": 1.87}.get(element, 1.80)


def read_atoms(path):
    centres, radii, seen = [], [], set()
    first_location = {}
    with open(path) as f:
        for line in f:
            record = line[:6]
            if record in ("ENDMDL", "MODEL ") and centres:
                break
            if record != "ATOM  ":
                continue
            name = line[12:16].strip()
            key = (line[21], line[22:27], name)
            location = line[16]
            if location != " ":
                if first_location.setdefault(key, location) != location:
                    continue
            if key in seen:
                continue
            seen.add(key)
            centres.append([float(line[30:38]), float(line[38:46]), float(line[46:54])])
            radii.append(atom_radius(name))
    return np.array(centres), np.array(radii)


def read_qelm(path):
    with open(path) as f:
        lines = f.read().split("\n")
    start = next(i for i, line in enumerate(lines) if line.startswith("GEOMETRY:"))
    n = int(lines[start].split()[1])
    points = np.array([line.split()[:3] for line in lines[start + 1:start + 1 + n]], dtype=float)
    start = next(i for i, line in enumerate(lines) if line.startswith("TOPOLOGY:"))
    m = int(lines[start].split()[1])
    triangles = np.array([line.split() for line in lines[start + 1:start + 1 + m]], dtype=int).reshape(-1, 3)
    return points, triangles


def area_and_volume(points, triangles):
    a, b, c = (points[triangles[:, k]] for k in range(3))
    cross = np.cross(b - a, c - a)
    area = 0.5 * np.linalg.norm(cross, axis=1).sum()
    volume = np.einsum("ij,ij->i", a, np.cross(b, c)).sum() / 6
    return area, abs(volume)


def neighbours(points, centres, reach):
    """Pairs (point, centre) with |point - centre| <= reach, through a cell hash."""
    cell = max(reach, 1e-6)
    low = np.minimum(points.min(axis=0), centres.min(axis=0)) - cell
    span = ((np.maximum(points.max(axis=0), centres.max(axis=0)) - low) // cell).astype(np.int64) + 3

    def key(cells):
        return cells[:, 0] + span[0] * (cells[:, 1] + span[1] * cells[:, 2])

    centre_cells = ((centres - low) // cell).astype(np.int64)
    order = np.argsort(key(centre_cells), kind="stable")
    sorted_keys = key(centre_cells)[order]
    point_cells = ((points - low) // cell).astype(np.int64)
    found_points, found_centres = [], []
    for offset in itertools.product((-1, 0, 1), repeat=3):
        keys = key(point_cells + np.array(offset))
        first = np.searchsorted(sorted_keys, keys, "left")
        counts = np.searchsorted(sorted_keys, keys, "right") - first
        which = np.repeat(np.arange(len(points)), counts)
        starts = np.repeat(first - np.cumsum(counts) + counts, counts)
        candidates = order[starts + np.arange(counts.sum())]
        close = np.linalg.norm(points[which] - centres[candidates], axis=1) <= reach
        found_points.append(which[close])
        found_centres.append(candidates[close])
    return np.concatenate(found_points), np.concatenate(found_centres)


def padded(owner, members, count):
    """members grouped by owner into rows of equal length, -1 where a row is short."""
    order = np.argsort(owner, kind="stable")
    owner, members = owner[order], members[order]
    sizes = np.bincount(owner, minlength=count)
    table = np.full((count, max(sizes.max(initial=0), 1)), -1, dtype=np.int64)
    column = np.arange(len(owner)) - np.repeat(np.cumsum(sizes) - sizes, sizes)
    table[owner, column] = members
    return table


def exposed_triple_points(centres, sas):
    """The points where three spheres meet that lie outside all other spheres."""
    n = len(centres)
    a, b = neighbours(centres, centres, 2 * sas.max())
    keep = (a < b) & (np.linalg.norm(centres[a] - centres[b], axis=1) < sas[a] + sas[b])
    a, b = a[keep], b[keep]
    keys = a * n + b
    order = np.argsort(keys)
    a, b, keys = a[order], b[order], keys[order]
    # For each pair (i, j), each k > j that meets both: the pairs (i, k) follow (i, j).
    row_end = np.searchsorted(keys, a * n + n)
    counts = row_end - np.arange(len(a)) - 1
    found = []
    for begin in range(0, len(a), 200000):
        pair = np.arange(begin, min(begin + 200000, len(a)))
        first = np.repeat(pair, counts[pair])
        offsets = np.arange(counts[pair].sum()) - np.repeat(np.cumsum(counts[pair]) - counts[pair], counts[pair])
        i, j, l = a[first], b[first], b[first + 1 + offsets]
        jl = j * n + l
        at = np.minimum(np.searchsorted(keys, jl), len(keys) - 1)
        met = keys[at] == jl
        i, j, l = i[met], j[met], l[met]
        ci = centres[i]
        u, v = centres[j] - ci, centres[l] - ci
        ri = sas[i]
        uu, uv, vv = (u * u).sum(axis=1), (u * v).sum(axis=1), (v * v).sum(axis=1)
        p = (ri**2 - sas[j] ** 2 + uu) / 2
        q = (ri**2 - sas[l] ** 2 + vv) / 2
        det = uu * vv - uv * uv
        base = ((p * vv - q * uv) / det)[:, None] * u + ((q * uu - p * uv) / det)[:, None] * v
        normal = np.cross(u, v)
        with np.errstate(invalid="ignore"):
            t = np.sqrt((ri**2 - (base * base).sum(axis=1)) / (normal * normal).sum(axis=1))
        real = np.isfinite(t)
        for sign in (1, -1):
            found.append((ci + base + sign * t[:, None] * normal)[real])
    x = np.concatenate(found) if found else np.zeros((0, 3))
    owner, atom = neighbours(x, centres, sas.max())
    buried = np.zeros(len(x), dtype=bool)
    buried[owner[np.linalg.norm(x[owner] - centres[atom], axis=1) < sas[atom] - TOLERANCE]] = True
    return x[~buried]


def nearest_probe_centre_distance(points, centres, radii, probe):
    """d(m) for each point, at most probe + BEYOND."""
    sas = radii + probe
    cap = probe + BEYOND
    # Spheres a place within the cap can lie in, and those whose boundary it can lie on.
    owner, atom = neighbours(points, centres, sas.max() + cap)
    distance = np.linalg.norm(points[owner] - centres[atom], axis=1)
    keep = distance <= sas[atom] + cap
    owner, atom, distance = owner[keep], atom[keep], distance[keep]
    around = padded(owner, atom, len(points))
    on = np.abs(distance - sas[atom]) <= cap
    boundary = padded(owner[on], atom[on], len(points))
    result = np.empty(len(points))
    chunk = max(1, 4000000 // (boundary.shape[1] ** 2 * around.shape[1] + 1))
    for begin in range(0, len(points), chunk):
        rows = slice(begin, begin + chunk)
        result[rows] = chunk_distance(points[rows], around[rows], boundary[rows], centres, sas, cap)
    triples = exposed_triple_points(centres, sas)
    if len(triples):
        owner, corner = neighbours(points, triples, cap)
        np.minimum.at(result, owner, np.linalg.norm(points[owner] - triples[corner], axis=1))
    return result


def chunk_distance(m, around, boundary, centres, sas, cap):
    c_around = centres[np.maximum(around, 0)]
    r_around = np.where(around >= 0, sas[np.maximum(around, 0)], -np.inf)

    def best(x, valid, current):
        # The nearest of the places x (n, k, 3) that beat `current` and lie
        # outside every sphere around their point.
        d = np.linalg.norm(x - m[:, None, :], axis=2)
        row, col = np.nonzero(valid & (d < current[:, None]))
        gap = np.linalg.norm(x[row, col][:, None, :] - c_around[row], axis=2) - r_around[row]
        keep = (gap >= -TOLERANCE).all(axis=1)
        result = current.copy()
        np.minimum.at(result, row[keep], d[row[keep], col[keep]])
        return result

    # m itself, when it lies outside every sphere.
    inside_any = (np.linalg.norm(m[:, None, :] - c_around, axis=2) < r_around).any(axis=1)
    result = np.where(inside_any, cap, 0.0)

    k = boundary.shape[1]
    valid = boundary >= 0
    c = centres[np.maximum(boundary, 0)]
    r = sas[np.maximum(boundary, 0)]
    with np.errstate(invalid="ignore", divide="ignore"):
        # Projections onto the spheres.
        u = m[:, None, :] - c
        x = c + r[:, :, None] * u / np.linalg.norm(u, axis=2)[:, :, None]
        result = best(x, valid, result)
        if k >= 2:
            i, j = np.array(list(itertools.combinations(range(k), 2))).T
            ci, cj, ri, rj = c[:, i], c[:, j], r[:, i], r[:, j]
            axis = cj - ci
            length = np.linalg.norm(axis, axis=2)
            e = axis / length[:, :, None]
            along = (length**2 + ri**2 - rj**2) / (2 * length)
            rho = np.sqrt(ri**2 - along**2)
            centre = ci + along[:, :, None] * e
            w = m[:, None, :] - centre
            w -= np.einsum("npk,npk->np", w, e)[:, :, None] * e
            x = centre + rho[:, :, None] * w / np.linalg.norm(w, axis=2)[:, :, None]
            result = best(x, valid[:, i] & valid[:, j], result)
    return result


def measure(surface, structure, probe=1.4, within=0.25):
    points, triangles = read_qelm(surface)
    centres, radii = read_atoms(structure)
    area, volume = area_and_volume(points, triangles)
    error = np.abs(nearest_probe_centre_distance(points, centres, radii, probe) - probe)
    return {"points": len(points), "area": area, "volume": volume,
            "within": float(np.mean(error <= within)), "mean error": float(np.mean(np.minimum(error, BEYOND)))}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("surface")
    parser.add_argument("structure")
    parser.add_argument("--probe", type=float, default=1.4)
    parser.add_argument("--within", type=float, default=0.25)
    args = parser.parse_args()
    figures = measure(args.surface, args.structure, args.probe, args.within)
    print(f"points {figures['points']}")
    print(f"area {figures['area']:.1f} A^2")
    print(f"volume {figures['volume']:.1f} A^3")
    print(f"within {args.within} A of the exact surface {100 * figures['within']:.2f} %")
    print(f"mean distance to it {figures['mean error']:.3f} A")


if __name__ == "__main__":
    sys.exit(main())
