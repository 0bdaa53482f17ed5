/*
 * Chooses the atoms of a residue pair that take part in a fit and appends their coordinates to two
 * parallel lists. Each push to points.ref is matched by one to points.entry, so equal positions in
 * the lists belong together. Calls for further pairs add to the same lists.
 */
#include "alignment/fit_atoms.hpp"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::string_view, 4> kNames = {"first", "CA", "backbone", "heavy"};
constexpr std::array<std::string_view, 4> kBackbone = {"N", "CA", "C", "O"};

// Deuterium counts as hydrogen. The element decides, not the atom name.
bool isHydrogen(const PdbAtom& atom) { return atom.element == "H" || atom.element == "D"; }

bool isFitted(const PdbAtom& atom, FitAtoms atoms)
{
    switch (atoms) {
    case FitAtoms::CA:
        return atom.atomName == "CA";
    case FitAtoms::backbone:
        return std::find(kBackbone.begin(), kBackbone.end(), atom.atomName.view()) != kBackbone.end();
    case FitAtoms::heavy:
        return !isHydrogen(atom);
    case FitAtoms::first:
        break;
    }
    // The choice of first atoms goes by position, not by name; addFitAtoms deals with it before
    // asking here.
    return false;
}

// The first atom of that name: a later one is another conformation of it.
const PdbAtom* named(const aminoAcid& residue, std::string_view name)
{
    const auto it = std::find_if(residue.atoms.begin(), residue.atoms.end(),
                                 [&](const PdbAtom& atom) { return atom.atomName.view() == name; });
    return it == residue.atoms.end() ? nullptr : &*it;
}

}  // namespace

std::optional<FitAtoms> parseFitAtoms(std::string_view word)
{
    const auto it = std::find(kNames.begin(), kNames.end(), word);
    if (it == kNames.end())
        return std::nullopt;
    // The position in kNames is the enum value, so both must keep the same order.
    return static_cast<FitAtoms>(it - kNames.begin());
}

std::string_view fitAtomsName(FitAtoms atoms) { return kNames[static_cast<std::size_t>(atoms)]; }

void addFitAtoms(const aminoAcid& ref, const aminoAcid& entry, FitAtoms atoms, FitPoints& points)
{
    // Both residues must have at least one atom here, since front() on an empty list is undefined.
    if (atoms == FitAtoms::first) {
        points.ref.push_back(ref.atoms.front().coord);
        points.entry.push_back(entry.atoms.front().coord);
        return;
    }
    for (const PdbAtom& atom : ref.atoms) {
        // Comparing addresses drops a repeated name in ref, so a name adds at most one point pair.
        if (!isFitted(atom, atoms) || named(ref, atom.atomName.view()) != &atom)
            continue;
        const PdbAtom* partner = named(entry, atom.atomName.view());
        if (partner == nullptr || !isFitted(*partner, atoms))
            continue;
        points.ref.push_back(atom.coord);
        points.entry.push_back(partner->coord);
    }
}
