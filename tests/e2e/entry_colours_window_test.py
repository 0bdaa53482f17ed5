#!/usr/bin/python3
"""Telling the entries of an alignment apart in the real program (needs an X display),
on the HIV-1 protease pair: each entry's residues have their own carbon colour (entry 0
grey, entry 1 orange), the "entry colours" box colours each surface by its entry
instead of by element, and a see-through ("trans") surface keeps its per-point colours.

Usage: entry_colours_window_test.py POCKETVIEW_WIDGET_REPORT DATA_DIR
"""

import os
import sys

from window_test import Program, check, click, close_and_wait, exit_status, read_report, scratch_with, settled

HIV = ["hiv.aln", "hiv_A.pdb", "hiv_B.pdb", "hiv_A_pocket.QELM", "hiv_B_pocket.QELM"]


def orange(p):
    return p[0] > 120 and 0.35 * p[0] < p[1] < 0.75 * p[0] and p[2] < 0.2 * p[0]


def grey(p):
    return p[0] > 40 and max(p) - min(p) < 12


def red(p):
    return p[0] > 60 and p[1] < 0.25 * p[0] and p[2] < 0.25 * p[0]


def blue(p):
    return p[2] > 60 and p[0] < 0.25 * p[2] and p[1] < 0.25 * p[2]


def olive(p):
    return p[0] > 40 and abs(p[0] - p[1]) < 25 and p[2] < p[0] // 2


def teal(p):
    return p[1] > 40 and abs(p[1] - p[2]) < 25 and p[0] < p[1] // 2


def counts(picture):
    """How many pixels of each colour, every second row and column."""
    tests = {"orange": orange, "grey": grey, "red": red, "blue": blue, "olive": olive, "teal": teal}
    found = dict.fromkeys(tests, 0)
    for y in range(0, 600, 2):
        for x in range(0, 600, 2):
            p = picture.at(x, y)
            for name, test in tests.items():
                found[name] += test(p)
    return found


def shown(program, what):
    picture = settled(program.viewer)
    found = counts(picture)
    print(f"{what}: {found}", flush=True)
    return found, picture


def differing(a, b):
    return sum(1 for y in range(0, 600, 2) for x in range(0, 600, 2) if a.at(x, y) != b.at(x, y))


def main():
    path, data = sys.argv[1:3]
    folder = scratch_with(data, *HIV)
    report = os.path.join(folder, "widgets.tsv")
    program = Program(path, dict(os.environ, PV_WIDGET_REPORT=report), args=["-renderAlignment", "hiv.aln"],
                      cwd=folder)
    a, b = [read_report(report, nth=i) for i in range(2)]
    check("entry colours" in a, "Global Controls hold the \"entry colours\" box")
    click(a, "draw Axes")
    click(a, "fit")

    # Residues alone, one entry at a time.
    for entry in (a, b):
        click(entry, "draw ")
    click(a, "residues")
    first, _ = shown(program, "entry 0's residues")
    click(a, "residues")
    click(b, "residues")
    second, _ = shown(program, "entry 1's residues")
    check(first["grey"] > 100 and first["orange"] == 0, "entry 0's carbons stay grey")
    check(second["orange"] > 100 and second["orange"] > 3 * second["grey"], "entry 1's carbons are orange")
    click(b, "residues")

    # Each surface alone, in element colours (entry 0 has per-point colours, entry 1 none),
    # then in entry colours.
    click(a, "draw ")
    elements, _ = shown(program, "entry 0's surface by element")
    check(elements["red"] > 50 and elements["blue"] > 50, "entry 0's surface shows its oxygens and nitrogens")
    click(a, "entry colours")
    tinted, _ = shown(program, "entry 0's surface by entry")
    check(tinted["red"] == 0 and tinted["blue"] == 0 and tinted["grey"] > 1000, "in entry colours it is grey all over")
    click(a, "draw ")
    click(b, "draw ")
    tinted, _ = shown(program, "entry 1's surface by entry")
    check(tinted["orange"] > 1000 and tinted["teal"] == 0, "entry 1's surface is orange instead of teal")
    click(a, "entry colours")
    check(shown(program, "entry 1's surface by element")[0]["teal"] > 1000, "the box off: teal again")
    click(b, "draw ")

    # See-through, entry 0's surface keeps its per-point colours.
    click(a, "draw ")
    click(a, "trans")
    see_through, alone = shown(program, "entry 0's surface, trans")
    check(see_through["red"] > 50 and see_through["blue"] > 50, "a see-through surface keeps its oxygens and nitrogens")
    check(see_through["olive"] < see_through["grey"] // 10, "and does not turn olive")
    click(a, "residues")
    _, inside = shown(program, "entry 0's surface, trans, over its residues")
    changed = differing(inside, alone)
    print(f"{changed} pixels change when the residues are shown under it", flush=True)
    check(changed > 500, "the residues show through it")
    close_and_wait(program)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
