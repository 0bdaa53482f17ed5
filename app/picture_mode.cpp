/*
 * Turns a -picture command line into a PNG file and an exit status. The words pass through two
 * filters in turn: parseFitWords takes the fit options, then takeChoices takes the switches and
 * the -view file, and what is left must be two file names and possibly a size. The words are
 * checked before the alignment is read, so a malformed command line is refused with the usage text
 * first. The scene is composed and saved only once an off-screen context exists.
 */
#include "app/picture_mode.hpp"

#include "alignment/pocket_alignment.hpp"
#include "app/usage.hpp"
#include "picture/offscreen_context.hpp"
#include "picture/picture_file.hpp"
#include "scene_view/view_file.hpp"
#include "viewer/viewer_picture.hpp"
#include "viewer/viewer_state.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace {

constexpr int defaultSide = 600;  // the drawing window's size
constexpr int largestSide = 8192;

// A whole number from 1 to largestSide, or 0.
int side(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses trailing characters: "600px" parses as 600 but stops before "px", so it
    // gives 0. A number too large for int sets the error instead. Since 0 lies outside the range,
    // it can stand for a refusal.
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > largestSide)
        return 0;
    return value;
}

// Takes the choices out of the words; the message of a -view without its file instead.
std::variant<PictureChoices, std::string> takeChoices(std::vector<std::string_view>& words)
{
    PictureChoices choices;
    // Each switch points at its flag in the local choices, so giving a switch twice changes
    // nothing.
    const std::pair<std::string_view, bool*> switches[] = {{"-fit", &choices.fit},
                                                           {"-residues", &choices.residues},
                                                           {"-trans", &choices.transparent},
                                                           {"-entryColours", &choices.entryColours}};
    std::vector<std::string_view> others;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto named = std::find_if(std::begin(switches), std::end(switches),
                                        [&](const auto& entry) { return entry.first == words[i]; });
        if (named != std::end(switches)) {
            *named->second = true;
        } else if (words[i] == "-view") {
            // Steps onto the file name, so that the name is not itself looked up as a switch.
            if (++i == words.size())
                return std::string("-view takes a view file.");
            choices.view = readViewFile(std::string(words[i]));
        } else {
            others.push_back(words[i]);
        }
    }
    // The remaining words keep their order, because the caller reads them by position.
    words = std::move(others);
    return choices;
}

} // namespace

int pictureMode(int argc, char** argv)
{
    const auto parsed = parseFitWords(std::vector<std::string_view>(argv + 2, argv + argc));
    if (const std::string* message = std::get_if<std::string>(&parsed))
        return refuseCommandLine(*message);
    auto [options, words] = std::get<FitWords>(parsed);
    const auto taken = takeChoices(words);
    if (const std::string* message = std::get_if<std::string>(&taken))
        return refuseCommandLine(*message);
    const PictureChoices& choices = std::get<PictureChoices>(taken);
    // Three words are refused too: a width needs its height.
    if (words.size() != 2 && words.size() != 4)
        return refuseCommandLine("-picture takes an alignment file, a PNG file name and, optionally, a width and a height.");
    int width = defaultSide, height = defaultSide;
    if (words.size() == 4) {
        width = side(words[2]);
        height = side(words[3]);
        if (width == 0 || height == 0)
            return refuseCommandLine("The picture's width and height must be whole numbers from 1 to 8192.");
    }
    Renderer renderer;
    const PocketAlignment alignment{std::string(words[0]), options};
    // The context stays in scope until the picture is saved.
    const auto context = OffscreenContext::open(width, height);
    if (context == nullptr) {
        std::printf("ERROR: No OpenGL context for drawing off screen.\n");
        return 1;
    }
    return savePicture(std::string(words[1]), openingPicture(alignment, width, height, choices)) ? 0 : 1;
}
