#include "viewer/viewer_panel.hpp"

#include "controls/control_window.hpp"
#include "scene_view/drawing_input.hpp"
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
    controls::master.set_glutReshapeFunc(viewerReshape);
    controls::master.set_glutIdleFunc(viewerIdle);
    controlsWindow = controls::master.create_glui("Controls", 0, 807, 200);
    controlsWindow->set_main_gfx_window(mainWindow);

    controls::Panel* panel = controlsWindow->add_panel("Global Controls", controls::PANEL_EMBOSSED);
    controls::Translation* xy =
        controlsWindow->add_translation_to_panel(panel, "XY Control", controls::TRANSLATION_XY, globalTranslation);
    xy->set_speed(0.1f);
    xy->set_alignment(controls::ALIGN_RIGHT);
    controlsWindow->add_column_to_panel(panel, false);
    controls::Translation* z =
        controlsWindow->add_translation_to_panel(panel, "Z Control", controls::TRANSLATION_Z, &globalTranslation[2]);
    z->set_speed(0.2f);
    z->set_alignment(controls::ALIGN_RIGHT);
    controlsWindow->add_column_to_panel(panel, false);
    controls::Rotation* rotation = controlsWindow->add_rotation_to_panel(panel, "Rotation", globalRotation);
    rotation->set_spin(0);
    rotation->set_alignment(controls::ALIGN_RIGHT);
    controlsWindow->add_column_to_panel(panel, false);
    controlsWindow->add_button_to_panel(panel, "background", backgroundButtonId, [](int) { toggleBackground(); });
    controlsWindow->add_button_to_panel(panel, "draw Axes", drawAxesButtonId, [](int) { flip(*drawAxes); });
    controlsWindow->add_button_to_panel(panel, "centering", centeringButtonId, [](int) { flip(*centering); });
    controlsWindow->add_button_to_panel(panel, "fit", fitButtonId, [](int) { fitDrawing(); });
    controlsWindow->add_button_to_panel(panel, "picture", pictureButtonId, [](int) { saveViewerPicture(); });
    controlsWindow->add_button_to_panel(panel, "save view", viewButtonId, [](int) { saveViewerView(); });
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
