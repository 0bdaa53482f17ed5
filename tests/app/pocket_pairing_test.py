#!/usr/bin/python3
"""Pairing by sequence, the fitted atoms and -report, against independent code.

Usage: pocket_pairing_test.py POCKETVIEW DATA_DIR EXAMPLES_DIR

Pairs come from Biopython's PairwiseAligner (BLOSUM62, gap opening -10, extension
-0.5) over sequences read by gemmi; fits from numpy (the best proper rotation);
-report rows from what -picture prints for the same alignment (the viewer's lines).
"""

import csv
import io
import os
import re
import subprocess
import sys
import tempfile

import gemmi
import numpy
from Bio import Align
from Bio.Align import substitution_matrices
from Bio.Data.PDBData import protein_letters_3to1_extended

from reference_structures import read_model
from window_test import check, exit_status

program, data, examples = sys.argv[1], sys.argv[2], sys.argv[3]
scratch = tempfile.mkdtemp()

aligner = Align.PairwiseAligner()
aligner.mode = "global"
aligner.substitution_matrix = substitution_matrices.load("BLOSUM62")
aligner.open_gap_score = -10
aligner.extend_gap_score = -0.5


def run(*args, cwd=None):
    return subprocess.run([program, *args], capture_output=True, text=True, timeout=300, cwd=cwd)


def model(name):
    return read_model(os.path.join(data, name))


def chain_residues(mdl, chain):
    return [r for r in mdl[chain] if r.het_flag == "A"]


def letter(name):
    code = protein_letters_3to1_extended.get(name, "X")
    return code if len(code) == 1 else "X"


def around(mdl, chain, ligand_number, reach):
    """The residues of the chain with an atom within reach of the ligand (gemmi)."""
    ns = gemmi.NeighborSearch(mdl, gemmi.UnitCell(), reach + 1).populate()
    ligand = next(r for r in mdl[chain] if r.het_flag == "H" and r.seqid.num == ligand_number)
    near = set()
    for atom in ligand:
        for mark in ns.find_atoms(atom.pos, "\0", radius=reach + 0.5):
            cra = mark.to_cra(mdl)
            if cra.residue.het_flag == "A" and cra.chain.name == chain and cra.atom.pos.dist(atom.pos) <= reach:
                near.add(cra.residue.seqid.num)
    return [r.seqid.num for r in chain_residues(mdl, chain) if r.seqid.num in near]


def interface(mdl, chain, other, reach):
    """The residues of chain with an atom within reach of chain other (gemmi)."""
    ns = gemmi.NeighborSearch(mdl, gemmi.UnitCell(), reach + 1).populate()
    near = set()
    for res in chain_residues(mdl, other):
        for atom in res:
            for mark in ns.find_atoms(atom.pos, "\0", radius=reach + 0.5):
                cra = mark.to_cra(mdl)
                if cra.chain.name == chain and cra.residue.het_flag == "A" and cra.atom.pos.dist(atom.pos) <= reach:
                    near.add(cra.residue.seqid.num)
    return [r.seqid.num for r in chain_residues(mdl, chain) if r.seqid.num in near]


def expected_pairs(ref, ref_chain, ref_listed, entry, entry_chain, entry_listed):
    """(ref number, entry number) in the entry's list order, and the identity in percent."""
    ref_res, entry_res = chain_residues(ref, ref_chain), chain_residues(entry, entry_chain)
    a = "".join(letter(r.name) for r in ref_res)
    b = "".join(letter(r.name) for r in entry_res)
    alignment = aligner.align(a, b)[0]
    partner = {}
    identical = 0
    for (s1, e1), (s2, e2) in zip(*alignment.aligned):
        for k in range(e1 - s1):
            partner[s2 + k] = s1 + k
            identical += a[s1 + k] == b[s2 + k]
    pairs = []
    for number in entry_listed:
        j = next(i for i, r in enumerate(entry_res) if r.seqid.num == number)
        if j in partner and ref_res[partner[j]].seqid.num in ref_listed:
            pairs.append((ref_res[partner[j]], entry_res[j]))
    return pairs, 100.0 * identical / min(len(a), len(b))


def kabsch_rmsd(fixed, moving):
    p, q = numpy.array(fixed), numpy.array(moving)
    p0, q0 = p - p.mean(axis=0), q - q.mean(axis=0)
    u, s, vt = numpy.linalg.svd(q0.T @ p0)
    d = numpy.sign(numpy.linalg.det(u @ vt))
    rotation = u @ numpy.diag([1, 1, d]) @ vt
    return float(numpy.sqrt(((q0 @ rotation - p0) ** 2).sum(axis=1).mean()))


