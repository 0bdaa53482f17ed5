// Fuzzes the PDB reader's in-memory core: any text gives a consistent AtomList, the
// residue grouping of the alignment covers every atom, and each atom read comes back
// unchanged from its own written record (and its HETATM and TER records are as the
// export writes them).

#include "molecule/ca_list.hpp"
#include "molecule/pdb_parser.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "pdb_text_fuzzer: %s\n", what);
        std::abort();
    }
}

// A record written with %8.3f reads back within half a unit of its last decimal, as
// long as the number fits its eight columns.
bool coordinateSurvives(double written, double read)
{
    if (!std::isfinite(written) || std::fabs(written) >= 9999.9995)
        return true;
    return std::fabs(written - read) <= 0.0005 + 1e-9;
}

void checkRecordRoundTrip(const PdbAtom& atom)
{
    const std::string record = atom.toPdbLine();
    check(record.size() == 99 && record.find_first_of("\r\n") == 98, "a written record is not 98 columns and a newline");
    // A control character inside a line (a carriage return, a tab) is read into the
    // fields and written as a blank.
    for (std::string_view field : {atom.atomName.view(), atom.resName.view(), atom.chainId.view(),
                                   std::string_view(&atom.insertionCode, 1)})
        if (std::ranges::any_of(field, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7f'; }))
            return;
    const auto again = parsePdbText(record);
    check(again->numAtoms == 1, "a written record does not read back as one atom");
    const PdbAtom& back = again->atoms[0];
    check(back.serial == atom.serial, "serial changed by writing and reading");
    check(back.atomName == atom.atomName, "atom name changed by writing and reading");
    check(back.resName == atom.resName, "residue name changed by writing and reading");
    check(back.resNum == atom.resNum, "residue number changed by writing and reading");
    for (int k = 0; k < 3; ++k)
        check(coordinateSurvives(atom.coord[k], back.coord[k]), "coordinate changed by writing and reading");
    check(back.chainId == atom.chainId, "chain changed by writing and reading");
    check(back.insertionCode == atom.insertionCode, "insertion code changed by writing and reading");
    // %6.2f keeps the value within half a unit of its last decimal while it fits six columns.
    for (const auto& [written, read] : {std::pair(atom.occupancy, back.occupancy), std::pair(atom.bFactor, back.bFactor)})
        check(!std::isfinite(written) || std::fabs(written) >= 999.995f || std::fabs(written - read) <= 0.005f + 1e-4f,
              "occupancy or B-factor changed by writing and reading");

    // What the export writes of the same atom: as HETATM, and the TER record after it, which holds no atom.
    check(atom.toPdbLine(PdbRecord::hetatm).substr(6) == record.substr(6), "a HETATM record differs from ATOM");
    const std::string ter = atom.toTerLine();
    check(ter.size() == 28 && ter.starts_with("TER   ") && ter.back() == '\n', "a TER record is not 27 columns");
    check(ter.substr(17, 10) == record.substr(17, 10), "a TER record names another residue than its atom");
    check(parsePdbText(ter)->numAtoms == 0, "a TER record reads as an atom");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The residue grouping reports inconsistent residues on standard output.
    check(std::freopen("/dev/null", "w", stdout) != nullptr, "cannot silence standard output");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto list = parsePdbText(text);
    check(list->numAtoms == countAtoms(text), "the list does not have the counted size");
    check(list->atoms.size() == static_cast<std::size_t>(list->numAtoms), "atoms and numAtoms disagree");
    check(list->selected.size() == list->atoms.size(), "selection marks and atoms disagree");

    // As the alignment reader does: every atom marked, grouped into residues.
    AtomList marked(*list);
    std::fill(marked.selected.begin(), marked.selected.end(), 1);
    const caList residues(marked);
    int grouped = 0;
    for (const aminoAcid& residue : residues.residues) {
        check(residue.numAtoms > 0 && residue.numAtoms == static_cast<int>(residue.atoms.size()),
              "a residue without atoms or with a wrong count");
        grouped += residue.numAtoms;
    }
    check(residues.numResidues == static_cast<int>(residues.residues.size()), "numResidues is wrong");
    check(grouped == list->numAtoms && residues.otherAtoms.numAtoms == 0, "grouping lost or moved atoms");

    for (const PdbAtom& atom : list->atoms)
        checkRecordRoundTrip(atom);
    return 0;
}
