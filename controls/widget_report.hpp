#pragma once
// For tests of the real windows: after each frame whose layout changed, the
// Controls window writes every control's kind, label and screen rectangle to a
// file. Off unless a test build turns it on.
//
// File format, one line each, fields separated by tabs:
//   window  <title>  x0 y0 x1 y1
//   <kind>  <label>  x0 y0 x1 y1        (controls in creation order)
// Only the part in view of each control is given; controls wholly scrolled out of view are left out.

#include <string>

namespace controls {

class Window;

void enableWidgetReport(std::string path);
bool widgetReportEnabled();
// Writes the report for window, whose top-left corner is at (screenX, screenY).
void writeWidgetReport(const Window& window, int screenX, int screenY);

} // namespace controls