def fit_points(pairs, atoms):
    fixed, moving = [], []
    for a, b in pairs:
        if atoms == "first":
            fixed.append(a[0].pos.tolist())
            moving.append(b[0].pos.tolist())
            continue
        names = {"CA": ["CA"], "backbone": ["N", "CA", "C", "O"]}.get(atoms)
        for atom in a:
            other = b.find_atom(atom.name, "*")
            heavy = not atom.is_hydrogen() and other is not None and not other.is_hydrogen()
            if other is not None and (atom.name in names if names else heavy):
                fixed.append(atom.pos.tolist())
                moving.append(other.pos.tolist())
    return fixed, moving


def aln(name, entries, pairing_line=""):
    path = os.path.join(scratch, name)
    with open(path, "w") as f:
        f.write(pairing_line)
        for structure, residues in entries:
            f.write(f"POCKETPDB {os.path.join(data, structure)}\nPOCKETQELM none.QELM\n"
                    f"POCKETAA {{{','.join(residues)}}}\n")
    return path


def report_rows(*args):
    result = run("-report", *args, "-csv")
    rows = list(csv.DictReader(io.StringIO(result.stdout)))
    return result, rows


# Two homologue pairs numbered apart: the glycan site of GluA3 (3O21 chain B, the sugar
# on Asn 238) and of GluA2 (3HSY chain A, on Asn 235); the dimer interface of GluA3
# (3P3W chain A, the example's list) and of GluA2 (3HSY chain B, within 4 A of chain A).
glua3, glua2, glua3_4a = model("corpus/pdb3o21.pdb.gz"), model("glua2_3hsy.pdb.gz"), model("glua3_3p3w_A.pdb.gz")
interface_3p3w = [55, 56, 59, 60, 80, 83, 87, 88, 91, 92, 147, 167, 314]
homologues = [
    ("glycan site", ("corpus/pdb3o21.pdb.gz", glua3, "B", around(glua3, "B", 390, 6.0)),
     ("glua2_3hsy.pdb.gz", glua2, "A", around(glua2, "A", 383, 6.0))),
    ("dimer interface", ("glua3_3p3w_A.pdb.gz", glua3_4a, "A", interface_3p3w),
     ("glua2_3hsy.pdb.gz", glua2, "B", interface(glua2, "B", "A", 4.0))),
]
for what, (ref_file, ref, ref_chain, ref_listed), (entry_file, entry, entry_chain, entry_listed) in homologues:
    pairs, identity = expected_pairs(ref, ref_chain, ref_listed, entry, entry_chain, entry_listed)
    path = aln(what.replace(" ", "_") + ".aln",
               [(ref_file, [f"{ref_chain}:{n}" for n in ref_listed]),
                (entry_file, [f"{entry_chain}:{n}" for n in entry_listed])])
    by_number = run("-report", path)
    check(len(pairs) >= 5, f"{what}: Biopython pairs {len(pairs)} of {len(entry_listed)} listed residues")
    check(by_number.returncode == 1 or "\t" + str(len(pairs)) + "\t" not in by_number.stdout,
          f"{what}: pairing by number does not give these pairs")
    for atoms in ("first", "CA", "backbone", "heavy"):
        result, rows = report_rows(path, "-pairBy", "sequence", "-fitAtoms", atoms)
        fixed, moving = fit_points(pairs, atoms)
        expected = kabsch_rmsd(fixed, moving)
        row = rows[1] if len(rows) == 2 else {}
        print(f"{what} {atoms}: {len(pairs)} pairs, {len(fixed)} atoms, numpy RMSD {expected:.6f}, "
              f"report {row.get('pairs')} {row.get('atom_pairs')} {row.get('rmsd')}", flush=True)
        check(result.returncode == 0 and row.get("pairing") == "sequence" and row.get("atoms") == atoms,
              f"{what} {atoms}: a report row paired by sequence")
        check(row.get("pairs") == str(len(pairs)) and row.get("atom_pairs") == str(len(fixed)),
              f"{what} {atoms}: the pairs and atoms of Biopython's alignment")
        check(row.get("rmsd") == f"{expected:.6f}", f"{what} {atoms}: the RMSD equals numpy's")
    # The pairs line names the chains and the identity; a PAIRING line does what the flag does.
    picture = run("-picture", path, os.path.join(scratch, "p.png"), "20", "20", "-pairBy", "sequence")
    line = f"paired by sequence (chain {entry_chain} with the reference's chain {ref_chain}, {identity:.1f} % identical)"
    check(line in picture.stdout, f"{what}: the pairs line says {line!r}")
    in_file = aln("in_file.aln", [(ref_file, [f"{ref_chain}:{n}" for n in ref_listed]),
                                  (entry_file, [f"{entry_chain}:{n}" for n in entry_listed])], "PAIRING sequence\n")
    check(report_rows(in_file)[1][1:] and report_rows(in_file)[1][1]["rmsd"] == report_rows(path, "-pairBy", "sequence")[1][1]["rmsd"],
          f"{what}: a PAIRING sequence line pairs as -pairBy sequence")

