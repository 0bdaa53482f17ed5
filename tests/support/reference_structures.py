"""Structures read by gemmi for the independent side of a test: the first model, first
conformations, as pocketview reads them."""

import gzip

import gemmi


def read_model(path):
    if ".cif" in path:
        st = gemmi.read_structure(path)
    else:
        # Columns 79-80 of the old-style files hold a line number, not a charge.
        opener = gzip.open if path.endswith(".gz") else open
        with opener(path, "rt") as f:
            st = gemmi.read_pdb_string("".join(line.rstrip("\n")[:78] + "\n" for line in f))
    st.merge_chain_parts()
    st.remove_alternative_conformations()
    return st[0]
