#include "probe_editor/editor_panel.hpp"

#include "common/input_error.hpp"
#include "common/program_messages.hpp"
#include "controls/control_window.hpp"
#include "probe_editor/editor_picture.hpp"
#include "probe_editor/editor_state.hpp"
#include "probe_editor/editor_structure.hpp"
#include "probe_editor/editor_window.hpp"
#include "probe_editor/primitive_file_reader.hpp"
#include "probe_editor/primitive_file_writer.hpp"
#include "surface/surface_object.hpp"
#include "scene_view/gl_state.hpp"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>


// Every control is declared here once: its label, the live variable it changes or
// the command it runs. Live controls need no callback: the window reports each
// change to the editor's idle handler, which redraws.

namespace {

// Labels that the surface's panel and every primitive's panel share.
constexpr const char* kDrawLabel = "draw ";
constexpr const char* kTransLabel = "trans";

controls::Translation* addTranslation(controls::Panel* panel, const char* label, controls::TranslationType type,
                                      float* live, float speed)
{
    controls::Translation* control =
        editorControlsWindow->add_translation_to_panel(panel, label, type, live);
    control->set_speed(speed);
    control->set_alignment(controls::ALIGN_RIGHT);
    return control;
}

// The surface file's frame: the editor draws the surface centred on its centroid.
std::array<double, 3> surfaceCentre()
{
    return editorSurface != nullptr ? editorSurface->centroid : std::array<double, 3>{};
}

struct PrimitiveKind {
    PrimitiveTables (*tables)();
    const char* title;
    const char* sizeLabel;  // of the dragged control, which edits what the tables hold
    const char* sizeWord;   // of the typed number: a sphere's radius, a cube's whole edge
    double sizeScale;       // the typed number over the value held
};
constexpr PrimitiveKind kSphere{sphereTables, "Sphere", "Radius", "radius", 1.0};
constexpr PrimitiveKind kCube{cubeTables, "Cube", "Size", "edge", 2.0};

// A number field showing one of x, y, z (in the surface file's frame) or the size.
class ProbeNumber : public controls::NumberBinding {
public:
    ProbeNumber(const PrimitiveValues& values, int component, double scale)
        : values_(values), component_(component), scale_(scale)
    {
    }
    double get() const override { return exactValue(values_, component_, surfaceCentre()) * scale_; }
    void set(double value) override { setExactValue(values_, component_, value / scale_, surfaceCentre()); }

private:
    PrimitiveValues values_;
    int component_;
    double scale_;
};

// One probe's panel; its name box and delete button find it by their control ids.
struct ProbePanel {
    const PrimitiveKind* kind;
    int key;
    controls::Panel* panel;
    std::string defaultName;
    std::array<char, kEditorOutputHeaderCapacity> name{};
};
std::vector<std::unique_ptr<ProbePanel>> probePanels;
controls::Panel* commandsPanel = nullptr;  // "Add Sphere" and "Add Cube"
constexpr float kNameBoxWidth = 90.0f;
constexpr int kProbeNameIdBase = 10000;    // + 2 * panel index
constexpr int kProbeDeleteIdBase = 10001;  // + 2 * panel index

ProbePanel& probePanel(int id, int base) { return *probePanels.at(static_cast<std::size_t>((id - base) / 2)); }

void renameProbe(int id)
{
    ProbePanel& probe = probePanel(id, kProbeNameIdBase);
    const std::string old = probe.panel->label();
    probe.panel->set_name(probe.name[0] != '\0' ? probe.name.data() : probe.defaultName.c_str());
    say("Renamed %s to %s\n", old.c_str(), probe.panel->label().c_str());
}

void deleteProbe(int id)
{
    ProbePanel& probe = probePanel(id, kProbeDeleteIdBase);
    const PrimitiveValues values = primitiveValues(probe.kind->tables(), probe.key);
    values.details->deleted = true;
    *values.draw = 0;
    probe.panel->hide();
    say("Deleted %s\n", probe.panel->label().c_str());
}

void addPrimitivePanel(const PrimitiveKind& kind, const PrimitiveValues& values, int key)
{
    auto& probe = *probePanels.emplace_back(std::make_unique<ProbePanel>());
    const int index = static_cast<int>(probePanels.size()) - 1;
    probe.kind = &kind;
    probe.key = key;
    probe.defaultName = std::string(kind.title) + " " + std::to_string(key + 1);

    controls::Window* window = editorControlsWindow;
    controls::Panel* panel = window->add_panel(probe.defaultName.c_str(), controls::PANEL_EMBOSSED);
    probe.panel = panel;
    window->add_checkbox_to_panel(panel, kDrawLabel, values.draw);
    window->add_checkbox_to_panel(panel, kTransLabel, values.transparent);
    window->add_column_to_panel(panel, false);
    controls::Translation* xy = addTranslation(panel, kXYControlLabel, controls::TRANSLATION_XY, values.position, 0.1f);
    xy->set_x(values.position[0]);
    xy->set_y(values.position[1]);
    window->add_column_to_panel(panel, false);
    addTranslation(panel, kZControlLabel, controls::TRANSLATION_Z, &values.position[2], 0.1f)->set_z(values.position[2]);
    window->add_column_to_panel(panel, false);
    addTranslation(panel, kind.sizeLabel, controls::TRANSLATION_Z, values.size, 0.1f)->set_z(*values.size);
    window->add_column_to_panel(panel, false);
    for (int axis = 0; axis < 3; ++axis)
        window->add_number_to_panel(panel, std::string(1, static_cast<char>('x' + axis)).c_str(),
                                    std::make_unique<ProbeNumber>(values, axis, 1.0));
    window->add_number_to_panel(panel, kind.sizeWord, std::make_unique<ProbeNumber>(values, 3, kind.sizeScale));
    // Below the numbers: a column of its own would not fit beside the panel's others.
    window->add_edittext_to_panel(panel, "name", controls::EDITTEXT_TEXT, probe.name.data(), probe.name.size(),
                                  kProbeNameIdBase + 2 * index, renameProbe)
        ->set_w(kNameBoxWidth);
    window->add_button_to_panel(panel, "delete", kProbeDeleteIdBase + 2 * index, deleteProbe);
}

// place: where the new probe goes in the surface file's frame; none: the centroid.
void addPrimitive(const PrimitiveKind& kind, const char* message, const std::optional<std::array<double, 3>>& place)
{
    const PrimitiveTables tables = kind.tables();
    const int key = tables.positions.size();
    const PrimitiveValues values = appendPrimitive(tables);
    const std::array<double, 3> centre = surfaceCentre();
    if (place)
        for (int axis = 0; axis < 3; ++axis)
            setExactValue(values, axis, (*place)[axis], centre);
    say("%s", message);
    addPrimitivePanel(kind, values, key);
    // The message above is the editor's own; where the probe lies in the surface file,
    // and a cube's edge, are said after it.
    say("%s at %.3f, %.3f, %.3f, %s %g\n", probePanels.back()->defaultName.c_str(), exactValue(values, 0, centre),
        exactValue(values, 1, centre), exactValue(values, 2, centre), kind.sizeWord, *values.size * kind.sizeScale);
}

void loadRecords(const PrimitiveKind& kind, const std::vector<PrimitiveRecord>& records)
{
    for (const PrimitiveRecord& record : records) {
        const int key = kind.tables().positions.size();
        const PrimitiveValues values = appendPrimitive(kind.tables());
        for (int axis = 0; axis < 3; ++axis)
            setExactValue(values, axis, record.centre[axis], surfaceCentre());
        setExactValue(values, 3, record.size, surfaceCentre());
        addPrimitivePanel(kind, values, key);
    }
}

int probesLeft()
{
    int left = 0;
    for (const PrimitiveTables& tables : {sphereTables(), cubeTables()})
        for (int k = 0; k < tables.positions.size(); ++k)
            left += !primitiveValues(tables, k).details->deleted;
    return left;
}

} // namespace

