#include "viewer/object_panel.hpp"

#include "controls/control_window.hpp"
#include "structure_drawing/structure_look.hpp"
#include "viewer/remove_object_command.hpp"

#include <memory>
#include <vector>

// The check boxes need no callback: the window reports their changes, and the viewer redraws.

namespace {

// One object's panel; its "remove" button finds it by the button's id. The draw switch
// names the object: object numbers move up when one before is removed.
struct RemovablePanel {
    controls::Panel* panel;
    const int* draw;
};
std::vector<RemovablePanel> removablePanels;
constexpr int kRemoveIdBase = 20000;  // + panel index

void removeFromPanel(int id)
{
    const RemovablePanel& object = removablePanels.at(static_cast<std::size_t>(id - kRemoveIdBase));
    if (removeObjectCommand(object.draw, object.panel->label()))
        object.panel->hide();
}

// Last in the panel's last column.
void appendRemoveButton(controls::Panel* panel, const int* draw)
{
    const int id = kRemoveIdBase + static_cast<int>(removablePanels.size());
    removablePanels.push_back({panel, draw});
    controlsWindow->add_button_to_panel(panel, "remove", id, removeFromPanel);
}

controls::Panel* appendObjectPanel(const std::string& title, int* draw)
{
    controls::Panel* panel = controlsWindow->add_panel(title.c_str(), controls::PANEL_EMBOSSED);
    controlsWindow->add_checkbox_to_panel(panel, "draw ", draw);
    return panel;
}

void appendResiduesBox(controls::Panel* panel, int* residues)
{
    if (residues == nullptr)
        return;
    controlsWindow->add_column_to_panel(panel, false);
    controlsWindow->add_checkbox_to_panel(panel, "residues", residues);
}

} // namespace

void appendStructurePanel(const std::string& title, const StructureSwitches& switches, bool withColumn,
                          int* residues)
{
    controls::Panel* panel = appendObjectPanel(title, switches.draw);
    if (withColumn)
        controlsWindow->add_column_to_panel(panel, false);
    appendResiduesBox(panel, residues);
    controlsWindow->add_column_to_panel(panel, false);
    for (std::size_t k = 0; k < kStructureLookNames.size(); ++k)
        controlsWindow->add_radiobutton_to_panel(panel, std::string(kStructureLookNames[k]).c_str(), switches.look,
                                                 static_cast<int>(k));
    appendRemoveButton(panel, switches.draw);
}

void appendSurfacePanel(const std::string& title, const SurfaceSwitches& switches, int* residues)
{
    controls::Panel* panel = appendObjectPanel(title, switches.draw);
    controlsWindow->add_column_to_panel(panel, false);
    controlsWindow->add_checkbox_to_panel(panel, "trans", switches.transparent);
    appendResiduesBox(panel, residues);
    appendRemoveButton(panel, switches.draw);
}
