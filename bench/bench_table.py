#!/usr/bin/python3
"""Turns the benchmark results into the table of figures, anchors and goals.

Usage: bench_table.py READERS.json FRAMES.json DESKTOP.json OUTSIDE.json
READERS and FRAMES are Google Benchmark JSON outputs with aggregates (medians are
used); DESKTOP is the object printed by desktop_bench.py, OUTSIDE the one printed by
frame_rate_bench.py.
"""

import json
import sys


def medians(path):
    """run name -> median entry."""
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    return {r["run_name"]: r for r in runs if r.get("aggregate_name") == "median"}


def find(table, prefix):
    matches = [r for name, r in table.items() if name.startswith(prefix + "/")]
    if not matches:
        raise KeyError(prefix)
    return matches[0]


def main():
    readers, frames = medians(sys.argv[1]), medians(sys.argv[2])
    with open(sys.argv[3]) as f:
        desktop = json.load(f)
    rows = []

    def row(figure, ours, anchor, ratio, goal, met, unit=""):
        rows.append((figure, f"{ours}{unit}", f"{anchor}{unit}", ratio, goal, "yes" if met else "NO"))

    pdb, gemmi = find(readers, "PdbRead/ours"), find(readers, "PdbRead/gemmi")
    r = pdb["real_time"] / gemmi["real_time"]
    row("PDB read, 1M atoms (CPU ms; wall %.0f / %.0f)" % (pdb["wall_ms"], gemmi["wall_ms"]),
        f"{pdb['real_time']:.0f}", f"{gemmi['real_time']:.0f} gemmi", f"{r:.2f}x", "<= 0.33x", r <= 0.33)
    qelm, wc = find(readers, "QelmRead/ours"), find(readers, "QelmRead/wc")
    r = qelm["real_time"] / wc["real_time"]
    row("QELM read, 1M points (CPU ms; wall %.0f / %.0f)" % (qelm["wall_ms"], wc["wall_ms"]),
        f"{qelm['real_time']:.0f}", f"{wc['real_time']:.0f} wc -l", f"{r:.2f}x", "<= 8x", r <= 8)
    r = pdb["peak_MiB"] / gemmi["peak_MiB"]
    row("peak memory growth loading 1M atoms (MiB)", f"{pdb['peak_MiB']:.0f}", f"{gemmi['peak_MiB']:.0f} gemmi",
        f"{r:.2f}x", "<= 1x", r <= 1)

    frame_names = sorted({name.split("/")[1] for name in frames})
    for scene in frame_names:
        viewer, anchor = find(frames, f"Frame/{scene}/viewer"), find(frames, f"Frame/{scene}/one_list")
        immediate = find(frames, f"Frame/{scene}/immediate")
        r = viewer["cpu_time"] / anchor["cpu_time"]
        row(f"frame {scene} (CPU ms; immediate mode {immediate['cpu_time']:.1f} = "
            f"{immediate['cpu_time'] / anchor['cpu_time']:.2f}x)",
            f"{viewer['cpu_time']:.1f}", f"{anchor['cpu_time']:.1f} one list", f"{r:.2f}x", "<= 1.2x", r <= 1.2)

    idle = desktop["idle_cpu_percent"]
    row("CPU at rest, both windows open (% of a core)", f"{idle:.1f}", "100 a core", f"{idle / 100:.3f}x",
        "<= 0.01x", idle <= 1)
    trip, frame, added = desktop["round_trip_ms"], desktop["frame_ms"], desktop["round_trip_minus_frame_ms"]
    row("click on draw to changed drawing pixels, 10,000 atoms (ms)", f"{trip:.0f}", f"{frame:.0f} one frame",
        f"frame {added:+.0f} ms", "<= frame +50 ms", added <= 50)
    controls = desktop["controls_response_ms"]
    row("click to changed Controls pixels (ms)", f"{controls:.0f}", f"{frame:.0f} one frame",
        f"{controls / frame:.2f} frames", "<= 1 frame", controls <= frame)

    with open(sys.argv[4]) as f:
        outside = json.load(f)["medians"]
    how = "frame ms from outside: median interval between frames reported by the X server"

    def frame(scene, who="pocketview"):
        return outside[scene][who]["frame_ms"]

    ours, peer = frame("atoms_10000"), frame("atoms_10000", "pymol")
    row(f"10,000 atoms as spheres ({how}; CPU {outside['atoms_10000']['pocketview']['cpu_ms']:.0f} / "
        f"{outside['atoms_10000']['pymol']['cpu_ms']:.0f} ms a frame)",
        f"{ours:.0f}", f"{peer:.0f} PyMOL", f"{ours / peer:.2f}x", "<= 0.5x", ours <= 0.5 * peer)
    floor = frame("atoms_10000", "floor")
    ours = frame("atoms_10000")
    row(f"10,000 atoms as spheres against the impostor floor ({how}; floor: pv_impostor_floor, one point per atom, "
        f"normal and depth per pixel; CPU {outside['atoms_10000']['pocketview']['cpu_ms']:.0f} / "
        f"{outside['atoms_10000']['floor']['cpu_ms']:.0f} ms a frame)",
        f"{ours:.0f}", f"{floor:.0f} floor", f"{ours / floor:.2f}x", "<= 1.3x", ours <= 1.3 * floor)
    ours = frame("atoms_50000")
    row(f"50,000 atoms as spheres, a grid of copies partly beyond the view ({how})", f"{1000 / ours:.1f}",
        "5 frames/s", f"{ours:.0f} ms a frame", ">= 5 frames/s", 1000 / ours >= 5, unit="")
    aside, alone = frame("atoms_offview"), frame("atoms_10000")
    row(f"10,000 atoms in view and 40,000 beyond it ({how})", f"{aside:.0f}", f"{alone:.0f} the 10,000 alone",
        f"{aside / alone:.2f}x", "<= 1.1x", aside <= 1.1 * alone)
    for look in ("sticks", "cartoon"):
        scene = "atoms_50000_" + look
        ours, peer = frame(scene), frame(scene, "pymol")
        row(f"50,000 atoms in {look} ({how}; PyMOL's show {look})", f"{1000 / ours:.1f}",
            f"{1000 / peer:.1f} PyMOL", f"{ours:.0f} / {peer:.0f} ms a frame", ">= 20 frames/s", 1000 / ours >= 20)
    surface = outside["surface_157k"]
    ours, peer = frame("surface_157k"), frame("surface_157k", "pymol")
    row(f"surface of 157k points, 315k triangles ({how}; CPU {surface['pocketview']['cpu_ms']:.0f} / "
        f"{surface['pymol']['cpu_ms']:.0f} ms a frame)",
        f"{ours:.0f}", f"{peer:.0f} PyMOL", f"{ours / peer:.2f}x", "<= 0.7x", ours <= 0.7 * peer)
    floor = frame("surface_157k", "mesh_floor")
    row(f"the same surface against the mesh floor ({how}; floor: pv_mesh_floor, one vertex and one index buffer "
        f"drawn once; CPU {surface['pocketview']['cpu_ms']:.0f} / {surface['mesh_floor']['cpu_ms']:.0f} ms a frame)",
        f"{ours:.0f}", f"{floor:.0f} floor", f"{ours / floor:.2f}x"
        # Below 1x the frame beats the floor: it sends only the triangles that may face the eye.
        + (" (below the floor)" if ours < floor else ""), "<= 1.2x", ours <= 1.2 * floor)

    header = ("figure", "ours", "anchor", "ratio", "goal", "met")
    print_table(header, rows)


def print_table(header, rows):
    """Prints rows of cells as a Markdown table, each column as wide as its widest cell."""
    widths = [max(len(str(x[i])) for x in rows + [header]) for i in range(len(header))]
    for line in [header, tuple("-" * w for w in widths)] + rows:
        print("| " + " | ".join(str(c).ljust(w) for c, w in zip(line, widths)) + " |")


if __name__ == "__main__":
    main()
