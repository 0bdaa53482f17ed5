#!/usr/bin/python3
"""-renderAlignment in the real program (needs an X display): the entries enter the
scene with their fits, the superposed surfaces overlap on screen, and export writes
them where expected.json's independent fit puts them, as -export does without a window.

Usage: pocketview_alignment_window_test.py POCKETVIEW_WIDGET_REPORT DATA_DIR
"""

import json
import os
import subprocess
import sys
import time

from window_test import (Program, check, click, close_and_wait, exit_status, object_pixels, qelm_points,
                         read_report, scratch_with, type_into, wait_picture)


def mask(picture):
    return set(object_pixels(picture))


def apply(m, p):
    return tuple(m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r] for r in range(3))


def green(picture):
    """Pixels in the ligand carbons' green."""
    return picture.count(lambda p: p[1] > 100 and p[1] > p[0] + 50 and p[1] > p[2] + 50, 0, 0, picture.width, picture.height)


def alignment_session(path, data, aln, rmsds):
    scratch = scratch_with(data, *os.listdir(data))
    report = os.path.join(scratch, "widgets.tsv")
    program = Program(path, dict(os.environ, PV_WIDGET_REPORT=report), args=["-renderAlignment", aln], cwd=scratch)
    entries = json.load(open(os.path.join(data, "expected.json")))["alignments"][aln]
    labels = [f"{e['qelm']}    RMSD: {rmsd}" for e, rmsd in zip(entries, rmsds)]
    for i, label in enumerate(labels):
        check(program.wait_line(f"New QELM [{label}] file imported from Alignment File! (numQelms: {i})\n"),
              f"{aln}: entry {i} imported as {label!r}")

    rects = [read_report(report, nth=i) for i in range(len(entries))]
    check(all(label in rects[0] for label in labels), f"{aln}: a panel per entry, titled with its label")
    click(rects[0], "draw Axes")

    # Each entry alone on screen covers much the same pixels as entry 0 alone.
    for i in range(1, len(entries)):
        click(rects[i], "draw ")
    alone = [mask(wait_picture(program.viewer, lambda p: len(mask(p)) > 500))]
    for i in range(1, len(entries)):
        click(rects[i - 1], "draw ")
        click(rects[i], "draw ")
        time.sleep(0.5)
        alone.append(mask(wait_picture(program.viewer, lambda p: len(mask(p)) > 500)))
    for i in range(1, len(entries)):
        a, b = alone[0], alone[i]
        overlap = len(a & b) / max(1, len(a | b))
        print(f"{aln}: entry {i} shares {overlap:.2f} of its pixels with entry 0", flush=True)
        check(len(a) > 500 and overlap > 0.8, f"{aln}: entry {i} lies over entry 0 on screen")

    type_into(rects[0], "output header", "out")
    for i in range(len(entries)):
        check(program.wait_line(f"Outputted file: [out-{i}.QELM]\n"), f"{aln}: out-{i}.QELM written")
    for i, entry in enumerate(entries):
        source = qelm_points(os.path.join(data, entry["qelm"]))
        written = qelm_points(os.path.join(scratch, f"out-{i}.QELM"))
        worst = max(abs(a - b) for p, q in zip(source, written) for a, b in zip(apply(entry["transform_column_major"], p), q))
        check(len(written) == len(source) and worst < 1e-3,
              f"{aln}: out-{i}.QELM at the independently fitted position (worst {worst:.1e})")
    check(program.wait_line("Output PDB file [out-pocket.pdb] generated successfully!\n"), f"{aln}: out-pocket.pdb written")
    for i in range(len(entries)):
        check(program.wait_line(f"Output PDB file [out-{i}.pdb] generated successfully!\n"), f"{aln}: out-{i}.pdb written")

    # Without a window, -export writes the same files, byte for byte.
    headless = scratch_with(data, *os.listdir(data))
    status = subprocess.run([path, "-export", aln, "out"], cwd=headless, capture_output=True, timeout=60).returncode
    names = sorted(n for n in os.listdir(scratch) if n.startswith("out"))
    same = names == sorted(n for n in os.listdir(headless) if n.startswith("out")) and all(
        open(os.path.join(scratch, n), "rb").read() == open(os.path.join(headless, n), "rb").read() for n in names)
    check(status == 0 and same, f"{aln}: -export {aln} out writes {', '.join(names)} as the window did")

    # Each entry's "residues" box shows its pocket residues over the entry's surface;
    # hiv_A.pdb holds the inhibitor, drawn with green carbons.
    for i in range(len(entries)):
        click(rects[i], "residues")
    picture = wait_picture(program.viewer, lambda p: green(p) > 100 or aln != "hiv.aln")
    check(aln != "hiv.aln" or green(picture) > 100, f"{aln}: the inhibitor shows among the pocket residues")
    close_and_wait(program)


def main():
    report_build, data = sys.argv[1:3]
    alignment_session(report_build, data, "hiv.aln", ["0.000000", "0.206539"])
    alignment_session(report_build, data, "lacHP_1lcd_models.aln", ["0.000000", "0.467403", "0.568521"])
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
