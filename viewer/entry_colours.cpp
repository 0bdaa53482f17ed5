/*
 * Looks an entry's number up in a fixed table of eight colours, wrapping with a remainder: entry 9
 * gets index 1, orange, as entry 1 does.
 */
#include "viewer/entry_colours.hpp"

#include <cstddef>

namespace {

constexpr std::array<std::array<float, 3>, 8> palette{{
    {0.4f, 0.4f, 0.4f},     // grey
    {1.0f, 0.55f, 0.0f},    // orange
    {0.0f, 0.75f, 0.85f},   // cyan
    {0.9f, 0.3f, 0.8f},     // magenta
    {0.95f, 0.9f, 0.2f},    // yellow
    {0.55f, 0.45f, 1.0f},   // violet
    {0.95f, 0.95f, 0.95f},  // white
    {0.65f, 0.4f, 0.2f},    // brown
}};

} // namespace

const std::array<float, 3>& entryColour(int entry) { return palette[static_cast<std::size_t>(entry) % palette.size()]; }
