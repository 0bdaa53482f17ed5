# Makes 4ZHL_no_group_PDB.cif.gz from 4ZHL.cif.gz: the same file with the
# _atom_site.group_PDB column deleted, as some tools write mmCIF. Everything else,
# including the entity categories that tell polymer from the rest, stays as it is.
# Run with /usr/bin/python3 in this folder.
import gzip

lines = gzip.open('4ZHL.cif.gz', 'rt').read().split('\n')
start = lines.index('_atom_site.group_PDB ')
# The archive's file has group_PDB as the loop's first column and one row per line,
# so the column is the first word of each row.
assert lines[start - 1] == 'loop_'
del lines[start]
row = start
while lines[row].startswith('_atom_site.'):
    row += 1
while not lines[row].startswith('#'):
    assert lines[row].split(' ', 1)[0] in ('ATOM', 'HETATM')
    lines[row] = lines[row].split(' ', 1)[1].lstrip(' ')
    row += 1
# No name or time stamp in the gzip header, so that the file is the same each time.
with gzip.GzipFile('4ZHL_no_group_PDB.cif.gz', 'wb', compresslevel=9, mtime=0) as out:
    out.write('\n'.join(lines).encode())
