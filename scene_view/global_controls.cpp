/*
 * Builds the control window and its first panel. openControlsWindow comes first, and the window it
 * returns is what addGlobalControls fills. The translation and rotation controls work directly on
 * the camera's own arrays, so the camera has to outlive them, while the buttons run the callbacks
 * that the mode supplies in GlobalCommands.
 */
#include "scene_view/global_controls.hpp"

#include "controls/control_window.hpp"
#include "scene_view/camera.hpp"
#include "scene_view/drawing_input.hpp"

namespace {

void addTranslation(controls::Window& window, controls::Panel* panel, const char* label,
                    controls::TranslationType type, float* live, float speed)
{
    controls::Translation* control = window.add_translation_to_panel(panel, label, type, live);
    control->set_speed(speed);
    control->set_alignment(controls::ALIGN_RIGHT);
}

// Adds the buttons in the order of the list; an empty list adds nothing.
void addButtons(controls::Window& window, controls::Panel* panel, const std::vector<ModeButton>& buttons)
{
    for (const ModeButton& button : buttons)
        window.add_button_to_panel(panel, button.label, button.id, button.command);
}

} // namespace

controls::Window* openControlsWindow(int drawingWindow, void (*reshape)(int width, int height), void (*idle)())
{
    // GLUT keeps a reshape callback per window, so this is done while the drawing window is still
    // the current one.
    controls::master.set_glutReshapeFunc(reshape);
    controls::master.set_glutIdleFunc(idle);
    controls::Window* window = controls::master.create_glui("Controls", 0, 807, 200);
    window->set_main_gfx_window(drawingWindow);
    return window;
}

controls::Panel* addGlobalControls(controls::Window& window, Camera& camera, const GlobalCommands& commands)
{
    controls::Panel* panel = window.add_panel("Global Controls", controls::PANEL_EMBOSSED);
    addTranslation(window, panel, kXYControlLabel, controls::TRANSLATION_XY, camera.translation.data(), 0.1f);
    window.add_column_to_panel(panel, false);
    // The XY control gets the start of the translation array and this one its third element, so
    // together they edit a single x, y, z.
    addTranslation(window, panel, kZControlLabel, controls::TRANSLATION_Z, &camera.translation[2], 0.2f);
    window.add_column_to_panel(panel, false);
    controls::Rotation* rotation = window.add_rotation_to_panel(panel, "Rotation", camera.rotation.data());
    rotation->set_spin(0);
    rotation->set_alignment(controls::ALIGN_RIGHT);
    window.add_column_to_panel(panel, false);
    window.add_button_to_panel(panel, "background", backgroundButtonId, commands.background);
    window.add_button_to_panel(panel, "draw Axes", drawAxesButtonId, commands.drawAxes);
    addButtons(window, panel, commands.afterAxes);
    // The button's id is not needed. fitDrawing reads the camera and the shown sphere that
    // handleDrawingInput stored, so that call has to come before the button is used.
    window.add_button_to_panel(panel, "fit", fitButtonId, [](int) { fitDrawing(); });
    window.add_button_to_panel(panel, "picture", pictureButtonId, commands.picture);
    addButtons(window, panel, commands.afterPicture);
    return panel;
}
