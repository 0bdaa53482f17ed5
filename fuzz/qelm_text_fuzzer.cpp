// Fuzzes the QELM reader's in-memory core: any text gives either a surface whose
// arrays match its counts and whose triangles name its own points, or an error
// message; a surface read comes back the same from the writer's text; and blocks read
// in two halves by two threads give what one pass gives.

#include "surface/surface_file_reader.hpp"
#include "surface/surface_file_writer.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "qelm_text_fuzzer: %s\n", what);
        std::abort();
    }
}

void checkShape(const SurfaceObject& surface)
{
    const auto points = static_cast<std::size_t>(surface.numPoints);
    check(surface.numPoints >= 0 && surface.numTriangles >= 0, "a negative count");
    check(surface.points.size() == 3 * points && surface.normals.size() == 3 * points,
          "points or normals do not match numPoints");
    check(surface.triangles.size() == 3 * static_cast<std::size_t>(surface.numTriangles),
          "triangles do not match numTriangles");
    check(surface.colors.empty() || surface.colors.size() == 3 * points, "colours do not match numPoints");
    for (std::int32_t corner : surface.triangles)
        check(corner >= 0 && corner < surface.numPoints, "a triangle corner outside the points");
}

// The writer prints six decimals with %lf: a value comes back within half a unit of
// the last one, as long as its line stays shorter than the reader's line buffer.
bool valueSurvives(double written, double read)
{
    if (std::isnan(written))
        return std::isnan(read);
    if (std::isinf(written))
        return read == written;
    return std::fabs(written - read) <= 5e-7 * (1 + std::fabs(written) * 1e-9);
}

bool allModest(const std::vector<double>& values)
{
    for (double v : values)
        if (std::isfinite(v) && std::fabs(v) > 1e12)
            return false;
    return true;
}

void checkWriteRoundTrip(const SurfaceObject& surface)
{
    if (!allModest(surface.points) || !allModest(surface.normals))
        return;
    const SurfaceParse again = parseSurfaceText(surfaceFileText(surface));
    check(!again.error && again.surface, "the writer's text does not read back");
    const SurfaceObject& back = *again.surface;
    check(back.numPoints == surface.numPoints && back.numTriangles == surface.numTriangles,
          "counts changed by writing and reading");
    check(back.triangles == surface.triangles, "triangles changed by writing and reading");
    check(!back.hasColors(), "the writer wrote colours");
    for (std::size_t i = 0; i < surface.points.size(); ++i)
        check(valueSurvives(surface.points[i], back.points[i]) && valueSurvives(surface.normals[i], back.normals[i]),
              "a position or normal changed by writing and reading");
}

void checkSameAsInOnePass(const SurfaceParse& split, const SurfaceParse& onePass)
{
    check(split.colorsHeaderFound == onePass.colorsHeaderFound, "split blocks found another COLORS: line");
    check(split.error.has_value() == onePass.error.has_value(), "split blocks changed whether the text reads");
    if (onePass.error) {
        check(split.error->message == onePass.error->message && split.error->line == onePass.error->line,
              "split blocks reported another error");
        return;
    }
    const SurfaceObject& a = *split.surface;
    const SurfaceObject& b = *onePass.surface;
    const auto sameValues = [](const std::vector<double>& x, const std::vector<double>& y) {
        return x.size() == y.size() && (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(double)) == 0);
    };
    check(sameValues(a.points, b.points) && sameValues(a.normals, b.normals) && sameValues(a.colors, b.colors) &&
              a.triangles == b.triangles,
          "split blocks read other numbers");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SurfaceParse parsed = parseSurfaceText(text, 0);
    checkSameAsInOnePass(parseSurfaceText(text, 2), parsed);
    if (parsed.error) {
        check(!parsed.surface, "both a surface and an error");
        const std::string& message = parsed.error->message;
        check(message.rfind("ERROR", 0) == 0 && message.back() == '\n', "an error message without ERROR or line end");
        check(parsed.error->line >= 0, "an error on a negative line");
        return 0;
    }
    check(parsed.surface != nullptr, "neither a surface nor an error");
    checkShape(*parsed.surface);
    checkWriteRoundTrip(*parsed.surface);
    return 0;
}
