#!/usr/bin/python3
"""-export without a display: the files of an alignment's scene read back by gemmi as
the structures they came from (chains, HETATM residues, occupancy and B-factor, a TER
record after each chain), placed where the independent fit of expected.json puts them
(applied with numpy), and the surfaces with the colours they were read with.

Usage: export_command_test.py POCKETVIEW DATA_DIR
"""

import json
import os
import subprocess
import sys
import tempfile

import gemmi
import numpy

failures = []
SITE = [8, 23, 25, 27, 28, 29, 30, 32, 47, 48, 49, 50, 80, 81, 82, 84]


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def records(path):
    """The ATOM and HETATM lines of a file, cut after column 72: the old-style text in
    columns 73-80 of the 1HPV files would be read as elements by other programs."""
    return [line[:72] + "\n" for line in open(path) if line.startswith(("ATOM", "HETATM"))]


def placed(matrix, position):
    m = numpy.array(matrix).reshape(4, 4).T  # column-major
    return m[:3, :3] @ numpy.array(position) + m[:3, 3]


def atoms(path):
    """(chain, residue name, number, insertion code, HETATM, atom name, occupancy, B, position) per atom."""
    model = gemmi.read_structure(path)[0]
    return [(chain.name, residue.name, residue.seqid.num, residue.seqid.icode, residue.het_flag == "H", atom.name,
             round(atom.occ, 2), round(atom.b_iso, 2), (atom.pos.x, atom.pos.y, atom.pos.z))
            for chain in model for residue in chain for atom in residue]


def compare_structure(written, source, matrix, what):
    got, want = atoms(written), atoms(source)
    check(len(got) == len(want) and len(want) > 700, f"{what}: {len(got)} atoms, as in the source ({len(want)})")
    check([a[:6] for a in got] == [a[:6] for a in want],
          f"{what}: the same chains, residues (HETATM ones apart) and atom names")
    check([a[6:8] for a in got] == [a[6:8] for a in want], f"{what}: occupancies and B-factors as read")
    check(sum(a[4] for a in got) == sum(a[4] for a in want) > 0, f"{what}: the HETATM atoms are all there")
    worst = max((float(numpy.max(numpy.abs(numpy.array(g[8]) - placed(matrix, w[8])))) for g, w in zip(got, want)),
                default=1.0)
    check(worst < 1e-3, f"{what}: every atom at the fitted position (worst {worst:.1e} A)")

    # A TER record right after the last ATOM record of each chain, and nowhere else.
    kinds = [(line[:6], line[21]) for line in open(written) if line.startswith(("ATOM", "HETATM", "TER"))]
    atom_chains = [chain for kind, chain in kinds if kind == "ATOM  "]
    ends = [i for i, (kind, chain) in enumerate(kinds)
            if kind == "ATOM  " and (i + 1 == len(kinds) or kinds[i + 1][0] != "ATOM  " or kinds[i + 1][1] != chain)]
    ters = [i for i, (kind, _) in enumerate(kinds) if kind == "TER   "]
    check(len(ters) == len(set(atom_chains)) and ters == [i + 1 for i in ends],
          f"{what}: one TER after each of its {len(set(atom_chains))} chains")


def colours(path):
    """The COLORS block of a QELM file as an array, or None."""
    lines = open(path).read().splitlines()
    if "COLORS:" not in lines:
        return None
    start = lines.index("COLORS:") + 1
    count = int(next(line for line in lines if line.startswith("GEOMETRY:")).split()[1])
    return numpy.array([[float(v) for v in line.split()] for line in lines[start:start + count]])


def main():
    program, data = sys.argv[1:3]
    fit = json.load(open(os.path.join(data, "expected.json")))["alignments"]["hiv.aln"][1]["transform_column_major"]
    identity = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]
    scratch = tempfile.mkdtemp()
    chain_a, chain_b = records(os.path.join(data, "hiv_A.pdb")), records(os.path.join(data, "hiv_B.pdb"))
    with open(os.path.join(scratch, "hiv_A.pdb"), "w") as f:
        f.writelines(chain_a)
    # Both chains of 1HPV in one file, the inhibitor after them; fitted by chain B, it
    # takes hiv.aln's fit of hiv_B.pdb.
    with open(os.path.join(scratch, "1hpv.pdb"), "w") as f:
        f.writelines([line for line in chain_a + chain_b if line.startswith("ATOM")] +
                     [line for line in chain_a if line.startswith("HETATM")])
    for name in ("hiv_A_pocket.QELM", "hiv_B_pocket.QELM"):
        os.symlink(os.path.join(data, name), os.path.join(scratch, name))
    site = ",".join(map(str, SITE))
    with open(os.path.join(scratch, "x.aln"), "w") as f:
        f.write(f"POCKETPDB hiv_A.pdb\nPOCKETQELM hiv_A_pocket.QELM\nPOCKETAA {{{site}}}\n\n"
                f"POCKETPDB 1hpv.pdb\nPOCKETQELM hiv_B_pocket.QELM\nPOCKETAA {{{','.join('B:' + str(n) for n in SITE)}}}\n\n"
                f"POCKETPDB 1hpv.pdb\nPOCKETQELM none.QELM\nPOCKETAA {{{','.join('B:' + str(n) for n in SITE)}}}\n")

    run = subprocess.run([program, "-export", "x.aln", "out"], cwd=scratch, capture_output=True, text=True,
                         timeout=120)
    print(run.stdout, end="", flush=True)
    check(run.returncode == 0, "-export ends with status 0")
    for line in ["WARNING: Surface file [none.QELM] of the alignment could not be read; the entry shows its "
                 "structure instead.",
                 "Output PDB file [out.pdb] generated successfully!",
                 "Outputted file: [out-0.QELM]", "Outputted file: [out-1.QELM]",
                 "Output PDB file [out-pocket.pdb] generated successfully!"] + \
                [f"Output PDB file [out-{e}.pdb] generated successfully!" for e in range(3)]:
        check(line in run.stdout.splitlines(), f"it says {line!r}")

    for e, source, matrix in ((0, "hiv_A.pdb", identity), (1, "1hpv.pdb", fit), (2, "1hpv.pdb", fit)):
        compare_structure(os.path.join(scratch, f"out-{e}.pdb"), os.path.join(scratch, source), matrix,
                          f"out-{e}.pdb")
    # Entry 2 has no surface: it is the scene's one structure, written alike.
    check(open(os.path.join(scratch, "out.pdb"), "rb").read() == open(os.path.join(scratch, "out-2.pdb"), "rb").read(),
          "out.pdb holds the structure shown, as out-2.pdb")

    read = colours(os.path.join(data, "hiv_A_pocket.QELM"))
    written = colours(os.path.join(scratch, "out-0.QELM"))
    check(read is not None and written is not None and written.shape == read.shape and
          float(numpy.max(numpy.abs(written - read))) < 5e-7, "out-0.QELM keeps the colours of hiv_A_pocket.QELM")
    check(colours(os.path.join(data, "hiv_B_pocket.QELM")) is None and colours(os.path.join(scratch, "out-1.QELM")) is None,
          "out-1.QELM, from a surface without colours, has none")

    if failures:
        print(f"{len(failures)} check(s) failed", flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
