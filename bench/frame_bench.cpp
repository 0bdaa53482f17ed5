// One frame of the viewer window (viewerDisplay, then glFinish), under an X server:
//   Frame/<scene>/viewer     the frame as the program draws it (surface buffers kept between
//                            frames, atoms as per-pixel spheres)
//   Frame/<scene>/one_list   the anchor: the frame as drawn before, with tessellated spheres,
//                            compiled once into one display list and replayed
//   Frame/<scene>/immediate  every vertex issued again in every frame (the scene cache off,
//                            tessellated spheres)
// Scenes: hiv_pockets, the two HIV pocket surfaces of the alignment test data (both
// entries' surfaces, as the alignment scene adds them); atoms, one structure read
// from --structure (10,000 atoms in scripts/bench).
//
// Usage: pv_frame_bench --data=DIR --structure=FILE.pdb [benchmark flags]
//
// The reported time is the CPU time of the whole process (the software rasteriser
// runs threads of its own), the steadier figure on a shared machine; real time is
// printed beside it.

#include "bench/command_flags.hpp"
#include "molecule/pdb_parser.hpp"
#include "molecule/sphere_impostors.hpp"
#include "structure_drawing/structure_look.hpp"
#include "surface/surface_file_reader.hpp"
#include "tests/viewer/viewer_windows.hpp"
#include "viewer/scene_cache.hpp"
#include "viewer/viewer_display.hpp"
#include "viewer/viewer_state.hpp"
#include "viewer/viewer_window.hpp"

#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int size = 600;

struct Scene {
    std::string name;
    std::vector<int*> switches;  // draw switches of the scene's objects
    GLuint frameList = 0;        // the anchor's list, compiled on first use
    bool anchors = true;         // also timed as one display list and in immediate mode
};

std::vector<Scene> scenes;
float zero[3] = {};
float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void show(const Scene& scene)
{
    for (const Scene& s : scenes)
        for (int* draw : s.switches)
            *draw = &s == &scene ? 1 : 0;
}

void finishedFrame()
{
    viewerDisplay();
    glFinish();
}

void viewerFrame(benchmark::State& state, Scene* scene, bool caching)
{
    show(*scene);
    sceneCaching = caching;
    if (!caching)
        disableSphereImpostors();
    finishedFrame();  // uploads the surfaces' buffers when caching
    for (auto _ : state)
        finishedFrame();
    sceneCaching = true;
    enableSphereImpostors();
}

void oneListFrame(benchmark::State& state, Scene* scene)
{
    show(*scene);
    if (scene->frameList == 0) {
        sceneCaching = false;  // lists cannot nest while compiling
        disableSphereImpostors();
        scene->frameList = glGenLists(1);
        glNewList(scene->frameList, GL_COMPILE);
        viewerDisplay();  // its swap is not a GL command: it runs now, outside the list
        glEndList();
        sceneCaching = true;
        enableSphereImpostors();
    }
    for (auto _ : state) {
        glCallList(scene->frameList);
        glutSwapBuffers();
        glFlush();
        glFinish();
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::string data, structurePath;
    int kept = 1;
    for (int i = 1; i < argc; ++i)
        if (!takeFlag(argv[i], "--data", data) && !takeFlag(argv[i], "--structure", structurePath))
            argv[kept++] = argv[i];
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv) || data.empty() || structurePath.empty()) {
        std::fputs("usage: pv_frame_bench --data=DIR --structure=FILE.pdb [benchmark flags]\n", stderr);
        return 1;
    }

    openViewerWindows("pv_frame_bench", size);
    *drawAxes = 1;

    Scene& pockets = scenes.emplace_back(Scene{"hiv_pockets", {}, 0});
    for (const char* file : {"hiv_A_pocket.QELM", "hiv_B_pocket.QELM"}) {
        std::unique_ptr<SurfaceObject> surface = readSurfaceFile(data + "/" + file);
        if (!surface)
            return 1;
        pockets.switches.push_back(appendSurface(surface.release(), zero, identity).draw);
    }
    pdbParser parser(structurePath);
    std::unique_ptr<AtomList> structure = parser.takeAtomList();
    if (!structure)
        return 1;
    const std::string atomsName = "atoms_" + std::to_string(structure->numAtoms);
    // The same atoms in the other looks, timed in the viewer's frame only.
    for (const StructureLook look : {StructureLook::sticks, StructureLook::cartoon}) {
        const StructureSwitches switches = appendStructure(new AtomList(*structure), zero, identity);
        *switches.look = static_cast<int>(look);
        scenes.push_back(Scene{atomsName + "_" + std::string(kStructureLookNames[static_cast<int>(look)]),
                               {switches.draw}, 0, false});
    }
    scenes.push_back(Scene{atomsName, {appendStructure(structure.release(), zero, identity).draw}, 0});

    for (Scene& scene : scenes) {
        const std::string prefix = "Frame/" + scene.name;
        benchmark::RegisterBenchmark((prefix + "/viewer").c_str(), viewerFrame, &scene, true)
            ->MeasureProcessCPUTime()
            ->Unit(benchmark::kMillisecond);
        if (!scene.anchors)
            continue;
        for (benchmark::internal::Benchmark* b :
             {benchmark::RegisterBenchmark((prefix + "/one_list").c_str(), oneListFrame, &scene),
              benchmark::RegisterBenchmark((prefix + "/immediate").c_str(), viewerFrame, &scene, false)})
            b->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
