"""The atoms pocketview reads from real entries, against gemmi's reading of the same files.

usage: reader_corpus_test.py STRUCTURE_FILE_DUMP CORPUS_FOLDER

For every structure file in the folder (tests/data/corpus, origins in tests/data/README.md)
structure_file_dump prints what readStructureFile read; gemmi reads the same file and
keeps what pocketview should keep: the first model, of atoms with alternate locations
the first location that occurs, ATOM and HETATM apart. Each atom is compared as one
line: record, chain, residue number, insertion code, residue name, atom name, element,
coordinates to 3 decimals; the ATOM records, then the HETATM records.
Prints a table of the files and every difference; fails on any difference.

gemmi groups the atoms of a chain, and the atoms of a residue, even where the file
does not (the waters of chain A after the sugars of chain D); pocketview keeps the
file's order. So pocketview's lines are put in gemmi's order of residues first, atoms
within a residue keeping their order. Serial numbers are no guide: 1A8O.pdb numbers
its first residue 10, 20, 30 ...
"""
import difflib
import os
import subprocess
import sys

import gemmi

STRUCTURE_ENDINGS = ('.pdb', '.pdb.gz', '.ent', '.ent.gz', '.cif', '.cif.gz')
SHOWN_DIFFERENCES = 12  # per file; the count covers them all


def atom_line(record, chain, number, icode, residue, name, element, xyz):
    return '\t'.join([record, chain, str(number), icode, residue, name, element] + ['%.3f' % c for c in xyz])


def residue_key(line):
    # A residue is its record, chain, number, insertion code and name.
    return tuple(line.split('\t')[:5])


def residue_count(lines):
    return len({residue_key(line) for line in lines})


def in_residue_order(lines, reference):
    """lines grouped by residue in the order the residues first occur in reference; a
    residue that reference lacks stays after the line before it."""
    place = {}
    for index, line in enumerate(reference):
        place.setdefault(residue_key(line), index)
    keys, last = [], -1
    for line in lines:
        last = place.get(residue_key(line), last)
        keys.append(last)
    return [line for _, line in sorted(zip(keys, lines), key=lambda pair: pair[0])]


def record_of(residue):
    if residue.het_flag in ('A', 'H'):
        return 'HETATM' if residue.het_flag == 'H' else 'ATOM'
    # Without a group_PDB column the entities decide: polymer residues are ATOM
    # records, everything else HETATM.
    return 'ATOM' if residue.entity_type == gemmi.EntityType.Polymer else 'HETATM'


def gemmi_lines(path):
    st = gemmi.read_structure(path)
    if len(st) == 0:
        return []
    st.setup_entities()
    model = st[0]
    model.remove_alternative_conformations()
    lines = {'ATOM': [], 'HETATM': []}
    for chain in model:
        for residue in chain:
            record = record_of(residue)
            for atom in residue:
                element = atom.element.name.upper()
                lines[record].append(atom_line(record, chain.name, residue.seqid.num, residue.seqid.icode.strip(),
                                               residue.name, atom.name, '' if element == 'X' else element,
                                               atom.pos.tolist()))
    return lines['ATOM'] + lines['HETATM']


def pocketview_lines(dump, path):
    run = subprocess.run([dump, path], capture_output=True, text=True)
    if run.returncode != 0:
        return None, run.stderr.strip() or 'status %d' % run.returncode, []
    counts, lines, notices = None, [], []
    for line in run.stdout.splitlines():
        fields = line.split('\t')
        if fields[0] == 'counts':
            counts = (int(fields[1]), int(fields[2]))
        elif fields[0] in ('ATOM', 'HETATM') and len(fields) == 10:
            lines.append(line)
        else:
            notices.append(line)
    if counts is None or sum(counts) != len(lines):
        return None, 'counts line %s does not match %d atom lines' % (counts, len(lines)), notices
    return lines, None, notices


def differences(ours, theirs):
    """The lines of a line-by-line comparison that differ: ('-' ours, '+' gemmi's)."""
    found = []
    matcher = difflib.SequenceMatcher(None, ours, theirs, autojunk=False)
    for tag, i1, i2, j1, j2 in matcher.get_opcodes():
        if tag != 'equal':
            found += ['- %6d %s' % (i + 1, ours[i]) for i in range(i1, i2)]
            found += ['+ %6d %s' % (j + 1, theirs[j]) for j in range(j1, j2)]
    return found


def structure_files(folder):
    return sorted(name for name in os.listdir(folder) if name.lower().endswith(STRUCTURE_ENDINGS))


def main():
    dump, folder = sys.argv[1], sys.argv[2]
    names = structure_files(folder)
    if not names:
        print('no structure files in', folder)
        return 1
    rows, failed = [], False
    for name in names:
        path = os.path.join(folder, name)
        theirs = gemmi_lines(path)
        ours, error, notices = pocketview_lines(dump, path)
        print('== %s' % name)
        for notice in notices:
            print('   pocketview says: %s' % notice)
        if error is not None:
            print('   not read: %s' % error)
            rows.append((name, '-', len(theirs), '-', residue_count(theirs), 'not read'))
            failed = True
            continue
        found = differences(in_residue_order(ours, theirs), theirs)
        for line in found[:SHOWN_DIFFERENCES]:
            print('   ' + line)
        if len(found) > SHOWN_DIFFERENCES:
            print('   ... %d more differing lines' % (len(found) - SHOWN_DIFFERENCES))
        failed = failed or bool(found)
        rows.append((name, len(ours), len(theirs), residue_count(ours), residue_count(theirs), len(found)))
    print()
    print('(- pocketview\'s line, + gemmi\'s, with their line numbers among the atoms; '
          'differences count the differing lines of both)')
    header = ('file', 'atoms pocketview', 'atoms gemmi', 'residues pocketview', 'residues gemmi', 'differences')
    print('| ' + ' | '.join(header) + ' |')
    print('|' + '---|' * len(header))
    for row in rows:
        print('| ' + ' | '.join(str(cell) for cell in row) + ' |')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
