#include "viewer/viewer_panel.hpp"

#include "controls/control_window.hpp"
#include "viewer/viewer_control.hpp"
#include "viewer/viewer_display.hpp"
#include "viewer/viewer_state.hpp"

namespace {

controls::Panel* appendObjectPanel(const std::string& title, int* draw)
{
    controls::Panel* panel = controlsWindow->add_panel(title.c_str(), controls::PANEL_EMBOSSED);
    controlsWindow->add_checkbox_to_panel(panel, "draw ", draw, -1, viewerControl);
    return panel;
}

} // namespace

void buildViewerPanel()
{
    controls::master.set_glutReshapeFunc(viewerReshape);
    controls::master.set_glutIdleFunc(viewerIdle);
    controlsWindow = controls::master.create_glui("Controls", 0, 807, 200);
    controlsWindow->set_main_gfx_window(mainWindow);

    controls::Panel* panel = controlsWindow->add_panel("Global Controls", controls::PANEL_EMBOSSED);
    controls::Translation* xy = controlsWindow->add_translation_to_panel(
        panel, "XY Control", controls::TRANSLATION_XY, globalTranslation, -1, viewerControl);
    xy->set_speed(0.1f);
    xy->set_alignment(controls::ALIGN_RIGHT);
    controlsWindow->add_column_to_panel(panel, false);
    controls::Translation* z = controlsWindow->add_translation_to_panel(
        panel, "Z Control", controls::TRANSLATION_Z, &globalTranslation[2], -1, viewerControl);
    z->set_speed(0.2f);
    z->set_alignment(controls::ALIGN_RIGHT);
    controlsWindow->add_column_to_panel(panel, false);
    controls::Rotation* rotation =
        controlsWindow->add_rotation_to_panel(panel, "Rotation", globalRotation, -1, viewerControl);
    rotation->set_spin(0);
    rotation->set_alignment(controls::ALIGN_RIGHT);
    controlsWindow->add_column_to_panel(panel, false);
    controlsWindow->add_button_to_panel(panel, "background", backgroundButtonId, viewerControl);
    controlsWindow->add_button_to_panel(panel, "draw Axes", drawAxesButtonId, viewerControl);
    controlsWindow->add_button_to_panel(panel, "centering", centeringButtonId, viewerControl);
    controlsWindow->add_button_to_panel(panel, "fit", fitButtonId, viewerControl);
    controlsWindow->add_button_to_panel(panel, "picture", pictureButtonId, viewerControl);

    controls::Panel* files = controlsWindow->add_panel("Add a new Protein:", controls::PANEL_EMBOSSED);
    newProteinEditText = controlsWindow->add_edittext_to_panel(files, "new protein", controls::EDITTEXT_TEXT,
                                                               newProteinName, newProteinNameSize, newProteinId,
                                                               viewerControl);
    controlsWindow->add_column_to_panel(files, false);
    outputHeaderEditText = controlsWindow->add_edittext_to_panel(files, "output header", controls::EDITTEXT_TEXT,
                                                                 outputHeader, outputHeaderSize, outputHeaderId,
                                                                 viewerControl);
    controlsWindow->add_status_line();
}

void appendStructurePanel(const std::string& title, int* draw, bool withColumn)
{
    controls::Panel* panel = appendObjectPanel(title, draw);
    if (withColumn)
        controlsWindow->add_column_to_panel(panel, false);
}

void appendSurfacePanel(const std::string& title, const SurfaceSwitches& switches)
{
    controls::Panel* panel = appendObjectPanel(title, switches.draw);
    controlsWindow->add_column_to_panel(panel, false);
    controlsWindow->add_checkbox_to_panel(panel, "trans", switches.transparent, -1, viewerControl);
}
