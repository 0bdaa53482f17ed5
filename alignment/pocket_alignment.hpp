#pragma once
// An alignment of binding pockets: every entry of an alignment file loaded and
// superposed onto the first one (the reference).

#include "common/id_table.hpp"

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
    IdTable surfaces;        // SurfaceObject*, or nullptr when the entry's QELM file did not open
    IdTable structures;      // AtomList*
    IdTable transforms;      // Transform* (std::array<double, 16>): column-major 4x4, element [4c + r]
    IdTable residueLists;    // caList*
    IdTable pocketResidues;  // IdTable (an id set, prop 0), stored as void*
    IdTable labels;          // std::string*: the surface path (or the PDB path without one) and the RMSD
    IdTable rmsds;           // double*
    int numEntries = 0;
};
