/*
 * Flattens the viewer's state into one list of doubles and compares it with the list kept from the
 * last noted frame, so that finding a change is a single vector comparison.
 * viewChangedSinceLastFrame only compares, while noteFrameState also replaces the kept list.
 */
#include "viewer/view_state_snapshot.hpp"

#include "viewer/viewer_state.hpp"

#include <cstdint>
#include <vector>

namespace {

// The values viewerDisplay reads, in a flat list; objects by address and switches.
std::vector<double> currentState()
{
    std::vector<double> state{static_cast<double>(backgroundState), aspectRatio, static_cast<double>(*drawAxes),
                              static_cast<double>(*centering)};
    state.insert(state.end(), globalTranslation, globalTranslation + 3);
    state.insert(state.end(), globalRotation, globalRotation + 16);
    state.insert(state.end(), sceneCenter, sceneCenter + 3);
    const auto address = [](const void* p) { return static_cast<double>(reinterpret_cast<std::uintptr_t>(p)); };
    // A structure adds two values and a surface three, so adding or removing one object changes
    // the length of the list.
    for (int i = 0; i < idTableSize(sceneStructures); ++i) {
        state.push_back(address(idTableGet(sceneStructures, i)));
        state.push_back(*idTableGetAs<int>(structureDrawFlags, i));
    }
    for (int i = 0; i < idTableSize(sceneSurfaces); ++i) {
        state.push_back(address(idTableGet(sceneSurfaces, i)));
        state.push_back(*idTableGetAs<int>(surfaceDrawFlags, i));
        state.push_back(*idTableGetAs<int>(surfaceTransparentFlags, i));
    }
    return state;
}

// Empty at first, while currentState gives at least 26 values (4 + 3 + 16 + 3), so the first
// comparison reports a change.
std::vector<double> lastFrame;

} // namespace

bool viewChangedSinceLastFrame() { return currentState() != lastFrame; }

bool noteFrameState()
{
    std::vector<double> state = currentState();
    const bool changed = state != lastFrame;
    lastFrame = std::move(state);
    return changed;
}
