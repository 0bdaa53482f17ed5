/*
 * Measures what the scene shows, so that the camera can be set to it. shownObjects turns each
 * shown structure, pocket and surface into a list of balls in the frame's coordinates. These lists
 * become one enclosing sphere per object, or a single sphere round everything, and openingView
 * uses both to decide on and make a fit.
 */
#include "viewer/shown_objects.hpp"

#include "alignment/pocket_atoms.hpp"
#include "molecule/atom_list.hpp"
#include "surface/surface_object.hpp"
#include "viewer/scene_placement.hpp"
#include "viewer/viewer_state.hpp"

#include <algorithm>
#include <array>

namespace {

// Room for the largest atom the frame draws (sulphur).
constexpr double atomReach = 1.85;

using Balls = std::vector<std::array<double, 4>>;

// The frame draws a point p of an object at its fitted position less the frame's centre.
class Placement {
public:
    // The centre is read once, here, so a Placement must be made afresh after centering or the
    // scene centre changes. The two pointers are borrowed and must outlive it.
    Placement(const float* translation, const float* rotation)
        : translation_(translation), rotation_(rotation), centre_(frameCentre())
    {
    }

    void add(Balls& balls, const double* p, double radius) const
    {
        const std::array<double, 3> at = fittedPosition({p[0], p[1], p[2]}, rotation_, translation_);
        balls.push_back({at[0] - centre_[0], at[1] - centre_[1], at[2] - centre_[2], radius});
    }

private:
    const float* translation_;
    const float* rotation_;
    std::array<double, 3> centre_;
};

void addAtoms(Balls& balls, const std::vector<PdbAtom>& atoms, const Placement& placement)
{
    for (const PdbAtom& atom : atoms)
        placement.add(balls, atom.coord.data(), atomReach);
}

// The balls of each shown object, object by object.
std::vector<Balls> shownObjects()
{
    std::vector<Balls> objects;
    for (const SceneObject* structure : sceneObjectsOf(SceneObjectKind::structure))
        if (structure->shown())
            addAtoms(objects.emplace_back(), structure->structure->atoms,
                     Placement(structure->translation, structure->rotation));
    for (int i = 0; i < scenePockets.size(); ++i)
        if (*pocketDrawFlags.get(i) != 0)
            addAtoms(objects.emplace_back(), scenePockets.get(i)->atoms,
                     Placement(pocketTranslations.get(i), pocketRotations.get(i)));
    for (const SceneObject* object : sceneObjectsOf(SceneObjectKind::surface)) {
        if (!object->shown())
            continue;
        const SurfaceObject& surface = *object->surface;
        const Placement placement(object->translation, object->rotation);
        // This reference lasts only until the next emplace_back, which may move the lists, so each
        // surface takes its own.
        Balls& balls = objects.emplace_back();
        // Surface points have no size, hence radius 0; point k starts at element 3k, so point 2 at
        // 6.
        for (int k = 0; k < surface.numPoints; ++k)
            placement.add(balls, &surface.points[3 * static_cast<std::size_t>(k)], 0);
    }
    return objects;
}

} // namespace

std::vector<ViewSphere> shownObjectSpheres()
{
    // An object without balls adds no sphere, so the result can be shorter than the list of shown
    // objects.
    std::vector<ViewSphere> spheres;
    for (const Balls& balls : shownObjects())
        if (!balls.empty())
            spheres.push_back(enclosingSphere(balls));
    return spheres;
}

ViewSphere viewerShownSphere()
{
    Balls all;
    for (const Balls& balls : shownObjects())
        all.insert(all.end(), balls.begin(), balls.end());
    return enclosingSphere(all);
}

// One object in view is enough to keep the reset view. none_of is true for an empty list, so the
// fit also runs when nothing is shown.
void openingView(Camera& camera, double aspect)
{
    resetView(camera);
    const std::vector<ViewSphere> spheres = shownObjectSpheres();
    if (std::none_of(spheres.begin(), spheres.end(),
                     [&](const ViewSphere& sphere) { return sphereInView(camera, sphere, aspect); }))
        fitView(camera, viewerShownSphere(), aspect);
}
