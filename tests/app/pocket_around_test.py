#!/usr/bin/python3
"""-pocketAround and -makeSurface -around against an independent neighbour search (gemmi).

Usage: pocket_around_test.py POCKETVIEW DATA_DIR

For each structure and ligand the expected lists come from gemmi's NeighborSearch over
the ATOM residues of the first model, first conformations, distances measured again
in double precision.
"""

import os
import subprocess
import sys
import tempfile

import gemmi

from reference_structures import read_model
from window_test import check, exit_status

program, data = sys.argv[1], sys.argv[2]


def expected_lists(name, ligand, reach):
    """(ligand copy, POCKETAA list) for each copy the ligand word names, in file order."""
    model = read_model(os.path.join(data, name))
    ns = gemmi.NeighborSearch(model, gemmi.UnitCell(), reach + 1).populate()
    order = {}
    for chain in model:
        for res in chain:
            if res.het_flag == "A":
                order[(chain.name, res.seqid.num, res.seqid.icode)] = len(order)
    parts = ligand.split(":")
    copies = []
    for chain in model:
        for res in chain:
            if res.het_flag != "H" or res.name != parts[-1 if len(parts) == 1 else 1]:
                continue
            if len(parts) == 3 and (chain.name != parts[0] or str(res.seqid.num) != parts[2]):
                continue
            near = set()
            for atom in res:
                for mark in ns.find_atoms(atom.pos, "\0", radius=reach + 0.5):
                    cra = mark.to_cra(model)
                    if cra.residue.het_flag == "A" and cra.atom.pos.dist(atom.pos) <= reach:
                        near.add((cra.chain.name, cra.residue.seqid.num, cra.residue.seqid.icode))
            texts = []
            for key in sorted(near, key=order.get):
                chain_name, num, icode = key
                texts.append((chain_name + ":" if chain_name else "") + str(num) + (icode if icode != " " else ""))
            copies.append((res[0].serial, f"{chain.name}:{res.name}:{res.seqid.num}", "{" + ",".join(texts) + "}"))
    # In file order.
    return [(copy, text) for _, copy, text in sorted(copies)]


def run(*args):
    return subprocess.run([program, *args], capture_output=True, text=True, timeout=120)


# A sugar on two chains, a sugar chain of its own, a cofactor beside DNA, two drugs
# (one without a chain name, one in mmCIF); every name, and one copy with its chain.
cases = [
    ("corpus/pdb3o21.pdb.gz", "NAG", None),
    ("corpus/pdb3o21.pdb.gz", "B:NAG:390", None),
    ("glua2_3hsy.pdb.gz", "NAG", 4.0),
    ("glua2_3hsy.pdb.gz", "C:NAG:1", None),
    ("mtase_3mht.pdb.gz", "SAH", None),
    ("mtase_3mht.pdb.gz", "A:SAH:328", 3.5),
    ("hiv_A.pdb", "478", None),
    ("hiv_A.pdb", ":478:200", 6.0),
    ("baz2b_4cup.cif.gz", "ZYB", None),
    ("baz2b_4cup.cif.gz", "A:ZYB:2971", 4.5),
]
for name, ligand, reach in cases:
    args = [os.path.join(data, name), ligand] + (["-distance", str(reach)] if reach else [])
    result = run("-pocketAround", *args)
    expected = expected_lists(name, ligand, reach or 5.0)
    shown = f"{name} {ligand} {reach or 5}"
    check(result.returncode == 0 and expected, f"{shown}: status 0 with copies to compare ({len(expected)})")
    check(result.stdout == "".join(lst + "\n" for _, lst in expected), f"{shown}: the lists equal gemmi's")
    labels = [line.split(":", 3)[:3] for line in result.stderr.splitlines() if " residues within " in line]
    check([":".join(label) for label in labels] == [copy for copy, _ in expected],
          f"{shown}: each copy is named on standard error")
    print(result.stdout, end="", flush=True)

