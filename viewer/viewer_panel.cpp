#include "viewer/viewer_panel.hpp"

#include "controls/control_window.hpp"
#include "scene_view/global_controls.hpp"
#include "viewer/add_protein_command.hpp"
#include "viewer/viewer_control.hpp"
#include "viewer/viewer_display.hpp"
#include "viewer/viewer_picture.hpp"
#include "viewer/viewer_state.hpp"

// Every control is declared here once: its label, the live variable it changes or
// the command it runs. A live control needs no callback: the window reports each
// change to the viewer's idle handler, which redraws.

namespace {

void flip(int& value) { value = value == 0 ? 1 : 0; }

} // namespace

void buildViewerPanel()
{
    controlsWindow = openControlsWindow(mainWindow, viewerReshape, viewerIdle);
    controls::Panel* panel = addGlobalControls(
        *controlsWindow, *viewerCamera,
        {.background = [](int) { toggleBackground(); },
         .drawAxes = [](int) { flip(*drawAxes); },
         .picture = [](int) { saveViewerPicture(); },
         .afterAxes = {{"centering", centeringButtonId, [](int) { flip(*centering); }}},
         .afterPicture = {{"save view", viewButtonId, [](int) { saveViewerView(); }}}});
    controlsWindow->add_checkbox_to_panel(panel, "entry colours", entryColouring);

    controls::Panel* files = controlsWindow->add_panel("Add a new Protein:", controls::PANEL_EMBOSSED);
    newProteinEditText =
        controlsWindow->add_edittext_to_panel(files, "new protein", controls::EDITTEXT_TEXT, newProteinName,
                                              newProteinNameSize, newProteinId, [](int) { addProteinCommand(); });
    controlsWindow->add_column_to_panel(files, false);
    outputHeaderEditText =
        controlsWindow->add_edittext_to_panel(files, "output header", controls::EDITTEXT_TEXT, outputHeader,
                                              outputHeaderSize, outputHeaderId, [](int) { exportCommand(); });
    controlsWindow->add_status_line();
}
