/*
 * Chooses an atom's colour, radius and tessellation by finding one character in a constant table,
 * so the references handed out stay valid for the whole run.
 */
#include "structure_drawing/atom_style.hpp"

namespace {

constexpr std::array<AtomStyle, 5> kElementStyles{{
    {'C', {0.4f, 0.4f, 0.4f}, 1.7f, 18, 14},
    {'H', {1.0f, 1.0f, 1.0f}, 1.2f, 16, 15},
    {'N', {0.4f, 0.4f, 0.6f}, 1.55f, 17, 13},
    {'O', {0.8f, 0.0f, 0.0f}, 1.52f, 17, 13},
    {'S', {0.6f, 0.5f, 0.2f}, 1.85f, 16, 13},
}};
constexpr AtomStyle kOtherStyle{0, {0.5f, 0.0f, 0.5f}, 1.7f, 0, 0};


const AtomStyle& styleOf(char letter)
{
    for (const AtomStyle& style : kElementStyles)
        if (style.letter == letter)
            return style;
    return kOtherStyle;
}

} // namespace

const AtomStyle& styleOf(const PdbAtom& atom) { return styleOf(atom.atomName.empty() ? '\0' : atom.atomName.front()); }

const AtomStyle& elementStyleOf(const PdbAtom& atom)
{
    if (atom.element.empty())
        return styleOf(atom);
    // A symbol of two letters, such as CL, is looked up as '\0', which no table row has, so it
    // gets kOtherStyle rather than carbon's.
    return styleOf(atom.element.size() == 1 ? atom.element.front() : '\0');
}

double ballRadius(const PdbAtom& atom) { return 0.25 * elementStyleOf(atom).radius; }
