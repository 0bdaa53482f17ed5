// Prints the secondary structure assigned to each residue of a structure file's
// backbone, for secondary_structure_test.py to compare with DSSP's:
//   chain<TAB>residue number<TAB>insertion code<TAB>letter
// with an empty field for no insertion code and a blank letter for coil.

#include "molecule/backbone.hpp"
#include "molecule/secondary_structure.hpp"
#include "molecule/structure_file.hpp"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: secondary_structure_dump FILE\n");
        return 2;
    }
    const StructureReading reading = readStructureFile(argv[1], EmptyFileNotice::silent, stderr);
    if (!reading.structure || !reading.structure->atoms) {
        std::fputs(reading.error ? reading.error->message.c_str() : "no atoms\n", stderr);
        return 1;
    }
    const std::vector<BackboneResidue> residues = backboneResidues(reading.structure->atoms->atoms);
    const std::vector<SecondaryStructure> assigned = assignSecondaryStructure(residues);
    for (std::size_t k = 0; k < residues.size(); ++k) {
        const BackboneResidue& r = residues[k];
        const char code[2] = {r.insertionCode, '\0'};
        std::printf("%s\t%d\t%s\t%c\n", r.chainId.c_str(), r.resNum, r.insertionCode == ' ' ? "" : code,
                    static_cast<char>(assigned[k]));
    }
    return 0;
}
