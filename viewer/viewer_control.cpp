/*
 * Carries out commands of the Controls window, mostly by handing the viewer's state to the export,
 * file naming and view file code.
 */
#include "viewer/viewer_control.hpp"

#include "common/program_messages.hpp"
#include "controls/control_window.hpp"
#include "picture/picture_file.hpp"
#include "scene_view/gl_state.hpp"
#include "scene_view/view_file.hpp"
#include "viewer/scene_export.hpp"
#include "viewer/viewer_state.hpp"

#include <fstream>
#include <string>

void viewerControl(int id) { controlsWindow->activate(id); }

void toggleBackground() { switchBackground(backgroundState); }

// With an empty scene nothing is written, and the box is emptied all the same.
void exportCommand()
{
    exportScene(outputHeader);
    outputHeaderEditText->set_text("");
}

void saveViewerView()
{
    const std::string name = nextFreeName(outputHeader, ".view");
    std::ofstream file(name, std::ios::binary);
    file << formatViewFile(*viewerCamera);
    // Closing writes out what is still buffered, so the test below also catches an error that
    // shows only then, as well as a failed open.
    file.close();
    if (!file)
        say("ERROR: Could not write view file [%s].\n", name.c_str());
    else
        say("View file [%s] written.\n", name.c_str());
}
