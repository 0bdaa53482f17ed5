#include "app/picture_mode.hpp"

#include "alignment/pocket_alignment.hpp"
#include "app/usage.hpp"
#include "picture/offscreen_context.hpp"
#include "picture/picture_file.hpp"
#include "viewer/viewer_picture.hpp"
#include "viewer/viewer_state.hpp"

#include <charconv>
#include <cstdio>
#include <string_view>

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
    if (argc != 4 && argc != 6)
        return refuseCommandLine("-picture takes an alignment file, a PNG file name and, optionally, a width and a height.");
    int width = defaultSide, height = defaultSide;
    if (argc == 6) {
        width = side(argv[4]);
        height = side(argv[5]);
        if (width == 0 || height == 0)
            return refuseCommandLine("The picture's width and height must be whole numbers from 1 to 8192.");
    }
    Renderer renderer;
    PocketAlignment alignment(argv[2]);
    const auto context = OffscreenContext::open(width, height);
    if (context == nullptr) {
        std::printf("ERROR: No OpenGL context for drawing off screen.\n");
        return 1;
    }
    return savePicture(argv[3], openingPicture(alignment, width, height)) ? 0 : 1;
}
