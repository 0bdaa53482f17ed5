#include "viewer/object_panel.hpp"

#include "controls/control_window.hpp"

// The check boxes need no callback: the window reports their changes, and the viewer redraws.

namespace {

controls::Panel* appendObjectPanel(const std::string& title, int* draw)
{
    controls::Panel* panel = controlsWindow->add_panel(title.c_str(), controls::PANEL_EMBOSSED);
    controlsWindow->add_checkbox_to_panel(panel, "draw ", draw);
    return panel;
}

} // namespace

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
    controlsWindow->add_checkbox_to_panel(panel, "trans", switches.transparent);
}
