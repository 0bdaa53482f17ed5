#include "viewer/viewer_state.hpp"

#include <gtest/gtest.h>

// The scene only holds pointers to structures and surfaces; distinct addresses are enough here.
alignas(8) static char fakeObjects[4][8];

TEST(ViewerState, ObjectsAreNumberedInOrderWithTheirOwnSwitches)
{
    Renderer renderer;
    float t[3] = {}, r[16] = {};
    auto* structure = reinterpret_cast<AtomList*>(fakeObjects[0]);
    auto* surface = reinterpret_cast<SurfaceObject*>(fakeObjects[1]);

    int* first = appendStructure(structure, t, r).draw;
    const SurfaceSwitches s = appendSurface(surface, t, r);
    int* second = appendStructure(structure, t, r).draw;
    EXPECT_EQ(*first, 1);
    EXPECT_EQ(*s.draw, 1);
    EXPECT_EQ(*s.transparent, 0);
    EXPECT_NE(first, second);
    EXPECT_NE(s.draw, s.transparent);

    ASSERT_EQ(sceneStructures.size(), 2);
    ASSERT_EQ(sceneSurfaces.size(), 1);
    for (IdTable table : std::initializer_list<IdTable>{structureDrawFlags, structureTranslations, structureRotations, sceneStructures})
        EXPECT_EQ(idTableSize(table), 2);
    for (IdTable table : std::initializer_list<IdTable>{surfaceDrawFlags, surfaceTransparentFlags, surfaceTranslations, surfaceRotations})
        EXPECT_EQ(idTableSize(table), 1);
    EXPECT_EQ(structureDrawFlags.get(1), second);
    EXPECT_EQ(surfaceTransparentFlags.get(0), s.transparent);
    EXPECT_EQ(surfaceRotations.get(0), r);

    // A hidden object keeps its number; the switches stay where the check boxes point.
    *first = 0;
    for (int i = 0; i < 20; ++i)
        appendStructure(structure, t, r);
    EXPECT_EQ(*structureDrawFlags.get(0), 0);
    EXPECT_EQ(structureDrawFlags.get(0), first);
    EXPECT_EQ(sceneStructures.size(), 22);
}

TEST(ViewerState, SceneCenterIsTheMeanOverEveryObjectCountedBefore)
{
    Renderer renderer;
    float t[3] = {}, r[16] = {};
    EXPECT_EQ(globalRotation[0], 1);
    EXPECT_EQ(globalRotation[5], 1);
    EXPECT_EQ(globalRotation[1], 0);
    EXPECT_EQ(*drawAxes, 1);
    EXPECT_EQ(*centering, 1);
    EXPECT_EQ(sceneCenter[0], 0);

    foldIntoSceneCenter({3, 6, -9});
    appendSurface(reinterpret_cast<SurfaceObject*>(fakeObjects[2]), t, r);
    EXPECT_DOUBLE_EQ(sceneCenter[1], 6);
    // An object added without folding still counts for later folds.
    appendStructure(reinterpret_cast<AtomList*>(fakeObjects[3]), t, r);
    foldIntoSceneCenter({0, 0, 0});
    EXPECT_DOUBLE_EQ(sceneCenter[0], 2);
    EXPECT_DOUBLE_EQ(sceneCenter[1], 4);
    EXPECT_DOUBLE_EQ(sceneCenter[2], -6);
}
