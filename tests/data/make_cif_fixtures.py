# Makes hiv_A.cif and hiv_B.cif from the bundled PDB files (python3-gemmi 0.5.7);
# the .gz copies are made by gzip -9 -n -k.
import gemmi, string
for name in ['hiv_A', 'hiv_B']:
    # gemmi's PDB reader refuses the old-style text in columns 73-80: cut it off first.
    text = ''.join(line.rstrip('\n')[:72] + '\n' for line in open(name + '.pdb'))
    st = gemmi.read_pdb_string(text)
    st.setup_entities()
    # Label chain names as the archive assigns them, A, B, ... in order: they differ
    # from the author's chain names (hiv_B's chain B is label chain A).
    for n, sub in enumerate(st[0].subchains()):
        for residue in sub:
            residue.subchain = string.ascii_uppercase[n]
    groups = gemmi.MmcifOutputGroups(True)
    groups.group_pdb = True
    st.make_mmcif_document(groups).write_file(name + '.cif')
