#pragma once
// Secondary structure from backbone hydrogen bonds, by the rules of Kabsch and Sander
// (Biopolymers 22, 1983): an electrostatic energy for each N-H...O=C pair; helices
// from two consecutive turns (bonds from residue i to i+n); bridges, ladders and
// strands from bonds between two stretches of chain.

#include "molecule/backbone.hpp"

#include <span>
#include <vector>

enum class SecondaryStructure : char {
    coil = ' ',
    alphaHelix = 'H',
    helix310 = 'G',
    piHelix = 'I',
    strand = 'E',
    bridge = 'B',
};

// One assignment per residue, in the order given; the chain is broken between two
// residues that are not peptideBonded.
std::vector<SecondaryStructure> assignSecondaryStructure(std::span<const BackboneResidue> residues);

inline bool isHelix(SecondaryStructure s)
{
    return s == SecondaryStructure::alphaHelix || s == SecondaryStructure::helix310 || s == SecondaryStructure::piHelix;
}

inline bool isStrand(SecondaryStructure s)
{
    return s == SecondaryStructure::strand || s == SecondaryStructure::bridge;
}
