// The viewer as pocketview opens it with no arguments, with one structure already in
// the scene and its panel, as typing its file name into "new protein" adds them, and
// the widget report on (PV_WIDGET_REPORT), for desktop_bench.py. Each frame of the
// drawing window prints "frame <ms>": viewerDisplay and glFinish.
// Usage: pv_preloaded_viewer FILE.pdb

#include "controls/widget_report.hpp"
#include "molecule/pdb_parser.hpp"
#include "viewer/object_panel.hpp"
#include "viewer/viewer_display.hpp"
#include "viewer/viewer_panel.hpp"
#include "viewer/viewer_state.hpp"
#include "viewer/viewer_window.hpp"

#include <GL/freeglut.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

void timedDisplay()
{
    const auto start = std::chrono::steady_clock::now();
    viewerDisplay();
    glFinish();
    std::printf("frame %.3f\n", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 1;
    if (const char* path = std::getenv("PV_WIDGET_REPORT"))
        controls::enableWidgetReport(path);
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    static Renderer renderer;
    int glutArgc = 1;
    glutInit(&glutArgc, argv);
    static float zero[3] = {};
    static float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    pdbParser parser(argv[1]);
    AtomList* structure = parser.takeAtomList().release();
    if (structure == nullptr)
        return 1;
    const StructureSwitches switches = appendStructure(structure, zero, identity);
    openViewer(nullptr);
    appendStructurePanel(argv[1], switches, true);
    glutSetWindow(mainWindow);
    glutDisplayFunc(timedDisplay);
    glutMainLoop();
}