void buildEditorPanel()
{
    probePanels.clear();
    editorControlsWindow = openControlsWindow(editorWindow, editorReshape, editorIdle);
    controls::Window* window = editorControlsWindow;
    addGlobalControls(*window, *editorCamera,
                      {.background = [](int) { toggleEditorBackground(); },
                       .drawAxes = [](int) { *editorDrawAxes = *editorDrawAxes == 0 ? 1 : 0; },
                       .picture = [](int) { saveEditorPicture(); },
                       .afterAxes = {},
                       .afterPicture = {}});

    controls::Panel* output = window->add_panel("Output Volume File", controls::PANEL_EMBOSSED);
    window->add_checkbox_to_panel(output, kDrawLabel, editorDrawSurface.get());
    window->add_checkbox_to_panel(output, kTransLabel, editorSurfaceTransparent.get());
    window->add_column_to_panel(output, false);
    editorOutputHeaderEditText =
        window->add_edittext_to_panel(output, "output header", controls::EDITTEXT_TEXT, editorOutputHeader.data(),
                                      editorOutputHeader.size(), editorOutputHeaderId, [](int) { writeCommand(); });

    controls::Panel* commands = commandsPanel = window->add_panel("", controls::PANEL_EMBOSSED);
    window->add_button_to_panel(commands, "Add Sphere", addSphereButtonId, [](int) { addSphere(); });
    window->add_column_to_panel(commands, false);
    window->add_button_to_panel(commands, "Add Cube", addCubeButtonId, [](int) { addCube(); });
    window->add_status_line();
}

void addPlacementSwitches()
{
    editorControlsWindow->add_column_to_panel(commandsPanel, false);
    editorControlsWindow->add_checkbox_to_panel(commandsPanel, "on picked atom", editorPlaceOnAtom.get());
    editorControlsWindow->add_checkbox_to_panel(commandsPanel, "on its residue", editorPlaceOnResidue.get());
}

void editorControl(int id) { editorControlsWindow->activate(id); }

void writeCommand()
{
    // Cubes alone are written too: committing a name must not drop them silently.
    if (probesLeft() > 0) {
        try {
            writePrimitiveFile(surfaceCentre());
        } catch (const InputError& error) {
            raiseInputError(error);  // this runs inside a window callback: no unwinding through the toolkit
        }
    }
    editorOutputHeaderEditText->set_text("");
}

void addSphere()
{
    addPrimitive(kSphere, "Added new sphere at 0,0,0, radius 5\n", editorPlacement());
}

void addCube()
{
    addPrimitive(kCube, "Added new cube at 0,0,0, radius 5\n", std::nullopt);
}

void toggleEditorBackground() { switchBackground(editorBackgroundState); }

void loadPrimitives(const std::string& path)
{
    const PrimitiveParse parsed = readPrimitiveFile(path);
    if (parsed.error) {
        say("%s", parsed.error->message.c_str());
        return;
    }
    loadRecords(kSphere, parsed.primitives->spheres);
    loadRecords(kCube, parsed.primitives->cubes);
    say("Loaded %zu spheres and %zu cubes from primitives file [%s]\n", parsed.primitives->spheres.size(),
        parsed.primitives->cubes.size(), path.c_str());
}
