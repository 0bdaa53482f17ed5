/*
 * Derives an atom's element letter from its name, then picks radius and colour by that letter; the
 * radius lookup first tries two exact names.
 */
#include "surface_generator/atom_properties.hpp"

#include <cctype>

char atomElement(std::string_view atomName)
{
    // The cast matters because isalpha and toupper are undefined for negative char values.
    for (const char c : atomName)
        if (std::isalpha(static_cast<unsigned char>(c)))
            return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return '?';
}

double atomRadius(std::string_view atomName)
{
    // The main-chain carbons differ from the side-chain ones.
    if (atomName == "CA")
        return 1.91;
    // Exact, case-sensitive matches: "CB" falls through to the switch and gets 1.97.
    if (atomName == "C")
        return 1.89;
    switch (atomElement(atomName)) {
    case 'C': return 1.97;
    case 'N': return 1.63;
    case 'O': return 1.49;
    case 'S': return 1.78;
    case 'H': return 1.20;
    case 'P': return 1.87;
    default: return 1.80;
    }
}

std::array<double, 3> atomColor(std::string_view atomName)
{
    switch (atomElement(atomName)) {
    case 'C': return {0.5, 0.5, 0.5};
    case 'N': return {0, 0, 1};
    case 'O': return {1, 0, 0};
    case 'S': return {1, 1, 0};
    case 'H': return {1, 1, 1};
    case 'P': return {1, 0.5, 0};
    default: return {0.6, 0.2, 0.8};
    }
}
