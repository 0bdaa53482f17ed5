/*
 * Writes the visible layout of a window to a text file, replacing the previous report on each
 * call. The stored path doubles as the on/off switch, which callers test through
 * widgetReportEnabled before they ask for a report.
 */
#include "controls/widget_report.hpp"

#include "controls/control_window.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace controls {
namespace {

std::string reportPath;

void writeLine(std::FILE* out, const char* kind, const std::string& label, const Rect& r, int dx, int dy)
{
    // Edges are rounded before the whole-pixel offset is added, so controls that share an edge
    // report the same number for it.
    std::fprintf(out, "%s\t%s\t%d\t%d\t%d\t%d\n", kind, label.c_str(), static_cast<int>(std::lround(r.x0)) + dx,
                 static_cast<int>(std::lround(r.y0)) + dy, static_cast<int>(std::lround(r.x1)) + dx,
                 static_cast<int>(std::lround(r.y1)) + dy);
}

} // namespace

void enableWidgetReport(std::string path) { reportPath = std::move(path); }

bool widgetReportEnabled() { return !reportPath.empty(); }

void writeWidgetReport(const Window& window, int screenX, int screenY)
{
    // Written aside and renamed, so a reader never sees half a report.
    const std::string partial = reportPath + ".partial";
    std::FILE* out = std::fopen(partial.c_str(), "w");
    if (out == nullptr)
        return;
    writeLine(out, "window", window.title(), Rect{0, 0, window.width(), window.height()}, screenX, screenY);
    const Rect& view = window.visibleArea();
    for (const Control* control : window.controls()) {
        const Rect r = control->rect();
        const Rect shown{std::max(r.x0, view.x0), std::max(r.y0, view.y0), std::min(r.x1, view.x1),
                         std::min(r.y1, view.y1)};
        // A control below the view gets a top greater than its clipped bottom, such as 40 and 30,
        // and is skipped.
        if (shown.x0 < shown.x1 && shown.y0 < shown.y1)
            writeLine(out, control->kind(), control->label(), shown, screenX, screenY);
    }
    // Closing flushes the buffered lines, so it has to come before the rename.
    std::fclose(out);
    std::rename(partial.c_str(), reportPath.c_str());
}

} // namespace controls
