// Prints the covalent bonds found among the atoms of a structure file (ATOM and HETATM
// records), for covalent_bonds_test.py to compare with a computation of its own: one
// line per bond, the two atoms' coordinates with 3 decimals, tab-separated.

#include "molecule/covalent_bonds.hpp"
#include "molecule/structure_file.hpp"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: covalent_bonds_dump FILE\n");
        return 2;
    }
    const StructureReading reading = readStructureFile(argv[1], EmptyFileNotice::silent, stderr);
    if (!reading.structure) {
        std::fputs(reading.error->message.c_str(), stderr);
        return 1;
    }
    std::vector<PdbAtom> atoms = reading.structure->hetAtoms;
    if (reading.structure->atoms)
        atoms.insert(atoms.begin(), reading.structure->atoms->atoms.begin(), reading.structure->atoms->atoms.end());
    for (const auto& [a, b] : covalentBonds(atoms)) {
        const auto& p = atoms[a].coord;
        const auto& q = atoms[b].coord;
        std::printf("%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\n", p[0], p[1], p[2], q[0], q[1], q[2]);
    }
    return 0;
}
