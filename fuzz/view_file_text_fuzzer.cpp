// Fuzzes the view file reader: any text gives either a camera or one ERROR line; a
// camera read comes back bit for bit from the writer's text.

#include "common/input_error.hpp"
#include "scene_view/view_file.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Aborting, unlike assert, still works when NDEBUG is defined, and the fuzzer counts the abort as
// a crash and keeps the input.
void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "view_file_text_fuzzer: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Camera camera;
    try {
        camera = parseViewFile(text, "fuzz.view");
    } catch (const InputError& error) {
        const std::string message = error.what();
        // The order matters: an empty message fails the ERROR test first, so back() is not reached
        // on an empty string. Finding the first line end at size - 1 means it is also the only
        // one.
        check(message.rfind("ERROR", 0) == 0 && message.back() == '\n' && message.find('\n') == message.size() - 1,
              "an error that is not one ERROR line");
        return 0;
    }
    for (const float value : camera.translation)
        check(std::isfinite(value), "a translation that is not finite");
    for (const float value : camera.rotation)
        check(std::isfinite(value), "a rotation that is not finite");
    const std::string written = formatViewFile(camera);
    // This parse stands outside the try block, so an InputError for the writer's own text escapes
    // and ends the run as a failure.
    const Camera again = parseViewFile(written, "fuzz.view");
    // A NaN is unequal even to itself, which is why the values are tested as finite before this.
    check(again.translation == camera.translation && again.rotation == camera.rotation,
          "a camera changed by writing and reading");
    check(formatViewFile(again) == written, "a second write differs from the first");
    return 0;
}
