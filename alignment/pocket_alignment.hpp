#pragma once
// An alignment of binding pockets: every entry of an alignment file loaded and
// superposed onto the first one (the reference).

#include "alignment/fit_options.hpp"
#include "alignment/pocket_atoms.hpp"
#include "alignment/pocket_fit.hpp"
#include "alignment/pocket_residue.hpp"
#include "common/typed_id_table.hpp"
#include "molecule/atom_list.hpp"
#include "molecule/ca_list.hpp"
#include "surface/surface_object.hpp"

#include <array>

#include <string>
#include <vector>

class PocketAlignment {
public:
    // For the viewer, or for a report of the fits: its surface files are only named, and
    // the readers' notes go to standard error, away from the rows.
    enum class Use { viewer, report };

    // Reads the alignment file, loads every entry and fits it onto entry 0.
    // Input errors throw InputError; the messages of the entries read before it are printed.
    explicit PocketAlignment(const std::string& path, const FitOptions& options = {},
                             Use use = Use::viewer);
    // Releases nothing: the viewer that imports the entries owns their structures,
    // surfaces and pockets from then on; without a viewer they live until the process ends.
    virtual ~PocketAlignment() = default;

    // Id tables keyed by entry number 0 .. numEntries-1, payloads:
    TypedIdTable<SurfaceObject> surfaces;  // null when the entry's QELM file did not open
    TypedIdTable<AtomList> structures;
    TypedIdTable<std::vector<PdbAtom>> hetAtoms;  // the structure's HETATM records
    TypedIdTable<std::array<double, 16>> transforms;  // column-major 4x4, element [4c + r]
    TypedIdTable<caList> residueLists;
    TypedIdTable<std::vector<PocketResidue>> pocketResidues;  // the POCKETAA list, each residue once
    TypedIdTable<PocketAtoms> pocketAtoms;  // the listed residues' atoms and the ligands beside them
    TypedIdTable<std::string> labels;  // the surface path (or the PDB path without one) and the RMSD
    TypedIdTable<double> rmsds;
    // Lines for the user about the entry's fit: WARNING lines about numbers found in
    // several chains, then the pairs fitted and the atoms used.
    TypedIdTable<std::string> fitReports;
    int numEntries = 0;
    Pairing pairing = Pairing::number;  // the command line's, else the file's PAIRING line, else by number
    FitAtoms fitAtoms = FitAtoms::first;
    std::vector<PocketFit> fits;            // per entry; the reference's has no pairs
    std::vector<std::string> surfacePaths;  // per entry: its surface file as opened
};
