"""The covalent bonds pocketview finds in real entries, against a computation with numpy
on gemmi's reading of the same files.

usage: covalent_bonds_test.py COVALENT_BONDS_DUMP DATA_FOLDER

Two atoms are bonded when their distance lies above 0.4 A and at most 0.4 A beyond the
sum of their covalent radii (gemmi's table). gemmi reads the first model, the first
alternate location of each atom; every pair of atoms is tried. Each bond is named by
its two atoms' coordinates to 3 decimals. Fails on any bond found by one side only, or
when a chain's consecutive residues whose C and N lie within 1.5 A are not bonded.
"""
import os
import subprocess
import sys

import gemmi
import numpy

ENTRIES = ['glua2_3hsy.pdb.gz', 'mtase_3mht.pdb.gz', 'baz2b_4cup.cif.gz']
TOLERANCE = 0.4
CLASH = 0.4


def key(xyz):
    return tuple('%.3f' % c for c in xyz)


def expected_bonds(path):
    st = gemmi.read_structure(path)
    model = st[0]
    model.remove_alternative_conformations()
    atoms = [atom for chain in model for residue in chain for atom in residue]
    xyz = numpy.array([atom.pos.tolist() for atom in atoms])
    radii = numpy.array([atom.element.covalent_r for atom in atoms])
    bonds = set()
    for a in range(len(atoms)):
        d = numpy.linalg.norm(xyz[a + 1:] - xyz[a], axis=1)
        for b in numpy.nonzero((d > CLASH) & (d <= radii[a] + radii[a + 1:] + TOLERANCE))[0]:
            bonds.add(frozenset([key(xyz[a]), key(xyz[a + 1 + b])]))
    peptides = set()
    for chain in model:
        residues = list(chain)
        for left, right in zip(residues, residues[1:]):
            c, n = left.find_atom('C', '*'), right.find_atom('N', '*')
            if c and n and c.pos.dist(n.pos) < 1.5:
                peptides.add(frozenset([key(c.pos.tolist()), key(n.pos.tolist())]))
    return bonds, peptides


def our_bonds(dump, path):
    result = subprocess.run([dump, path], check=True, capture_output=True, text=True)
    bonds = set()
    for line in result.stdout.splitlines():
        values = line.split('\t')
        bonds.add(frozenset([tuple(values[:3]), tuple(values[3:])]))
    return bonds


def main():
    dump, data = sys.argv[1], sys.argv[2]
    failed = False
    print('%-22s %8s %8s %8s %9s' % ('entry', 'numpy', 'ours', 'only one', 'peptides'))
    for entry in ENTRIES:
        path = os.path.join(data, entry)
        theirs, peptides = expected_bonds(path)
        ours = our_bonds(dump, path)
        differing = theirs ^ ours
        print('%-22s %8d %8d %8d %9d' % (entry, len(theirs), len(ours), len(differing), len(peptides)))
        for bond in list(differing)[:10]:
            print('    %s: %s' % ('numpy only' if bond in theirs else 'ours only', sorted(bond)))
        missing_peptides = peptides - ours
        if differing or missing_peptides or not peptides:
            failed = True
    if failed:
        print('FAILED: the bonds differ')
        sys.exit(1)


if __name__ == '__main__':
    main()
