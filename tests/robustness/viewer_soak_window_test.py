#!/usr/bin/python3
"""Soak test of the viewer's real windows (needs an X display).

Usage: viewer_soak_window_test.py POCKETVIEW_WIDGET_REPORT DATA_DIR [FILES] [--sanitized]

Adds FILES (default 200) small structure and surface files one after another by
typing their names into the "new protein" box, checks that each is reported as
found and displayed, and that memory grows only with what was loaded; then keeps
the viewer drawing frames for two minutes and checks that memory stays flat.

The program runs on Mesa's softpipe rasterizer: llvmpipe keeps the triangles of a
whole frame binned in memory, some 40 kB an atom until it levels off near 100 MB,
which would hide the program's own growth. With --sanitized (a build with
AddressSanitizer, whose quarantine holds freed memory) the memory figures are
printed but not checked; that run is there for memory errors.
"""

import os
import sys
import tempfile
import time

from window_test import Program, check, close, drag, exit_status, geometry, read_report, type_into


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def window_area(window):
    _, _, width, height = geometry(window)
    return width * height


def make_files(data_dir, folder, count):
    """Short names (the box holds 49 characters): sNNN.pdb with 20 atoms cut from a real
    structure, qNNN.QELM with a small closed surface (an octahedron) moved apart."""
    with open(os.path.join(data_dir, "hiv_A.pdb")) as f:
        atoms = [line for line in f if line.startswith("ATOM")]
    names, loaded_bytes = [], 0
    for i in range(count):
        if i % 2 == 0:
            name = f"s{i:03d}.pdb"
            start = (i * 7) % (len(atoms) - 20)
            text = "".join(atoms[start:start + 20])
        else:
            name = f"q{i:03d}.QELM"
            x, y = (i % 10) * 3.0 - 15.0, (i // 10) * 1.5 - 15.0
            corners = [(1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1)]
            faces = [(0, 2, 4), (2, 1, 4), (1, 3, 4), (3, 0, 4), (2, 0, 5), (1, 2, 5), (3, 1, 5), (0, 3, 5)]
            text = f"# surface {i}\nGEOMETRY: 6\n"
            text += "".join(f"{x + cx:.3f} {y + cy:.3f} {cz:.3f} {cx} {cy} {cz}\n" for cx, cy, cz in corners)
            text += "TOPOLOGY: 8\n" + "".join(f"{a} {b} {c}\n" for a, b, c in faces)
        with open(os.path.join(folder, name), "w") as f:
            f.write(text)
        names.append(name)
        loaded_bytes += len(text)
    return names, loaded_bytes


def add_by_name(program, rects, name):
    type_into(rects, "new protein", name, delay_ms=30)
    return program.wait_line(f"File [{name}] found and displayed!\n", timeout=20.0)


def main():
    args = [a for a in sys.argv[1:] if a != "--sanitized"]
    check_memory = len(args) == len(sys.argv) - 1
    report_build, data_dir = map(os.path.abspath, args[:2])
    count = int(args[2]) if len(args) > 2 else 200
    folder = tempfile.mkdtemp()
    names, loaded_bytes = make_files(data_dir, folder, count)
    report = os.path.join(folder, "widgets.tsv")
    os.chdir(folder)  # the names are typed relative to it
    program = Program(report_build, dict(os.environ, PV_WIDGET_REPORT=report, GALLIUM_DRIVER="softpipe"))
    rects = read_report(report)
    check("new protein" in rects, "report names the 'new protein' box")
    time.sleep(1.0)
    start_rss = rss_kb(program.proc.pid)

    # The first files also pay for what is set up once (reader buffers, sphere and
    # panel resources); growth is measured from the tenth file on.
    started = time.time()
    reported, warm_rss, warm_area = 0, None, None
    for i, name in enumerate(names):
        if add_by_name(program, rects, name):
            reported += 1
        else:
            check(False, f"{name} reported as found and displayed")
            break
        if i == 9:
            time.sleep(1.0)
            warm_rss, warm_area = rss_kb(program.proc.pid), window_area(program.controls)
    check(reported == count, f"all {count} files reported as found and displayed ({reported})")
    time.sleep(1.0)
    end_rss, end_area = rss_kb(program.proc.pid), window_area(program.controls)
    measured = max(reported - 10, 1)
    growth = end_rss - (warm_rss or end_rss)
    # Every file appends a panel, so the Controls window grows; the GL driver keeps
    # about 24 bytes per pixel of it (colour and depth buffers and the copy shown).
    window_kb = 24 * (end_area - (warm_area or end_area)) / 1024
    per_file = (growth - window_kb) / measured
    print(f"added {reported} files ({loaded_bytes} bytes of text) in {time.time() - started:.0f} s; RSS {start_rss} kB "
          f"at the start, {warm_rss} kB after 10 files, {end_rss} kB at the end; Controls window "
          f"{warm_area} -> {end_area} pixels ({window_kb:.0f} kB at 24 bytes a pixel): {per_file:.1f} kB per later file "
          "besides the window", flush=True)
    # Each file's atoms or points, its panel and its draw state take a few kB; a
    # leaked read buffer or a copy of the scene per file would take far more.
    if check_memory:
        check(per_file < 64, "memory grows only with what was loaded (under 64 kB per file besides the window)")

    # Frames keep coming while the camera is turned; memory must stay flat.
    rects = read_report(report)
    samples = []
    idle_end = time.time() + 120.0
    while time.time() < idle_end:
        drag(rects, "Rotation", 20, 10)
        drag(rects, "Rotation", -20, -10)
        samples.append(rss_kb(program.proc.pid))
    warm = samples[min(2, len(samples) - 1)]
    print(f"120 s of frames: RSS {samples[0]} kB, after warm-up {warm} kB, at the end {samples[-1]} kB "
          f"({len(samples)} samples)", flush=True)
    if check_memory:
        check(samples[-1] - warm < 2048, "no growth while frames are drawn")

    close(program.viewer)
    status = program.wait_exit(timeout=60.0)
    check(status == 0, f"closing the drawing window ends the process with status 0 ({status})")
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
