// Prints the atoms that readStructureFile reads from one file, for reader_corpus_test.py
// to compare with gemmi's reading of the same file:
//   counts<TAB>ATOM records<TAB>HETATM records
// then one line per atom, the ATOM records (AtomList) first, then the HETATM records:
//   ATOM|HETATM  chain  residue number  insertion code  residue name  atom name  element  x  y  z
// tab-separated, an empty field for no chain, no insertion code or no element, and
// coordinates with 3 decimals. The reader's notes on what it left out (models, other
// locations) come before these lines.
// A file that is not read prints the reader's message on standard error; status 1.

#include "molecule/structure_file.hpp"

#include <cstdio>
#include <string>
#include <vector>

namespace {

void printAtoms(const char* record, const std::vector<PdbAtom>& atoms)
{
    for (const PdbAtom& atom : atoms) {
        const std::string insertionCode = atom.insertionCode == ' ' ? "" : std::string(1, atom.insertionCode);
        std::printf("%s\t%s\t%d\t%s\t%s\t%s\t%s\t%.3f\t%.3f\t%.3f\n", record, atom.chainId.c_str(), atom.resNum,
                    insertionCode.c_str(), atom.resName.c_str(), atom.atomName.c_str(), atom.element.c_str(),
                    atom.coord[0], atom.coord[1], atom.coord[2]);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: structure_file_dump FILE\n");
        return 2;
    }
    const StructureReading reading = readStructureFile(argv[1], EmptyFileNotice::silent);
    if (!reading.structure) {
        std::fputs(reading.error->message.c_str(), stderr);
        return 1;
    }
    const StructureFile& structure = *reading.structure;
    const std::vector<PdbAtom> noAtoms;
    const std::vector<PdbAtom>& atoms = structure.atoms ? structure.atoms->atoms : noAtoms;
    std::printf("counts\t%zu\t%zu\n", atoms.size(), structure.hetAtoms.size());
    printAtoms("ATOM", atoms);
    printAtoms("HETATM", structure.hetAtoms);
    return 0;
}
