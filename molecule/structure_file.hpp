#pragma once
// Reading a structure from the files structures come in, by the path's ending (any case):
//   .cif, .cif.gz            mmCIF through gemmi: the author's residue numbers and chain
//                            names; without a group_PDB column, residues of polymer
//                            entities are ATOM records and the others HETATM
// Every format gives the first model only, and of an atom with alternate locations the
// first location.
//   .pdb.gz, .ent.gz, .gz    decompressed, then the program's own PDB reader
//   anything else            the program's own PDB reader, as the file is
// A file whose content is plainly not what its name says (mmCIF text in a .pdb file,
// binary data) is refused with an error naming what was found.

#include "molecule/atom_list.hpp"
#include "molecule/pdb_atom.hpp"
#include "molecule/pdb_parser.hpp"
#include "molecule/reading_notes.hpp"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct StructureFile {
    std::unique_ptr<AtomList> atoms;  // the ATOM records in file order: what is fitted and drawn
    std::vector<PdbAtom> hetAtoms;    // the HETATM records, kept aside for the ligand layer
    ReadingNotes notes;               // the models and alternate locations passed over
};

struct StructureFileError {
    std::string message;    // the complete message, "ERROR..." and its newline
    bool notFound = false;  // the file did not open; the message then belongs on standard error
};

// Exactly one of the two is set.
struct StructureReading {
    std::optional<StructureFile> structure;
    std::optional<StructureFileError> error;
};

// Reads the structure at path. The PDB reader's own notice of a file without ATOM
// records is printed unless the caller silences it, and so are the notes on the models
// and locations left out; every error comes back as a value.
// The notes go to notesTo: standard error for a command whose standard output is its result.
StructureReading readStructureFile(const std::string& path, EmptyFileNotice notice = EmptyFileNotice::printed,
                                   std::FILE* notesTo = stdout);

// "ERROR: Structure file [path] what" and a newline.
StructureFileError structureFileError(const std::string& path, std::string_view what);
