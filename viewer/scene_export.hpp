#pragma once
// Writing the scene out with every object's own placement applied (without the
// camera and without the centre shift). Hidden objects are written too.

#include <array>

// Object placement of a point: R p + T in double precision from the float R
// (4x4 column-major) and T; for a direction pass withTranslation false (R[12..14]
// are still added; they are zero for every scene object).
std::array<double, 3> placePoint(const float* rotation, const float* translation, const double* p,
                                 bool withTranslation = true);

// Every structure into "<outputHeader>.pdb": three REMARK lines, then the atom
// records of all structures in number order.
void exportStructures();
// Every surface i into "<outputHeader>-<i>.QELM", without colours.
void exportSurfaces();
// The pocket residues and ligands of every alignment entry, shown or not, at their
// fitted positions into "<outputHeader>-pocket.pdb": the REMARK lines, then one MODEL
// per entry of ATOM and HETATM records with chain names and elements, then END.
void exportPockets();
