"""The secondary structure pocketview assigns to real entries, against DSSP's (mkdssp).

usage: secondary_structure_test.py SECONDARY_STRUCTURE_DUMP DATA_FOLDER

For each entry, mkdssp assigns the secondary structure of the file as it is (a HEADER
line is put first when the file has none, which mkdssp needs to take it as PDB), and
secondary_structure_dump prints pocketview's. Residues are matched by chain, number and
insertion code and compared in three classes: helix (H, G, I), strand (E, B) and the
rest. Prints a table; fails when an entry agrees on less than 95 % of its residues, or
when fewer than 90 % of DSSP's residues are matched at all.
"""
import gzip
import os
import subprocess
import sys
import tempfile

ENTRIES = ['glua2_3hsy.pdb.gz', 'glua3_3p3w_A.pdb.gz', 'mtase_3mht.pdb.gz']
HEADER = 'HEADER    PROTEIN' + ' ' * 33 + '01-JAN-00   XXXX' + ' ' * 14 + '\n'


def category(letter):
    return 'helix' if letter in 'HGI' else 'strand' if letter in 'EB' else 'other'


def dssp_assignment(path, folder):
    opener = gzip.open if path.endswith('.gz') else open
    with opener(path, 'rt') as source:
        text = source.read()
    plain = os.path.join(folder, 'entry.pdb')
    with open(plain, 'w') as target:
        target.write(text if text.startswith('HEADER') else HEADER + text)
    out = os.path.join(folder, 'entry.dssp')
    subprocess.run(['mkdssp', '--output-format', 'dssp', plain, out], check=True, capture_output=True)
    assignment = {}
    with open(out) as lines:
        for line in lines:
            if line.startswith('  #  RESIDUE'):
                break
        for line in lines:
            if line[13] == '!':
                continue  # a chain break
            assignment[(line[11], int(line[5:10]), line[10].strip())] = line[16]
    return plain, assignment


def our_assignment(dump, path):
    result = subprocess.run([dump, path], check=True, capture_output=True, text=True)
    assignment = {}
    for line in result.stdout.splitlines():
        chain, number, icode, letter = line.split('\t')
        assignment[(chain, int(number), icode)] = letter
    return assignment


def main():
    dump, data = sys.argv[1], sys.argv[2]
    failed = False
    print('%-22s %8s %8s %8s %9s' % ('entry', 'DSSP', 'matched', 'agree', 'agreement'))
    for entry in ENTRIES:
        with tempfile.TemporaryDirectory() as folder:
            plain, theirs = dssp_assignment(os.path.join(data, entry), folder)
            ours = our_assignment(dump, plain)
        matched = [key for key in theirs if key in ours]
        agree = [key for key in matched if category(theirs[key]) == category(ours[key])]
        share = len(agree) / max(1, len(matched))
        print('%-22s %8d %8d %8d %8.1f%%' % (entry, len(theirs), len(matched), len(agree), 100 * share))
        for key in [key for key in matched if key not in agree][:10]:
            print('    %s %d%s: DSSP %r, ours %r' % (key[0], key[1], key[2], theirs[key], ours[key]))
        if share < 0.95 or len(matched) < 0.9 * len(theirs):
            failed = True
    if failed:
        print('FAILED: an entry agrees with DSSP on less than 95 % of its residues')
        sys.exit(1)


if __name__ == '__main__':
    main()
