/*
 * Finds an object's parts by its draw switch, makes the drawing cache and the picks drop them, and
 * only then removes it from the scene.
 */
#include "viewer/remove_object_command.hpp"

#include "common/program_messages.hpp"
#include "viewer/atom_picks.hpp"
#include "viewer/scene_cache.hpp"
#include "viewer/viewer_state.hpp"

bool removeObjectCommand(const int* draw, const std::string& title)
{
    const std::optional<ObjectParts> parts = objectParts(draw);
    if (!parts)
        return false;
    // What keeps the object's address forgets it before the object is freed.
    forgetCachedStructure(parts->structure);
    forgetCachedSurface(parts->surface);
    for (const AtomList* structure : {parts->structure, parts->entryStructure})
        if (structure != nullptr)
            forgetPicksOf(structure);
    // The pointers in parts must not be used after this call.
    removeSceneObject(draw);
    say("Removed [%s] from the scene\n", title.c_str());
    return true;
}
