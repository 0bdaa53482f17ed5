#include "viewer/view_state_snapshot.hpp"

#include "viewer/viewer_state.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

// The scene only holds pointers to structures and surfaces; distinct addresses are enough here.
alignas(8) static char fakeObjects[2][8];

// Every input of a frame, changed alone, asks for a new frame; after that frame, and
// after any frame of an unchanged view, none is asked for.
TEST(ViewStateSnapshot, EveryInputOfAFrameCountsAndNothingElse)
{
    Renderer renderer;
    float t[3] = {}, r[16] = {};
    int* structureDraw = appendStructure(reinterpret_cast<AtomList*>(fakeObjects[0]), t, r);
    const SurfaceSwitches surface = appendSurface(reinterpret_cast<SurfaceObject*>(fakeObjects[1]), t, r);
    noteFrameState();
    EXPECT_FALSE(viewChangedSinceLastFrame());
    EXPECT_FALSE(noteFrameState());

    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"background", [] { backgroundState = 1; }},
        {"aspect ratio", [] { aspectRatio = 2.0f; }},
        {"axes", [] { *drawAxes = 0; }},
        {"centering", [] { *centering = 0; }},
        {"translation", [] { globalTranslation[2] = 5; }},
        {"rotation", [] { globalRotation[6] = 0.5f; }},
        {"scene centre", [] { sceneCenter[1] = 3; }},
        {"structure hidden", [&] { *structureDraw = 0; }},
        {"surface hidden", [&] { *surface.draw = 0; }},
        {"surface transparent", [&] { *surface.transparent = 1; }},
        {"object added", [&] { appendStructure(reinterpret_cast<AtomList*>(fakeObjects[0]), t, r); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        EXPECT_TRUE(viewChangedSinceLastFrame()) << what;
        EXPECT_TRUE(noteFrameState()) << what;
        EXPECT_FALSE(viewChangedSinceLastFrame()) << what;
        EXPECT_FALSE(noteFrameState()) << what;
    }
}
