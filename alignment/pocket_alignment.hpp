#pragma once
// An alignment of binding pockets: every entry of an alignment file loaded and
// superposed onto the first one (the reference).

#include "common/typed_id_table.hpp"
#include "molecule/atom_list.hpp"
#include "molecule/ca_list.hpp"
#include "surface/surface_object.hpp"

#include <array>

#include <string>

class PocketAlignment {
public:
    // Reads the alignment file, loads every entry and fits it onto entry 0.
    // Input errors throw InputError; the messages of the entries read before it are printed.
    explicit PocketAlignment(const std::string& path);
    // Releases nothing: the structures and surfaces are shared with the viewer
    // and live until the process ends.
    virtual ~PocketAlignment() = default;

    // Id tables keyed by entry number 0 .. numEntries-1, payloads:
    TypedIdTable<SurfaceObject> surfaces;  // null when the entry's QELM file did not open
    TypedIdTable<AtomList> structures;
    TypedIdTable<std::array<double, 16>> transforms;  // column-major 4x4, element [4c + r]
    TypedIdTable<caList> residueLists;
    TypedIdTable<std::int32_t> pocketResidues;  // each an IdTable: an id set (prop 0)
    TypedIdTable<std::string> labels;  // the surface path (or the PDB path without one) and the RMSD
    TypedIdTable<double> rmsds;
    int numEntries = 0;
};
