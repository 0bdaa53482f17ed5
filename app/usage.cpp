#include "app/usage.hpp"

#include <cstdio>

std::string_view usageText()
{
    return "Usage:\n"
           "  pocketview                                  the viewer with an empty scene\n"
           "  pocketview -renderAlignment FILE.aln        the viewer with the superposed pockets of an alignment\n"
           "  pocketview -addVolumeProbes FILE.QELM       the probe editor around a surface\n"
           "  pocketview -makeSurface STRUCTURE OUT.QELM [RESIDUES] [OPTIONS]\n"
           "                                              write the molecular surface of a structure's ATOM atoms,\n"
           "                                              or with RESIDUES the pocket surface cut to those residues\n"
           "  pocketview -makeSurfaces FILE.aln [OPTIONS] make each missing POCKETQELM file of an alignment\n"
           "                                              from its POCKETPDB and POCKETAA lines\n"
           "  pocketview -picture FILE.aln FILE.png [WIDTH HEIGHT]\n"
           "                                              draw an alignment's opening scene into a PNG file\n"
           "                                              (default 600 x 600 pixels) and exit; needs no display\n"
           "  pocketview -export FILE.aln NAME            write an alignment's superposed scene as the viewer's\n"
           "                                              \"output header\" NAME does and exit; needs no display\n"
           "  pocketview --help, pocketview -h            this text\n"
           "\n"
           "RESIDUES is a list of residue numbers as on a POCKETAA line: {8,23,25} or 8,23,25\n"
           "(a shell splits an unquoted {8,23,25} into words; they are joined again). A number\n"
           "may name its chain: A:25.\n"
           "\n"
           "OPTIONS of -makeSurface and -makeSurfaces:\n"
           "  -probeRadius R      radius of the solvent probe in angstroms (default 1.4)\n"
           "  -gridSpacing S      edge of a grid cell in angstroms (default 0.5)\n"
           "  -cropDistance D     a pocket keeps the triangles whose corners all lie within D\n"
           "                      angstroms of an atom of its residues (default 8)\n"
           "  -force              -makeSurfaces: remake the files that exist too (-makeSurface\n"
           "                      always writes its file)\n"
           "\n"
           "Any other command line does nothing and exits with status 0.\n";
}

void printUsage()
{
    const std::string_view usage = usageText();
    std::fwrite(usage.data(), 1, usage.size(), stdout);
}

int refuseCommandLine(std::string_view message)
{
    std::printf("ERROR: %.*s\n", static_cast<int>(message.size()), message.data());
    printUsage();
    std::fflush(stdout);
    return 1;
}
