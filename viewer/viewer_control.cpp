#include "viewer/viewer_control.hpp"

#include "controls/control_window.hpp"
#include "scene_view/gl_state.hpp"
#include "viewer/scene_export.hpp"
#include "viewer/viewer_state.hpp"

void viewerControl(int id) { controlsWindow->activate(id); }

void toggleBackground() { switchBackground(backgroundState); }

// With an empty scene nothing is written, and the box is emptied all the same.
void exportCommand()
{
    exportScene(outputHeader);
    outputHeaderEditText->set_text("");
}
