#!/usr/bin/python3
"""The "remove" button of an object's panel in the real program (needs an X display):
the middle entry of a three-entry alignment leaves the drawing with its residues, its
panel goes, the other entries stay where their fits put them, and export writes only
them, each where expected.json's independent fit puts it.

Usage: remove_object_window_test.py POCKETVIEW_WIDGET_REPORT DATA_DIR
"""

import json
import os
import sys

from window_test import (Program, check, click, close_and_wait, exit_status, object_pixels, qelm_points,
                         read_report, scratch_with, type_into, wait_picture)

ALN = "lacHP_1lcd_models.aln"
RMSDS = ["0.000000", "0.467403", "0.568521"]


def apply(m, p):
    return tuple(m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r] for r in range(3))


def models(path):
    return sum(1 for line in open(path) if line.startswith("MODEL "))


def removes(report):
    return sum(1 for line in open(report) if line.startswith("button\tremove\t"))


def main():
    path, data = sys.argv[1:3]
    scratch = scratch_with(data, *os.listdir(data))
    report = os.path.join(scratch, "widgets.tsv")
    program = Program(path, dict(os.environ, PV_WIDGET_REPORT=report), args=["-renderAlignment", ALN], cwd=scratch)
    entries = json.load(open(os.path.join(data, "expected.json")))["alignments"][ALN]
    labels = [f"{e['qelm']}    RMSD: {rmsd}" for e, rmsd in zip(entries, RMSDS)]
    check(program.wait_line(f"New QELM [{labels[2]}] file imported from Alignment File! (numQelms: 2)\n"),
          "the three entries are imported")
    rects = [read_report(report, nth=i) for i in range(3)]
    check(removes(report) == 3, "each entry's panel has a remove button")

    # Entry 1 alone, with its residues: every lit pixel is its own.
    click(rects[0], "draw Axes")
    click(rects[0], "draw ")
    click(rects[2], "draw ")
    click(rects[1], "residues")
    alone = wait_picture(program.viewer, lambda p: len(object_pixels(p)) > 500)
    check(len(object_pixels(alone)) > 500, "entry 1 and its residues show alone")

    click(rects[1], "remove")
    check(program.wait_line(f"Removed [{labels[1]}] from the scene\n"), "the removal is reported")
    empty = wait_picture(program.viewer, lambda p: not object_pixels(p))
    check(not object_pixels(empty), "the drawing no longer shows entry 1 nor its residues")

    after = [read_report(report, nth=i) for i in range(3)]
    check(labels[1] not in after[0] and labels[0] in after[0] and labels[2] in after[0],
          "entry 1's panel is gone, the others stay")
    check(removes(report) == 2, "two remove buttons are left")
    # Entry 2's panel moved up into entry 1's place: its "draw " box is the second one.
    click(after[1], "draw ")
    shown = wait_picture(program.viewer, lambda p: len(object_pixels(p)) > 500)
    check(len(object_pixels(shown)) > 500, "entry 2 still shows")

    type_into(after[0], "output header", "out")
    for i in (0, 1):
        check(program.wait_line(f"Outputted file: [out-{i}.QELM]\n"), f"out-{i}.QELM written")
    check(program.wait_line("Output PDB file [out-pocket.pdb] generated successfully!\n"), "out-pocket.pdb written")
    for e in (0, 2):
        check(program.wait_line(f"Output PDB file [out-{e}.pdb] generated successfully!\n"),
              f"entry {e}'s structure written as out-{e}.pdb")
    check(not os.path.exists(os.path.join(scratch, "out-2.QELM")), "no third surface file")
    check(not os.path.exists(os.path.join(scratch, "out-1.pdb")), "no structure file for the removed entry")
    check(models(os.path.join(scratch, "out-pocket.pdb")) == 2, "the pocket file holds two entries' residues")
    for written, entry in ((0, entries[0]), (1, entries[2])):
        source = qelm_points(os.path.join(data, entry["qelm"]))
        placed = qelm_points(os.path.join(scratch, f"out-{written}.QELM"))
        worst = max(abs(a - b) for p, q in zip(source, placed)
                    for a, b in zip(apply(entry["transform_column_major"], p), q))
        check(len(placed) == len(source) and worst < 1e-3,
              f"out-{written}.QELM is entry {entry['entry']} at its fitted position (worst {worst:.1e})")
    close_and_wait(program)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
