#pragma once
// Writing the scene out with every object's own placement applied (without the
// camera and without the centre shift). Hidden objects are written too.

#include <array>
#include <string>

// Object placement of a point: R p + T in double precision from the float R
// (4x4 column-major) and T; for a direction pass withTranslation false (R[12..14]
// are still added; they are zero for every scene object).
std::array<double, 3> placePoint(const float* rotation, const float* translation, const double* p,
                                 bool withTranslation = true);

// The files below that the scene has objects for, under the base name `header`; false
// when one of them could not be written (each failure is reported and skipped).
bool exportScene(const std::string& header);

// Every structure into "<header>.pdb": three REMARK lines, then the records of each
// structure in number order: its ATOM records with a TER record after each chain, then
// its HETATM records.
bool exportStructures(const std::string& header);
// Every surface i into "<header>-<i>.QELM", with the colours it was read with.
bool exportSurfaces(const std::string& header);
// The pocket residues and ligands of every alignment entry, shown or not, at their
// fitted positions into "<header>-pocket.pdb": the REMARK lines, then one MODEL
// per entry of ATOM and HETATM records with chain names and elements, then END.
bool exportPockets(const std::string& header);
// The whole structure of every alignment entry e, shown or not, at its fitted position
// into "<header>-<e>.pdb", laid out as "<header>.pdb".
bool exportEntryStructures(const std::string& header);