# Bad input: an ERROR line on standard output, status 1, no list.
bad = [
    (["corpus/pdb3o21.pdb.gz", "XYZ"], "ERROR: No ligand [XYZ] in ", "its HETATM residues: NAG (9), PO4 (2), HOH (578)."),
    (["corpus/pdb3o21.pdb.gz", "A:NAG:999"], "ERROR: No ligand [A:NAG:999] in ",
     "its NAG copies: A:NAG:390, A:NAG:391, B:NAG:390, C:NAG:390, C:NAG:391, C:NAG:392, D:NAG:390, D:NAG:391, "
     "D:NAG:392."),
    (["hiv_B.pdb", "NAG"], "ERROR: No ligand [NAG] in ", "it has no HETATM records."),
    (["mtase_3mht.pdb.gz", "SAH", "-distance", "0.5"], "ERROR: No residue of ", "within 0.5 A of ligand [A:SAH:328]."),
    # The mannose at the tip of a glycan chain has no protein atom within 5 A.
    (["glua2_3hsy.pdb.gz", "BMA"], "ERROR: No residue of ", "within 5 A of ligand [C:BMA:3]."),
    (["mtase_3mht.pdb.gz", "A:SAH"], "ERROR: The ligand [A:SAH] is neither", "Usage:"),
    (["mtase_3mht.pdb.gz", "SAH", "-distance", "-2"], "ERROR: Option [-distance] needs a number greater", "Usage:"),
    (["mtase_3mht.pdb.gz", "SAH", "-distance"], "ERROR: Option [-distance] needs a value.", "Usage:"),
    (["mtase_3mht.pdb.gz"], "ERROR: -pocketAround needs a structure file and a ligand.", "Usage:"),
    (["no_such.pdb", "SAH"], "ERROR: Could not read structure file [no_such.pdb].", ""),
]
for words, start, part in bad:
    words = [os.path.join(data, w) if w.endswith((".gz", ".pdb")) and w != "no_such.pdb" else w for w in words]
    result = run("-pocketAround", *words)
    shown = " ".join(words[1:])
    check(result.returncode == 1 and result.stdout.startswith(start) and part in result.stdout,
          f"bad input {shown!r}: {start.strip()!r} and status 1 (got {result.stdout[:200]!r})")
    check(not any(line.startswith("{") for line in result.stdout.splitlines()), f"bad input {shown!r}: no list written")

# -makeSurface -around: the surface cut to the residues -pocketAround names.
with tempfile.TemporaryDirectory() as scratch:
    structure_path = os.path.join(data, "hiv_A.pdb")
    around = os.path.join(scratch, "around.QELM")
    listed = os.path.join(scratch, "listed.QELM")
    pocket = run("-pocketAround", structure_path, "478").stdout.strip()
    first = run("-makeSurface", structure_path, around, "-around", "478", "-gridSpacing", "1")
    second = run("-makeSurface", structure_path, listed, pocket, "-gridSpacing", "1")
    check(first.returncode == 0 and second.returncode == 0, "-makeSurface -around and with the list: status 0")
    with open(around) as a, open(listed) as b:
        check(a.read() == b.read(), "-makeSurface -around writes the surface of the residues -pocketAround lists")
    for words, start in [
        (["-around", "NAG"], "ERROR: No ligand [NAG] in "),
        (["-around", "478", "8,23"], "ERROR: -around and a residue list"),
        (["-distance", "4"], "ERROR: -distance needs -around"),
    ]:
        out = os.path.join(scratch, "bad.QELM")
        result = run("-makeSurface", structure_path, out, *words)
        check(result.returncode == 1 and result.stdout.startswith(start) and not os.path.exists(out),
              f"-makeSurface {' '.join(words)}: {start!r}, status 1, nothing written (got {result.stdout[:120]!r})")

sys.exit(exit_status())
