#pragma once
// The cartoon of a protein: a smooth tube through its CA atoms, widened into a flat
// ribbon along helices and strands, coloured by secondary structure. No OpenGL here.

#include "molecule/backbone.hpp"
#include "molecule/secondary_structure.hpp"
#include "structure_drawing/coloured_mesh.hpp"

#include <array>
#include <span>

struct CartoonShape {
    float halfWidth;      // A, in the direction of the residue's C=O
    float halfThickness;  // A, across it
    std::array<float, 3> colour;
};

inline constexpr CartoonShape kCoilShape = {0.3f, 0.3f, {0.75f, 0.75f, 0.75f}};
inline constexpr CartoonShape kHelixShape = {1.1f, 0.3f, {0.85f, 0.2f, 0.25f}};
inline constexpr CartoonShape kStrandShape = {1.0f, 0.3f, {0.95f, 0.8f, 0.15f}};
inline constexpr int kCartoonStepsPerResidue = 4;
inline constexpr int kCartoonSides = 8;

const CartoonShape& cartoonShape(SecondaryStructure structure);

// The tube of every stretch of at least two peptide-bonded residues; `structure` holds
// one assignment per residue. The tube passes through each CA (a Catmull-Rom spline)
// and each point of it lies within the larger half-size of its shape from the spline.
ColouredMesh cartoonMesh(std::span<const BackboneResidue> residues, std::span<const SecondaryStructure> structure);