# Unlike residues paired by sequence are reported as by number.
glycan = os.path.join(scratch, "glycan_site.aln")
rows = report_rows(glycan, "-pairBy", "sequence")[1]
differ = sum(a.name != b.name for a, b in expected_pairs(glua3, "B", homologues[0][1][3], glua2, "A",
                                                         homologues[0][2][3])[0])
check(rows[1]["warnings"].count("Paired residues differ") == differ, f"{differ} unlike pairs are warned about")

# -fitAtoms on the bundled alignments, paired by number: against numpy on the same pairs.
for name, pairs_by_number in [("hiv.aln", None), ("lacHP_1lcd_models.aln", None)]:
    for atoms in ("CA", "backbone", "heavy"):
        rows = report_rows(os.path.join(data, name), "-fitAtoms", atoms)[1]
        with open(os.path.join(data, name)) as f:
            entries = re.findall(r"POCKETPDB (\S+)\s+POCKETQELM \S+\s+POCKETAA \{([^}]*)\}", f.read())
        ref_model = model(entries[0][0])
        for index, (structure, listed) in enumerate(entries[1:], start=1):
            entry_model = model(structure)

            def last(mdl, number):
                # The last residue in file order with that number, as the pairing takes it.
                return [r for ch in mdl for r in ch if r.het_flag == "A" and r.seqid.num == number][-1]
            ref_numbers = [int(n) for n in entries[0][1].split(",")]
            entry_numbers = [int(n) for n in listed.split(",")]
            walked, other = (entry_numbers, ref_numbers) if len(entry_numbers) <= len(ref_numbers) else (ref_numbers, entry_numbers)
            common = [n for n in walked if n in other]
            pairs = [(last(ref_model, n), last(entry_model, n)) for n in common]
            fixed, moving = fit_points(pairs, atoms)
            check(rows[index]["rmsd"] == f"{kabsch_rmsd(fixed, moving):.6f}" and
                  rows[index]["atom_pairs"] == str(len(fixed)),
                  f"{name} entry {index + 1} -fitAtoms {atoms}: RMSD {rows[index]['rmsd']} and {len(fixed)} atoms as numpy's")

# -export places each structure by the fit the options choose: the exported CA atoms of
# the listed residues lie at the distances whose mean square is the report's CA RMSD.
export_dir = tempfile.mkdtemp(dir=scratch)
hiv_aln = os.path.join(data, "hiv.aln")
exported = run("-export", hiv_aln, "out", "-fitAtoms", "CA", cwd=export_dir)
placed = [read_model(os.path.join(export_dir, f"out-{k}.pdb")) for k in (0, 1)]
listed_hiv = [8, 23, 25, 27, 28, 29, 30, 32, 47, 48, 49, 50, 80, 81, 82, 84]


def ca_of(mdl, number):
    return next(r for ch in mdl for r in ch if r.seqid.num == number and r.het_flag == "A")["CA"][0].pos


squared = [ca_of(placed[0], n).dist(ca_of(placed[1], n)) ** 2 for n in listed_hiv]
# The files hold three decimals: the RMSD agrees to within their rounding.
check(exported.returncode == 0 and abs((sum(squared) / len(squared)) ** 0.5 -
                                       float(report_rows(hiv_aln, "-fitAtoms", "CA")[1][1]["rmsd"])) < 0.002,
      "-export -fitAtoms CA places the entry by its CA fit")

