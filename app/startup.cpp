/*
 * Picks the run mode from the first word and hands the rest of the command line to it. The
 * command-line modes return their exit status through startMode, while the viewer and the probe
 * editor end in a GLUT main loop. Window modes load their input before initGlut, so an unreadable
 * file ends the program before a window opens. Input errors end in endWithInputError, whether
 * startup catches them or the installed handler receives them.
 */
#include "app/startup.hpp"

#include "alignment/pocket_alignment.hpp"
#include "app/export_mode.hpp"
#include "app/look_option.hpp"
#include "app/make_surface_command.hpp"
#include "app/picture_mode.hpp"
#include "app/pocket_around_command.hpp"
#include "app/report_command.hpp"
#include "app/usage.hpp"
#include "common/input_error.hpp"
#include "probe_editor/editor_files.hpp"
#include "probe_editor/editor_state.hpp"
#include "probe_editor/editor_window.hpp"
#include "surface/surface_file_reader.hpp"
#include "viewer/viewer_state.hpp"
#include "viewer/viewer_window.hpp"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// GLUT's own command-line options are not supported: it sees only the program name.
void initGlut()
{
    // glutInit takes modifiable strings and may change the count and the array, so it gets local
    // copies and not the program's own.
    char name[] = "pocketview";
    char* argv[] = {name, nullptr};
    int argc = 1;
    glutInit(&argc, argv);
}

// The one place where an input error ends the program.
[[noreturn]] void endWithInputError(const InputError& error)
{
    // fputs adds no newline, so the message must bring its own.
    std::fputs(error.what(), stdout);
    std::fflush(stdout);
    std::exit(1);
}

// The mode objects are never destroyed: each mode ends in a main loop that does not return.
int startMode(int argc, char** argv)
{
    // Help is recognised only as the sole word.
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        printUsage();
        return 0;
    }
    if (argc >= 2 && std::string_view(argv[1]) == "-picture")
        return pictureMode(argc, argv);
    if (argc >= 2 && std::string_view(argv[1]) == "-export")
        return exportMode(argc, argv);
    // The tests below read the first word, so they rely on the viewer not returning from here.
    if (argc == 1) {
        Renderer renderer;
        initGlut();
        runViewer(nullptr);
    }
    // The surface modes return their exit status.
    if (const std::vector<std::string_view> words(argv + 1, argv + argc);
        words[0] == "-makeSurface" || words[0] == "-makeSurfaces")
        return words[0] == "-makeSurface" ? runMakeSurface(std::span(words).subspan(1))
                                          : runMakeSurfaces(std::span(words).subspan(1));
    if (argc >= 2 && std::string_view(argv[1]) == "-pocketAround")
        return runPocketAround(std::vector<std::string_view>(argv + 2, argv + argc));
    if (argc >= 2 && std::string_view(argv[1]) == "-report")
        return runReport(std::vector<std::string_view>(argv + 2, argv + argc));
    // If editorFiles turns the words down, control falls through to the mode test below, which
    // gives status 0 without a message.
    if (const std::vector<std::string_view> words(argv + 2, argv + argc);
        std::string_view(argv[1]) == "-addVolumeProbes" && editorFiles(words)) {
        ObjRenderer editor;
        std::unique_ptr<SurfaceObject> surface = readSurfaceFile(argv[2]);
        initGlut();
        runProbeEditor(std::move(surface), *editorFiles(words));
    }
    const std::string_view mode = argv[1];
    if (mode != "-renderAlignment" || argc < 3)
        return 0;
    std::vector<std::string_view> words(argv + 3, argv + argc);
    // The look option is dealt with first, because the test below judges the command line by the
    // first word that remains.
    const auto look = takeLookOption(words);
    if (const std::string* message = std::get_if<std::string>(&look))
        return refuseCommandLine(*message);
    FitOptions fitOptions;
    // A leading fit option marks the rest as fit options, so a mistake among them is refused with
    // a message. Any other leading word makes this an unknown command line, which ends silently
    // with status 0.
    if (!words.empty() && isFitOption(words[0])) {
        const auto parsed = fitOptionsOnly(words);
        if (const std::string* message = std::get_if<std::string>(&parsed))
            return refuseCommandLine(*message);
        fitOptions = std::get<FitOptions>(parsed);
    } else if (!words.empty()) {
        return 0;
    }
    Renderer renderer;
    // The viewer gets a pointer to this local object, which stays alive because the main loop does
    // not return.
    PocketAlignment alignment(argv[2], fitOptions);
    initGlut();
    runViewer(&alignment, std::get<std::optional<StructureLook>>(look));
}

} // namespace

int startup(int argc, char** argv)
{
    // Tests read the messages through a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    // Installed before a mode starts, so that errors raised later inside its windows find it in
    // place.
    setInputErrorHandler(endWithInputError);
    try {
        return startMode(argc, argv);
    } catch (const InputError& error) {
        endWithInputError(error);
    }
}
