#!/usr/bin/python3
"""Frames of the shipped pocketview against PyMOL's, timed from outside both programs.

Usage: frame_rate_bench.py POCKETVIEW FLOOR MESH_FLOOR DATA_DIR WORK_DIR [REPETITIONS [SCENE...]]

Each scene is opened in pocketview (-renderAlignment with a one-entry alignment file)
and in PyMOL (Debian's `pymol`: its Qt window without internal GUI or feedback), with
the same camera: a 600 x 600 view, 30 degrees vertical field of view, the scene's
centre 200 units in front of the eye, no rotation; spheres of the elements' radii,
the surface's triangles lit from both sides. The 10,000 atoms are also drawn by FLOOR
(pv_impostor_floor, the impostor floor: one point per atom from a buffer filled once,
a normal and a depth per pixel, nothing else), started and timed as pocketview is; the
surface also by MESH_FLOOR (pv_mesh_floor, the mesh floor: one vertex buffer and one
index buffer filled once and drawn once with the viewer's two lights, culling and
camera, nothing else).

Frames are driven by real X events, one at a time: pocketview gets an Expose of its
drawing window (freeglut draws a frame for it; the floors' windows alike); PyMOL gets a one-pixel pointer move of a
left-button drag over its view, back and forth (an Expose does not make it draw: its
widget shows its last image again). The Expose is sent as an event (XSendEvent), not
made by clearing the window, which would count as changed content itself. A frame is counted when the X server reports that
the window's content changed over at least half its area (DAMAGE extension); the next
event goes out as soon as the frame is counted (or again after 5 s without a frame,
should a program merge a pointer move with the one before). Figures of one run: the median interval
between frames over 3 s after 1 s of warm-up (frame_ms), and the process's CPU time
over those frames per frame (cpu_ms). The programs run one at a time under the same X
server, interleaved (the order turns every repetition); the result holds every run and
the median of each figure over the repetitions. Prints one JSON object.

Scenes, made in WORK_DIR from DATA_DIR (bench/data); the SCENEs named, or all:
  atoms_10000      the first 10,000 ATOM records of large_3p3w.pdb
  atoms_50000      50,000 atoms: large_3p3w.pdb on a grid of copies 140 units apart in x
                   and 90 in y (as make_inputs.py tiles large.pdb), partly beyond the view
  atoms_offview    atoms_10000 with four copies of it 700 units to the left, right, top
                   and bottom (50,000 atoms, the same centroid): only the first 10,000
                   are in view
  atoms_50000_sticks, atoms_50000_cartoon
                   the 50,000 atoms in sticks and in cartoon (pocketview -look; PyMOL's
                   show sticks and show cartoon)
  surface_157k     hiv_dimer_full_fine.QELM (157k points, 315k triangles) moved to put
                   its centroid at the origin (pocketview also draws the inner side, which
                   faces away; PyMOL lights one side from both sides)
"""

import json
import os
import select
import statistics
import subprocess
import sys
import time

from Xlib import X, display as xdisplay
from Xlib.ext import damage, xtest
from Xlib.protocol.event import Expose

from desktop_bench import VIEWER_TITLE, cpu_ticks, wait_idle

TICKS = os.sysconf("SC_CLK_TCK")
SIZE = 600
DISTANCE = 200.0
PYMOL = ["/usr/bin/python3", "-m", "pymol", "-qxiFk", "-W", str(SIZE), "-H", str(SIZE)]


def atom_lines(data_dir):
    with open(os.path.join(data_dir, "large_3p3w.pdb")) as f:
        return [line.rstrip("\n") for line in f if line.startswith("ATOM")]


def shifted(line, serial, dx, dy):
    x, y = float(line[30:38]) + dx, float(line[38:46]) + dy
    return f"{line[:6]}{serial % 99999 + 1:5d}{line[11:30]}{x:8.3f}{y:8.3f}{line[46:]}\n"


def write_pdb(path, lines):
    with open(path, "w") as out:
        out.writelines(lines)
        out.write("END\n")


def centroid(lines):
    n = len(lines)
    return [sum(float(line[30 + 8 * k:38 + 8 * k]) for line in lines) / n for k in range(3)]


def centred_surface(source, path):
    """Copies the QELM file with its points moved so that their centroid is the origin."""
    with open(source) as f:
        lines = f.read().split("\n")
    start = next(i for i, line in enumerate(lines) if line.startswith("GEOMETRY:"))
    n = int(lines[start].split()[1])
    points = [line.split() for line in lines[start + 1:start + 1 + n]]
    centre = [sum(float(p[k]) for p in points) / n for k in range(3)]
    moved = [" ".join([f"{float(p[k]) - centre[k]:.3f}" for k in range(3)] + p[3:]) for p in points]
    with open(path, "w") as out:
        out.write("\n".join(lines[:start + 1] + moved + lines[start + 1 + n:]))


