/*
 * Checks that the scene's id tables, the object records behind them and the switches stay in step
 * while objects are appended, hidden and removed. Each test makes a Renderer before anything else
 * and then expects numbering from 0 and the default settings. The append functions hand out
 * pointers to an object's switches, and the tests compare these with what the tables give by
 * number. The same pointers serve as handles: objectParts and removeSceneObject find an object by
 * the address of its draw switch.
 */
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
    // Index i must mean the same structure in each of these tables, so one append lengthens them
    // all by one; the surface appended in between lengthens only its own.
    for (IdTable table : std::initializer_list<IdTable>{structureDrawFlags, structureTranslations, structureRotations, sceneStructures})
        EXPECT_EQ(idTableSize(table), 2);
    for (IdTable table : std::initializer_list<IdTable>{surfaceDrawFlags, surfaceTransparentFlags, surfaceTranslations, surfaceRotations})
        EXPECT_EQ(idTableSize(table), 1);
    EXPECT_EQ(structureDrawFlags.get(1), second);
    EXPECT_EQ(surfaceTransparentFlags.get(0), s.transparent);
    EXPECT_EQ(surfaceRotations.get(0), r);
    // The tables point into each object's record, kept by kind in number order.
    const std::vector<SceneObject*> structures = sceneObjectsOf(SceneObjectKind::structure);
    ASSERT_EQ(structures.size(), 2u);
    EXPECT_EQ(&structures[1]->draw, second);
    EXPECT_EQ(structures[0]->structure, structure);
    EXPECT_EQ(&sceneObjectsOf(SceneObjectKind::surface).at(0)->transparent, s.transparent);
    EXPECT_EQ(*surfaceEntries.get(0), -1);

    // A hidden object keeps its number; the switches stay where the check boxes point.
    *first = 0;
    // Twenty more appends push the storage to grow. Had the records moved, first would dangle and
    // the table would hold another address.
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

    // Folding comes before appending: with no object counted yet, the centroid becomes the whole
    // centre, so y is 6.
    foldIntoSceneCenter({3, 6, -9});
    appendSurface(reinterpret_cast<SurfaceObject*>(fakeObjects[2]), t, r);
    EXPECT_DOUBLE_EQ(sceneCenter[1], 6);
    // An object added without folding still counts for later folds.
    appendStructure(reinterpret_cast<AtomList*>(fakeObjects[3]), t, r);
    // Two objects count by now, so the old centre weighs two and the new point one: (3 * 2 + 0) /
    // 3 = 2, (6 * 2 + 0) / 3 = 4 and (-9 * 2 + 0) / 3 = -6.
    foldIntoSceneCenter({0, 0, 0});
    EXPECT_DOUBLE_EQ(sceneCenter[0], 2);
    EXPECT_DOUBLE_EQ(sceneCenter[1], 4);
    EXPECT_DOUBLE_EQ(sceneCenter[2], -6);
}

TEST(ViewerState, RemovingAnObjectTakesItsEntryAlongAndMovesTheLaterOnesUp)
{
    Renderer renderer;
    alignas(8) static char fakes[8][8];
    const auto structure = [](int k) { return reinterpret_cast<AtomList*>(fakes[k]); };
    const auto surface = [](int k) { return reinterpret_cast<SurfaceObject*>(fakes[k]); };
    const auto pocket = [](int k) { return reinterpret_cast<PocketAtoms*>(fakes[k]); };
    float t[3][3] = {}, r[16] = {};
    // Entry 0 shown as a surface, entry 1 as its structure, entry 2 as a surface; then
    // a structure and a surface added by name.
    appendPocket(pocket(0), structure(1), nullptr, t[0], r);
    int* surface0 = appendSurface(surface(2), t[0], r, 0).draw;
    appendPocket(pocket(3), structure(4), nullptr, t[1], r);
    // No entry number is passed here, yet the object must be tied to entry 1, whose pocket was
    // given the same structure(4).
    int* structure1 = appendStructure(structure(4), t[1], r).draw;
    appendPocket(pocket(5), structure(6), nullptr, t[2], r);
    const SurfaceSwitches surface2 = appendSurface(surface(7), t[2], r, 2);
    int* byName = appendStructure(structure(0), t[0], r).draw;
    appendSurface(surface(1), t[0], r);

    ASSERT_TRUE(objectParts(structure1));
    EXPECT_EQ(objectParts(structure1)->structure, structure(4));
    EXPECT_EQ(objectParts(structure1)->entryStructure, structure(4));
    EXPECT_EQ(objectParts(surface0)->surface, surface(2));
    EXPECT_EQ(objectParts(surface0)->entryStructure, structure(1));
    EXPECT_EQ(objectParts(byName)->entryStructure, nullptr);

    // Takes pocket 1 along with structure 0, so byName moves from number 1 to 0 and the third
    // pocket from 2 to 1.
    ASSERT_TRUE(removeSceneObject(structure1));
    ASSERT_EQ(sceneStructures.size(), 1);
    EXPECT_EQ(sceneStructures.get(0), structure(0));
    EXPECT_EQ(structureDrawFlags.get(0), byName);
    ASSERT_EQ(scenePockets.size(), 2);
    EXPECT_EQ(scenePockets.get(1), pocket(5));
    // Positions shift but the stored entry number does not: the pocket now at 1 still says entry
    // 2.
    EXPECT_EQ(*pocketEntries.get(1), 2);
    EXPECT_EQ(entryStructures.get(1), structure(6));
    EXPECT_EQ(pocketTranslations.get(1), t[2]);

    // Leaves surface(7) and surface(1), in that order; the second was appended without an entry
    // and keeps -1.
    ASSERT_TRUE(removeSceneObject(surface0));
    ASSERT_EQ(sceneSurfaces.size(), 2);
    EXPECT_EQ(sceneSurfaces.get(0), surface(7));
    EXPECT_EQ(surfaceTransparentFlags.get(0), surface2.transparent);
    EXPECT_EQ(surfaceTranslations.get(0), t[2]);
    EXPECT_EQ(*surfaceEntries.get(0), 2);
    EXPECT_EQ(*surfaceEntries.get(1), -1);
    ASSERT_EQ(scenePockets.size(), 1);
    EXPECT_EQ(scenePockets.get(0), pocket(5));
    for (IdTable table : std::initializer_list<IdTable>{pocketDrawFlags, pocketEntries, pocketTranslations,
                                                        pocketRotations, entryStructures, entryHetAtoms})
        EXPECT_EQ(idTableSize(table), 1);

    // A switch of no object, and one whose object is gone: nothing changes.
    int stray = 1;
    // The lookup goes by address, so an int holding 1, like the switch of a shown object, still
    // finds nothing.
    EXPECT_FALSE(removeSceneObject(&stray));
    EXPECT_FALSE(objectParts(&stray));
    EXPECT_EQ(sceneSurfaces.size() + sceneStructures.size(), 3);

    // The last ones go too, leaving empty tables that take new objects from number 0.
    EXPECT_TRUE(removeSceneObject(byName));
    EXPECT_TRUE(removeSceneObject(surface2.draw));
    // No pointer was kept for the surface added by name; with the one before it gone it has number
    // 0, and the table supplies its switch.
    EXPECT_TRUE(removeSceneObject(surfaceDrawFlags.get(0)));
    EXPECT_EQ(sceneSurfaces.size() + sceneStructures.size() + scenePockets.size(), 0);
    appendStructure(structure(0), t[0], r);
    EXPECT_EQ(sceneStructures.get(0), structure(0));
}
