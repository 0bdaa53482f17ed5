// Fuzzes the mmCIF reading: any text gives a structure whose atom list is consistent,
// or one ERROR line naming the file; gemmi's exceptions never escape. An atom read
// comes back the same from its own written record, element included.

#include "molecule/pdb_parser.hpp"
#include "molecule/structure_file.hpp"
#include "molecule/mmcif_reader.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "mmcif_text_fuzzer: %s\n", what);
        std::abort();
    }
}

const std::string kPath = "fuzz.cif";

void checkAtom(const PdbAtom& atom)
{
    check(atom.significance == -1, "an atom read does not have significance -1");
    const std::string record = atom.toPdbLine();
    check(record.find_first_of("\r\n") == record.size() - 1, "a written record is not one line");
    // Names without blanks are what the written record keeps; a record is the same
    // atom again only then.
    if (atom.atomName.view().find_first_of(" \t\r\n") != std::string_view::npos || atom.atomName.size() > 4 ||
        atom.resName.view().find_first_of(" \t\r\n") != std::string_view::npos || atom.resName.size() > 3 ||
        atom.atomName.empty() || atom.resName.empty() || std::abs(atom.serial) > 9999 ||
        std::abs(atom.resNum) > 999)
        return;
    const auto again = parsePdbText(record);
    check(again->numAtoms == 1, "a written record does not read back as one atom");
    const PdbAtom& back = again->atoms[0];
    check(back.atomName == atom.atomName && back.resName == atom.resName, "names changed by writing and reading");
    if (!atom.element.empty())
        check(back.element == atom.element, "element changed by writing and reading");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const StructureReading reading = parseMmcifText(text, kPath);
    check(reading.structure.has_value() != reading.error.has_value(), "not exactly one of structure and error");
    if (reading.error) {
        const std::string& message = reading.error->message;
        const std::string start = "ERROR: Structure file [" + kPath + "] ";
        check(message.starts_with(start), "an error that does not name the file");
        check(message.find('\n') == message.size() - 1, "an error that is not one line");
        return 0;
    }
    const StructureFile& structure = *reading.structure;
    check(structure.atoms != nullptr, "a structure without an atom list");
    check(structure.atoms->atoms.size() == static_cast<std::size_t>(structure.atoms->numAtoms),
          "atoms and numAtoms disagree");
    check(structure.atoms->selected.size() == structure.atoms->atoms.size(), "selection marks and atoms disagree");
    check(structure.atoms->numAtoms + structure.hetAtoms.size() > 0, "a structure without any atom");
    for (const PdbAtom& atom : structure.atoms->atoms)
        checkAtom(atom);
    for (const PdbAtom& atom : structure.hetAtoms)
        checkAtom(atom);
    return 0;
}
