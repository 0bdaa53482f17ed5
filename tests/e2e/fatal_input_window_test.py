#!/usr/bin/python3
"""Start-up as a user meets it: command lines and fatal input errors (needs an X display).

Usage: fatal_input_window_test.py POCKETVIEW DATA_DIR

A command line naming no mode ends at once with status 0, silently; input that cannot
be used ends the program with status 1 and its exact message, and no window is left
open. Each case runs in a scratch folder holding links to the data and its own small
broken file.
"""

import os
import subprocess
import sys

from window_test import check, exit_status, scratch_with

DATA_FILES = ("hiv_A.pdb", "hiv_B.pdb", "hiv_A_pocket.QELM", "hiv_B_pocket.QELM")
ENTRY_A = "POCKETPDB hiv_A.pdb\nPOCKETQELM hiv_A_pocket.QELM\nPOCKETAA {8,23,25}\n"

# (what, command line, broken file (name, text) or None, exit status, exact output)
CASES = [
    ("an unknown flag", ["-renderalignment", "hiv.aln"], None, 0, ""),
    ("a mode without its file", ["-addVolumeProbes"], None, 0, ""),
    ("a malformed surface for the probe editor", ["-addVolumeProbes", "bad.QELM"],
     ("bad.QELM", "GEOMETRY: 3\n1.0 2.0\n"), 1,
     "Parsing Surface Geometry File: [bad.QELM]\n"
     "ERROR: The file ends after line 2, inside the block of 3 point lines that follows the GEOMETRY: line on line 1.\n"),
    ("a malformed alignment file", ["-renderAlignment", "bad.aln"],
     ("bad.aln", ENTRY_A + "POCKETPDB hiv_B.pdb\nPOCKETAA {8,23,25}\n"), 1,
     "Parsing Surface Geometry File: [hiv_A_pocket.QELM]\nPARSING COLORS\n"
     "ERROR: POCKETQELM definition not in right spot! exitting!\n"),
    ("an alignment whose residues are missing", ["-renderAlignment", "missing.aln"],
     ("missing.aln", ENTRY_A.replace("{8,23,25}", "{8,23,25,999}") +
      "POCKETPDB hiv_B.pdb\nPOCKETQELM hiv_B_pocket.QELM\nPOCKETAA {8,23,25,999}\n"), 1,
     "Parsing Surface Geometry File: [hiv_A_pocket.QELM]\nPARSING COLORS\n"
     "Parsing Surface Geometry File: [hiv_B_pocket.QELM]\n"
     "ERROR: PDB file does not contain the amino acids required for alignment! Exitting!\n"),
]


def windows_open():
    found = subprocess.run(["xdotool", "search", "--name", "."], capture_output=True, text=True).stdout.split()
    return len(found)


def main():
    pocketview, data = sys.argv[1:3]
    before = windows_open()
    for what, args, broken, status, expected in CASES:
        scratch = scratch_with(data, *DATA_FILES)
        if broken:
            with open(os.path.join(scratch, broken[0]), "w") as f:
                f.write(broken[1])
        try:
            run = subprocess.run([pocketview, *args], cwd=scratch, capture_output=True, text=True, timeout=20)
            result = (run.returncode, run.stdout + run.stderr)
        except subprocess.TimeoutExpired:
            result = (None, "still running after 20 s")
        print(f"{what}: {result!r}", flush=True)
        check(result[0] == status, f"{what}: exit status {status}")
        check(result[1] == expected, f"{what}: the exact output")
        check(windows_open() == before, f"{what}: no window left open")
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
