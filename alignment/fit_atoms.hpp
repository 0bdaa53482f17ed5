#pragma once
// Which atoms of a residue pair a fit uses:
//   first     the first atom of each residue in file order, whatever its name
//   CA        the CA atoms
//   backbone  N, CA, C and O
//   heavy     every atom name other than hydrogen
// For the named choices a pair contributes the atoms of those names that both of
// its residues have, in the reference residue's order.

#include "alignment/eigen_solver.hpp"
#include "molecule/amino_acid.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class FitAtoms { first, CA, backbone, heavy };

// "first", "CA", "backbone", "heavy" (exactly so); nothing for any other word.
std::optional<FitAtoms> parseFitAtoms(std::string_view word);
std::string_view fitAtomsName(FitAtoms atoms);

struct FitPoints {
    std::vector<Vector3> ref;
    std::vector<Vector3> entry;  // entry[j] is fitted onto ref[j]
};

// Adds the atoms of one residue pair.
void addFitAtoms(const aminoAcid& ref, const aminoAcid& entry, FitAtoms atoms, FitPoints& points);