def make_scenes(data_dir, work):
    """name -> (alignment file, PyMOL script); the centre is the one the viewer draws about."""
    os.makedirs(work, exist_ok=True)
    records = atom_lines(data_dir)
    first = [shifted(line, i, 0, 0) for i, line in enumerate(records[:10000])]
    grid = [shifted(records[i % len(records)], i, (i // len(records)) % 5 * 140.0, (i // len(records)) // 5 * 90.0)
            for i in range(50000)]
    # 700 units to each side: far beyond the view, within the 8.3 coordinate fields.
    aside = first + [shifted(line, 10000 * (k + 1) + i, dx, dy)
                     for k, (dx, dy) in enumerate(((700, 0), (-700, 0), (0, 700), (0, -700)))
                     for i, line in enumerate(records[:10000])]
    # An entry is shown as its surface or, when that does not load, as its structure; a
    # surface imported from an alignment is drawn about the origin.
    surface = os.path.join(work, "surface_157k.QELM")
    centred_surface(os.path.join(data_dir, "hiv_dimer_full_fine.QELM"), surface)
    one_atom = ["ATOM      1  CA  ALA A   1       0.000   0.000   0.000  1.00  0.00\n"]

    scenes = {}
    for name, lines in (("atoms_10000", first), ("atoms_50000", grid), ("atoms_offview", aside)):
        write_pdb(os.path.join(work, name + ".pdb"), lines)
        scenes[name] = (name + ".pdb", "no_surface.QELM", int(lines[0][22:26]), centroid(lines),
                        ["cmd.load('%s.pdb', 'm')" % name, "cmd.hide('everything')", "cmd.show('spheres')"], None)
    # The 50,000 atoms in the other looks: pocketview -look, PyMOL's own representation.
    for look in ("sticks", "cartoon"):
        scenes["atoms_50000_" + look] = ("atoms_50000.pdb", "no_surface.QELM", int(grid[0][22:26]), centroid(grid),
                                         ["cmd.load('atoms_50000.pdb', 'm')", "cmd.hide('everything')",
                                          "cmd.show('%s')" % look], look)
    write_pdb(os.path.join(work, "surface_157k.pdb"), one_atom)
    scenes["surface_157k"] = ("surface_157k.pdb", "surface_157k.QELM", 1, [0.0, 0.0, 0.0], [
        "from pymol.cgo import BEGIN, END, TRIANGLES, NORMAL, VERTEX, COLOR",
        f"lines = open({surface!r}).read().split('\\n')",
        "g = next(i for i, l in enumerate(lines) if l.startswith('GEOMETRY:'))",
        "n = int(lines[g].split()[1])",
        "p = [list(map(float, l.split()[:6])) for l in lines[g + 1:g + 1 + n]]",
        "t = next(i for i in range(g + 1 + n, len(lines)) if lines[i].startswith('TOPOLOGY:'))",
        "obj = [BEGIN, TRIANGLES, COLOR, 0.0, 0.5, 0.5]",
        "for l in lines[t + 1:t + 1 + int(lines[t].split()[1])]:",
        "    for c in map(int, l.split()[:3]):",
        "        obj += [NORMAL] + p[c][3:6] + [VERTEX] + p[c][0:3]",
        "obj.append(END)",
        "cmd.set('two_sided_lighting', 1)",
        "cmd.load_cgo(obj, 'surface')",
    ], None)

    made = {}
    for name, (pdb, qelm, residue, centre, load, look) in scenes.items():
        aln = os.path.join(work, name + ".aln")
        with open(aln, "w") as f:
            f.write(f"POCKETPDB {pdb}\nPOCKETQELM {qelm}\nPOCKETAA {{{residue}}}\n")
        script = os.path.join(work, name + "_pymol.py")
        view = (1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, -DISTANCE, *centre, 0.5 * DISTANCE, 2 * DISTANCE, 0)
        with open(script, "w") as f:
            f.write("from pymol import cmd\ncmd.set('auto_zoom', 0)\n" + "\n".join(load) + "\n"
                    f"cmd.set('field_of_view', 30)\ncmd.set_view({view!r})\n")
        made[name] = (aln, script, ["-look", look] if look else [])
    return made


def find_window(d, pid_process, title, timeout=180.0):
    """The program's biggest window called `title`, once it is mapped."""
    end = time.time() + timeout
    while time.time() < end:
        if pid_process.poll() is not None:
            raise RuntimeError(f"{title} ended with status {pid_process.returncode}")
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"], capture_output=True,
                             text=True).stdout.split()
        windows = [d.create_resource_object("window", int(w)) for w in out]
        windows = [w for w in windows if w.get_geometry().width >= SIZE]
        if windows:
            return windows[0]
        time.sleep(0.2)
    raise RuntimeError(f"no {title} window")


class FrameCounter:
    """Counts frames that reach a window, from the X server's damage reports."""

    def __init__(self, d, window):
        self.d, self.window = d, window
        geometry = window.get_geometry()
        self.half = geometry.width * geometry.height // 2
        self.code = d.query_extension("DAMAGE").first_event + damage.DamageNotifyCode
        d.damage_query_version()  # the extension answers nothing before this
        self.damage = window.damage_create(damage.DamageReportRawRectangles)
        d.sync()

    def wait_frame(self, stimulus, timeout=60.0):
        """Sends the stimulus and waits for the frame it brings; sends it again when a
        program lets one pass without drawing (a pointer move it merged with the last)."""
        end = time.time() + timeout
        stimulus()
        resend = time.time() + 5.0
        while time.time() < end:
            while self.d.pending_events():
                event = self.d.next_event()
                if event.type == self.code and event.area.width * event.area.height >= self.half:
                    return time.perf_counter()
            if time.time() > resend:
                stimulus()
                resend = time.time() + 5.0
            select.select([self.d], [], [], 0.5)
        raise RuntimeError("no frame within %.0f s" % timeout)


def measure(d, window, pid, stimulus, warmup=1.0, span=3.0):
    counter = FrameCounter(d, window)
    start = counter.wait_frame(stimulus)
    while time.perf_counter() - start < warmup:
        counter.wait_frame(stimulus)
    cpu_before = cpu_ticks(pid)
    times = [time.perf_counter()]
    while times[-1] - times[0] < span or len(times) < 6:
        times.append(counter.wait_frame(stimulus))
    cpu = (cpu_ticks(pid) - cpu_before) / TICKS
    intervals = [1000.0 * (b - a) for a, b in zip(times, times[1:])]
    return {"frame_ms": statistics.median(intervals), "cpu_ms": 1000.0 * cpu / len(intervals),
            "frames": len(intervals), "mean_ms": 1000.0 * (times[-1] - times[0]) / len(intervals)}


def measure_drag(d, window, pid):
    """measure() with the left button held over the middle of the window, the pointer
    moving one pixel right, one back, ... for each frame."""
    geometry = window.get_geometry()
    origin = window.translate_coords(d.screen().root, 0, 0)
    x, y = -origin.x + geometry.width // 2, -origin.y + geometry.height // 2
    xtest.fake_input(d, X.MotionNotify, x=x, y=y)
    xtest.fake_input(d, X.ButtonPress, 1)
    d.sync()
    step = [0]

    def drag():
        step[0] = 1 - step[0]
        xtest.fake_input(d, X.MotionNotify, x=x + step[0], y=y)
        d.flush()

    try:
        return measure(d, window, pid, drag)
    finally:
        xtest.fake_input(d, X.ButtonRelease, 1)
        d.sync()


def run_exposed(d, command, title, work):
    """Times a program that draws a frame for each Expose of its window."""
    process = subprocess.Popen(command, cwd=work, stdout=subprocess.DEVNULL)
    try:
        window = find_window(d, process, title)
        wait_idle(process.pid)

        geometry = window.get_geometry()
        exposure = Expose(window=window, x=0, y=0, width=geometry.width, height=geometry.height, count=0)

        def expose():
            window.send_event(exposure, event_mask=X.ExposureMask)
            d.flush()

        return measure(d, window, process.pid, expose)
    finally:
        process.kill()
        process.wait()


def run_pymol(d, script, work):
    process = subprocess.Popen(PYMOL + [script], cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = find_window(d, process, "PyMOL")
        # PyMOL's event loop polls: about 1 % of a core while nothing happens.
        wait_idle(process.pid, quiet=2.0, timeout=300, share=0.05)
        return measure_drag(d, window, process.pid)
    finally:
        process.kill()
        process.wait()


def main():
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    program, floor, mesh_floor = (os.path.abspath(path) for path in sys.argv[1:4])
    data_dir, work = sys.argv[4], os.path.abspath(sys.argv[5])
    repetitions = int(sys.argv[6]) if len(sys.argv) > 6 else 3
    scenes = make_scenes(data_dir, work)
    if len(sys.argv) > 7:
        scenes = {name: scenes[name] for name in sys.argv[7:]}
    d = xdisplay.Display()
    floors = {"atoms_10000": ["floor"], "surface_157k": ["mesh_floor"]}
    players = {name: ["pocketview", "pymol"] + floors.get(name, []) for name in scenes}
    runs = {name: {who: [] for who in players[name]} for name in scenes}
    run = {"pocketview": lambda aln, script, look: run_exposed(
               d, [program, "-renderAlignment", os.path.basename(aln), *look], VIEWER_TITLE, work),
           "floor": lambda aln, script, look: run_exposed(d, [floor, os.path.splitext(aln)[0] + ".pdb"],
                                                          "impostor floor", work),
           "mesh_floor": lambda aln, script, look: run_exposed(d, [mesh_floor, os.path.splitext(aln)[0] + ".QELM"],
                                                               "mesh floor", work),
           "pymol": lambda aln, script, look: run_pymol(d, script, work)}
    for r in range(repetitions):
        for name, (aln, script, look) in scenes.items():
            order = players[name][r % len(players[name]):] + players[name][:r % len(players[name])]
            for who in order:
                result = run[who](aln, script, look)
                runs[name][who].append(result)
                print(f"# {name} {who}: {result}", file=sys.stderr, flush=True)
    medians = {name: {who: {key: statistics.median(run[key] for run in results) for key in ("frame_ms", "cpu_ms")}
                      for who, results in by.items()} for name, by in runs.items()}
    print(json.dumps({"medians": medians, "runs": runs}))


if __name__ == "__main__":
    main()
