// pocketview with the widget report on: the Controls window writes each control's
// screen rectangle to the file named by PV_WIDGET_REPORT, so window tests can
// click where the controls really are. Otherwise the same program.

#include "app/startup.hpp"
#include "controls/widget_report.hpp"

#include <cstdlib>

int main(int argc, char** argv)
{
    if (const char* path = std::getenv("PV_WIDGET_REPORT"))
        controls::enableWidgetReport(path);
    return startup(argc, argv);
}
