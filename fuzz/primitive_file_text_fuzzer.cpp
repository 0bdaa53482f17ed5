// Fuzzes the primitives file reader: any text gives either every primitive it
// names or one ERROR line; primitives read come back the same from the writer's text.

#include "probe_editor/primitive_file_reader.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "primitive_file_text_fuzzer: %s\n", what);
        std::abort();
    }
}

// %lf keeps six decimals: a value comes back within half a unit of the last one
// (and a little more where a double's own spacing is coarser).
bool valueSurvives(double written, double read)
{
    return std::fabs(written - read) <= 5e-7 + std::fabs(written) * 1e-15;
}

bool sameWithinPrecision(const std::vector<PrimitiveRecord>& a, const std::vector<PrimitiveRecord>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int c = 0; c < 3; ++c)
            if (!valueSurvives(a[i].centre[c], b[i].centre[c]) || !valueSurvives(a[i].size, b[i].size))
                return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PrimitiveParse parsed = parsePrimitiveText(text, "fuzz.PRIMS");
    if (parsed.error) {
        check(!parsed.primitives, "both primitives and an error");
        const std::string& message = parsed.error->message;
        check(message.rfind("ERROR", 0) == 0 && message.back() == '\n' &&
                  message.find('\n') == message.size() - 1,
              "an error that is not one ERROR line");
        return 0;
    }
    check(parsed.primitives.has_value(), "neither primitives nor an error");
    const PrimitiveFileContents& read = *parsed.primitives;
    for (const auto* list : {&read.spheres, &read.cubes})
        for (const PrimitiveRecord& r : *list)
            check(std::isfinite(r.centre[0]) && std::isfinite(r.centre[1]) && std::isfinite(r.centre[2]) &&
                      std::isfinite(r.size),
                  "a value that is not finite");

    const std::string written = primitiveFileText(read);
    const PrimitiveParse again = parsePrimitiveText(written, "fuzz.PRIMS");
    check(again.primitives.has_value(), "the writer's text does not read back");
    check(sameWithinPrecision(read.spheres, again.primitives->spheres) &&
              sameWithinPrecision(read.cubes, again.primitives->cubes),
          "primitives changed by writing and reading");
    // What the writer wrote reads back to exactly the same text.
    check(primitiveFileText(*again.primitives) == written, "a second write differs from the first");
    return 0;
}
