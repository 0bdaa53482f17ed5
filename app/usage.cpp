/*
 * Holds the help text and the two ways it reaches the user: printUsage writes it alone for a help
 * request, and refuseCommandLine writes it below an error line. Both use standard output. The run
 * modes share refuseCommandLine for malformed command lines and return its result directly as
 * their exit status.
 */
#include "app/usage.hpp"

#include <cstdio>

// The view refers to a string literal, which lives as long as the program. Callers may keep it and
// have nothing to free, and calling this again costs no copy.
std::string_view usageText()
{
    // The adjacent literals join into one string, so each piece must end in its own newline or the
    // next line of help runs on behind it. Defaults are written out by hand and do not follow the
    // code: 600 x 600 repeats defaultSide of the picture mode, and the crop distance of 8 repeats
    // the initial value in SurfaceRequest. Change them together. The same holds for option names,
    // which are compared as separate literals where the words are parsed. The continuation lines
    // are aligned with spaces, so a longer command form may need its description moved to the next
    // line, as several here do.
    return "Usage:\n"
           "  pocketview                                  the viewer with an empty scene\n"
           "  pocketview -renderAlignment FILE.aln [FIT] [-look LOOK]  the viewer with the superposed pockets of an alignment\n"
           "  pocketview -addVolumeProbes FILE.QELM [STRUCTURE] [PROBES.PRIMS]\n"
           "                                              the probe editor around a surface, with the structure's\n"
           "                                              atoms and the probes of a primitives file it wrote before\n"
           "  pocketview -makeSurface STRUCTURE OUT.QELM [RESIDUES] [OPTIONS]\n"
           "                                              write the molecular surface of a structure's ATOM atoms,\n"
           "                                              or with RESIDUES the pocket surface cut to those residues\n"
           "  pocketview -makeSurface STRUCTURE OUT.QELM -around LIGAND [-distance D] [OPTIONS]\n"
           "                                              the pocket surface of the residues around a ligand\n"
           "  pocketview -makeSurfaces FILE.aln [OPTIONS] make each missing POCKETQELM file of an alignment\n"
           "                                              from its POCKETPDB and POCKETAA lines\n"
           "  pocketview -picture FILE.aln FILE.png [WIDTH HEIGHT] [CHOICES] [FIT]\n"
           "                                              draw an alignment's opening scene into a PNG file\n"
           "                                              (default 600 x 600 pixels) and exit; needs no display\n"
           "  pocketview -export FILE.aln NAME [FIT]      write an alignment's superposed scene as the viewer's\n"
           "                                              \"output header\" NAME does and exit; needs no display\n"
           "  pocketview -pocketAround STRUCTURE LIGAND [-distance D]\n"
           "                                              print the residues with an atom within D angstroms\n"
           "                                              (default 5) of the ligand, as a POCKETAA list\n"
           "  pocketview -report FILE.aln [FILE.aln ...] [-csv] [FIT]\n"
           "                                              one row per alignment entry: pairs, atoms, RMSD,\n"
           "                                              largest deviation, warnings; -csv as CSV\n"
           "  pocketview --help, pocketview -h            this text\n"
           "\n"
           "RESIDUES is a list of residue numbers as on a POCKETAA line: {8,23,25} or 8,23,25\n"
           "(a shell splits an unquoted {8,23,25} into words; they are joined again). A number\n"
           "may name its chain: A:25.\n"
           "\n"
           "LIGAND is a residue name of the HETATM records (NAG: every copy, one list each) or one\n"
           "copy, CHAIN:NAME:NUMBER (A:NAG:390); -around takes one copy.\n"
           "\n"
           "FIT, the fit of each entry onto the first:\n"
           "  -pairBy number|sequence     pair the listed residues by number (default), or through a\n"
           "                              global alignment of the two chains' sequences (BLOSUM62, gap\n"
           "                              opening 10, extension 0.5); a line PAIRING sequence before\n"
           "                              the entries of an alignment file asks for it too\n"
           "  -fitAtoms first|CA|backbone|heavy\n"
           "                              the atoms of each residue pair fitted: the first atom of each\n"
           "                              residue (default), or the CA, the N, CA, C, O, or the non-hydrogen\n"
           "                              atoms that both residues have\n"
           "\n"
           "CHOICES of -picture, as in the window:\n"
           "  -residues           every entry's pocket residues and ligands shown\n"
           "  -trans              every surface see-through\n"
           "  -entryColours       each entry's surface in its entry's colour\n"
           "  -look LOOK          every structure in LOOK: spheres, sticks, ball-and-stick or cartoon\n"
           "  -fit                what is shown fitted into the picture, as key f does\n"
           "  -view FILE          the camera of a view file that key v or \"save view\" wrote\n"
           "\n"
           "OPTIONS of -makeSurface and -makeSurfaces:\n"
           "  -probeRadius R      radius of the solvent probe in angstroms (default 1.4)\n"
           "  -gridSpacing S      edge of a grid cell in angstroms (default 0.5)\n"
           "  -cropDistance D     a pocket keeps the triangles whose corners all lie within D\n"
           "                      angstroms of an atom of its residues (default 8)\n"
           "  -force              -makeSurfaces: remake the files that exist too (-makeSurface\n"
           "                      always writes its file)\n"
           "  -exact              the surface made exact near its crossing of the grid, where\n"
           "                      narrow grooves would fill (about 2.5 times the time)\n"
           "\n"
           "Any other command line does nothing and exits with status 0.\n";
}

// Writes the text without an error line and sets no status, so a help request can still end with
// 0.
void printUsage()
{
    const std::string_view usage = usageText();
    // Written by length and not as a format string, so a percent sign added to the text would
    // print as it stands. Nothing is added at the end; the text brings its last newline itself.
    std::fwrite(usage.data(), 1, usage.size(), stdout);
}

// Takes the message without "ERROR: " and without a newline, since both are added here: "-distance
// needs -around." prints as "ERROR: -distance needs -around." on a line of its own. It does not
// end the program; the caller must return the result, or the mode would carry on with words it has
// just refused.
int refuseCommandLine(std::string_view message)
{
    // A string_view need not end in a zero, so the length is passed as the precision. That
    // argument must be an int, hence the cast. The message is an argument and not the format, so a
    // percent sign in a word quoted from the command line is harmless.
    std::printf("ERROR: %.*s\n", static_cast<int>(message.size()), message.data());
    // The usage comes second, so the error line stands at the top of the output, where a script
    // reading the first line finds it.
    printUsage();
    // Pushes out the error and the usage together before the caller goes on, even when standard
    // output is a pipe.
    std::fflush(stdout);
    // The result is 1 in every case, which keeps a refused command line apart from an unknown one,
    // which ends with 0.
    return 1;
}
