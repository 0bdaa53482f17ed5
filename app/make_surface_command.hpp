#pragma once
// The surface-making run modes:
//   pocketview -makeSurface STRUCTURE OUT.QELM [RESIDUES] [OPTIONS]
//   pocketview -makeSurfaces FILE.aln [OPTIONS]
// They print their progress and errors on standard output and return the exit
// status: 0 when every file was written, 1 otherwise.

#include "molecule/atom_list.hpp"
#include "surface_generator/surface_generator.hpp"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct SurfaceRequest {
    std::vector<std::string> files;  // the words that are neither options nor their values
    std::string residues;            // -makeSurface: the words after the two files, joined by commas
    SurfaceSettings settings;
    double cropDistance = 8;
    bool cropDistanceGiven = false;
    bool force = false;  // -makeSurfaces remakes existing files too; -makeSurface always writes its file
};

struct PocketSite {
    std::vector<std::array<double, 3>> atoms;  // of the listed residues
    std::string warnings;                      // a WARNING line per plain number that several chains carry
};

// The words after -makeSurface (residues: true) or -makeSurfaces; the message of
// a malformed command line instead (without "ERROR: ").
std::variant<SurfaceRequest, std::string> parseSurfaceWords(std::span<const std::string_view> words, bool residues);

// The atoms of the listed residues (a POCKETAA list), each number standing for
// the last residue in file order that carries it; the message naming the numbers
// that no residue carries instead.
std::variant<PocketSite, std::string> pocketSiteAtoms(const AtomList& structure, const std::string& residues);

// words: the command line after the mode word.
int runMakeSurface(std::span<const std::string_view> words);
int runMakeSurfaces(std::span<const std::string_view> words);