# -report equals what the viewer prints (through -picture, which prints the same lines).
bundled = [os.path.join(examples, n) for n in ("hiv.aln", "lacHP_1lcd_models.aln", "glua3_interface.aln")]
for path in bundled:
    for options in ([], ["-fitAtoms", "CA"], ["-pairBy", "sequence", "-fitAtoms", "backbone"]):
        picture = run("-picture", path, os.path.join(scratch, "p.png"), "20", "20", *options, cwd=scratch)
        rmsds = re.findall(r"RMSD: (\d+\.\d+)", picture.stdout)
        pairs = re.findall(r"^Fitted (\d+) residue pairs", picture.stdout, re.M)
        result, rows = report_rows(path, *options)
        shown = f"{os.path.basename(path)} {' '.join(options)}"
        check(picture.returncode == 0 and result.returncode == 0 and len(rows) == len(rmsds) >= 2,
              f"{shown}: a row for each entry the viewer shows")
        check([r["rmsd"] for r in rows] == rmsds and [r["pairs"] for r in rows] == pairs,
              f"{shown}: the report's RMSDs and pairs are the viewer's")
        # The report names surface files without reading them: their warnings are the viewer's alone.
        warnings = re.findall(r"^WARNING: (?!Surface file \[)", picture.stdout, re.M)
        check(sum(len(r["warnings"].split(" | ")) for r in rows if r["warnings"]) == len(warnings),
              f"{shown}: every warning is in the report")
two = run("-report", *bundled[:2])
check([line.split("\t")[0] for line in two.stdout.splitlines()] == [bundled[0]] * 2 + [bundled[1]] * 3,
      "rows of several alignment files name their file")

# Bad input: an ERROR line, status 1, and no row for the failing file.
dna = aln("dna.aln", [("mtase_3mht.pdb.gz", ["C:405", "C:406"]), ("mtase_3mht.pdb.gz", ["C:405", "C:407"])])
across = aln("across.aln", [("corpus/pdb3o21.pdb.gz", ["A:238", "B:238"]), ("corpus/pdb3o21.pdb.gz", ["A:238"])])
unknown = aln("unknown.aln", [("corpus/pdb3o21.pdb.gz", ["A:238"])], "PAIRING alphabet\n")
hiv = os.path.join(data, "hiv.aln")
bad = [
    ([dna, "-pairBy", "sequence"], "ERROR: Chain [C] of ", "has no amino acid sequence"),
    ([across, "-pairBy", "sequence"], "ERROR: The pocket of ", "lies in chains A and B"),
    ([unknown], "ERROR: PAIRING on line 1 is [alphabet]; it takes number or sequence.", ""),
    ([hiv, "-fitAtoms", "sidechain"], "ERROR: Option [-fitAtoms] takes first, CA, backbone or heavy", "Usage:"),
    ([hiv, "-pairBy", "letters"], "ERROR: Option [-pairBy] takes number or sequence", "Usage:"),
    ([hiv, "-pairBy"], "ERROR: Option [-pairBy] needs a value.", "Usage:"),
    ([hiv, "-fitAtoms", "CA", "-fitAtoms", "CA"], "ERROR: Option [-fitAtoms] is given twice.", "Usage:"),
    ([hiv, "-tsv"], "ERROR: Unknown option [-tsv].", "Usage:"),
    ([], "ERROR: -report needs at least one alignment file.", "Usage:"),
]
for words, start, part in bad:
    result = run("-report", *words)
    rows = [line for line in result.stdout.splitlines() if not line.startswith(("ERROR", "Usage", " "))]
    check(result.returncode == 1 and start in result.stdout and part in result.stdout,
          f"-report {' '.join(os.path.basename(w) for w in words)}: {start!r}, status 1 (got {result.stdout[:160]!r})")
for words, start in [(["-renderAlignment", hiv, "-fitAtoms", "sidechain"], "ERROR: Option [-fitAtoms] takes"),
                     (["-renderAlignment", hiv, "-pairBy", "sequence", "extra"], "ERROR: Unexpected word [extra]"),
                     (["-picture", hiv, os.path.join(scratch, "q.png"), "-fitAtoms"], "ERROR: Option [-fitAtoms] needs"),
                     (["-renderAlignment", dna, "-pairBy", "sequence"], "ERROR: Chain [C] of ")]:
    result = run(*words)
    check(result.returncode == 1 and start in result.stdout and not os.path.exists(os.path.join(scratch, "q.png")),
          f"{' '.join(os.path.basename(w) for w in words)}: {start!r}, status 1 (got {result.stdout[:120]!r})")

sys.exit(exit_status())
