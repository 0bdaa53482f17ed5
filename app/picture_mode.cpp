#include "app/picture_mode.hpp"

#include "alignment/pocket_alignment.hpp"
#include "app/usage.hpp"
#include "picture/offscreen_context.hpp"
#include "picture/picture_file.hpp"
#include "viewer/viewer_picture.hpp"
#include "viewer/viewer_state.hpp"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int defaultSide = 600;  // the drawing window's size
constexpr int largestSide = 8192;

// A whole number from 1 to largestSide, or 0.
int side(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > largestSide)
        return 0;
    return value;
}

} // namespace

int pictureMode(int argc, char** argv)
{
    const auto parsed = parseFitWords(std::vector<std::string_view>(argv + 2, argv + argc));
    if (const std::string* message = std::get_if<std::string>(&parsed))
        return refuseCommandLine(*message);
    const auto& [options, words] = std::get<FitWords>(parsed);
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
    const auto context = OffscreenContext::open(width, height);
    if (context == nullptr) {
        std::printf("ERROR: No OpenGL context for drawing off screen.\n");
        return 1;
    }
    return savePicture(std::string(words[1]), openingPicture(alignment, width, height)) ? 0 : 1;
}
