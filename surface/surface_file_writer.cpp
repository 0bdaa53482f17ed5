#include "surface/surface_file_writer.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace {

constexpr std::string_view opening =
    "#######################################################################\n"
    "#######################################################################\n"
    "\n"
    "#######################################################################\n"
    "#######################################################################\n"
    "\n"
    "#Original PDB file: none (Surface computations)\n"
    "########################################\n"
    "###  ##   ##  ## ### #   #   #   ## # ##\n"
    "## #### ### ## #  #  # #### ## ## # # ##\n"
    "## #  #  ## ## # # # #  ### ##   ### ###\n"
    "## ## # ### ## # ### # #### ## # ### ###\n"
    "###  ##   ##  ## ### #   ## ## ## ## ###\n"
    "########################################\n";

constexpr std::string_view betweenBlocks =
    "########################################\n"
    "##   ##  ##   ###  ## ####  ###  ## # ##\n"
    "### ## ## # ## # ## # ### ## # #### # ##\n"
    "### ## ## #   ## ## # ### ## # #  ## ###\n"
    "### ## ## # #### ## # ### ## # ## ## ###\n"
    "### ###  ## #####  ##   ##  ###  ### ###\n"
    "########################################\n";

constexpr std::string_view colorsComment =
    "#\n"
    "# per-point colours r g b in 0..1\n"
    "#\n"
    "COLORS:\n";

// Blank line after the triangles, then the opening's two-banner pairs again.
constexpr std::string_view closing =
    "\n"
    "#######################################################################\n"
    "#######################################################################\n"
    "\n"
    "#######################################################################\n"
    "#######################################################################\n";

// 128-bit arithmetic for exact rounding (a compiler extension, hence the marker).
__extension__ using Wide = unsigned __int128;

// "%lf": fixed point, six decimals, "-" for a set sign bit (so also "-0.000000"),
// rounded from the exact binary value with ties to even, as printf rounds.
void appendFixed6(std::string& out, double value)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude < 9.2e18)) {
        // Huge, infinite or NaN: to_chars with a precision writes what printf writes.
        char buffer[400];  // the longest double in this form takes 317 characters
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
        out.append(buffer, result.ptr);
        return;
    }
    // Whole part and fraction are exact; the fraction is m / 2^s, so its six
    // decimals are m * 10^6 / 2^s, rounded in exact integer arithmetic.
    std::uint64_t whole = static_cast<std::uint64_t>(magnitude);
    const double fraction = magnitude - static_cast<double>(whole);
    const auto bits = std::bit_cast<std::uint64_t>(fraction);
    const int biasedExponent = static_cast<int>(bits >> 52);
    const int shift = 1075 - biasedExponent;  // at least 53, since fraction < 1
    std::uint64_t decimals = 0;
    if (fraction != 0.0 && biasedExponent != 0 && shift <= 73) {  // smaller fractions round to 0
        const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
        const Wide scaled = static_cast<Wide>(mantissa) * 1000000u;
        Wide quotient = scaled >> shift;
        const Wide remainder = scaled - (quotient << shift);
        const Wide half = static_cast<Wide>(1) << (shift - 1);
        if (remainder > half || (remainder == half && (quotient & 1) != 0))
            ++quotient;
        decimals = static_cast<std::uint64_t>(quotient);
    }
    if (decimals == 1000000) {
        decimals = 0;
        ++whole;
    }
    if (std::signbit(value))
        out.push_back('-');
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, whole).ptr;
    out.append(buffer, end);
    char fractionText[8] = {'.', '0', '0', '0', '0', '0', '0', '0'};
    for (int i = 6; i > 0 && decimals != 0; --i, decimals /= 10)
        fractionText[i] = static_cast<char>('0' + decimals % 10);
    out.append(fractionText, 7);
}

void appendInt(std::string& out, int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void appendCountLine(std::string& out, std::string_view keyword, int count)
{
    out.append(keyword);
    out.push_back(' ');
    appendInt(out, count);
    out.push_back('\n');
}

// Formats the whole file into `out`, passing it to `flush` (which empties it)
// whenever it has grown past `chunk` bytes, and once more at the end.
template <class Flush>
void formatSurfaceFile(const SurfaceObject& surface, ColorSection colors, std::string& out, std::size_t chunk,
                       Flush flush)
{
    out.append(opening);

    // GEOMETRY: N, then per point "%lf %lf %lf %lf %lf %lf": x y z of the position, x y z of the normal.
    appendCountLine(out, "GEOMETRY:", surface.numPoints);
    for (std::size_t i = 0; i < static_cast<std::size_t>(surface.numPoints); ++i) {
        for (std::size_t k = 0; k < 3; ++k) {
            appendFixed6(out, surface.points[3 * i + k]);
            out.push_back(' ');
        }
        for (std::size_t k = 0; k < 3; ++k) {
            appendFixed6(out, surface.normals[3 * i + k]);
            out.push_back(k < 2 ? ' ' : '\n');
        }
        if (out.size() > chunk)
            flush(out);
    }
    out.append(betweenBlocks);

    // TOPOLOGY: M, then per triangle "%i %i %i" in stored order.
    appendCountLine(out, "TOPOLOGY:", surface.numTriangles);
    for (std::size_t t = 0; t < static_cast<std::size_t>(surface.numTriangles); ++t) {
        for (std::size_t k = 0; k < 3; ++k) {
            appendInt(out, surface.triangles[3 * t + k]);
            out.push_back(k < 2 ? ' ' : '\n');
        }
        if (out.size() > chunk)
            flush(out);
    }

    // COLORS:, then per point "%lf %lf %lf": r g b.
    if (colors == ColorSection::written && surface.hasColors()) {
        out.append(colorsComment);
        for (std::size_t i = 0; i < static_cast<std::size_t>(surface.numPoints); ++i) {
            for (std::size_t k = 0; k < 3; ++k) {
                appendFixed6(out, surface.colors[3 * i + k]);
                out.push_back(k < 2 ? ' ' : '\n');
            }
            if (out.size() > chunk)
                flush(out);
        }
    }
    out.append(closing);
    flush(out);
}

} // namespace

std::string surfaceFileText(const SurfaceObject& surface, ColorSection colors)
{
    std::string text;
    formatSurfaceFile(surface, colors, text, std::string::npos, [](std::string&) {});
    return text;
}

bool writeSurfaceText(const SurfaceObject& surface, std::FILE* file, ColorSection colors)
{
    // Written in chunks of about 1 MiB: big surfaces need no file-sized buffer.
    constexpr std::size_t chunk = std::size_t{1} << 20;
    std::string buffer;
    buffer.reserve(chunk + 4096);
    bool written = true;
    formatSurfaceFile(surface, colors, buffer, chunk, [&](std::string& text) {
        written = written && std::fwrite(text.data(), 1, text.size(), file) == text.size();
        text.clear();
    });
    return written;
}

bool writeSurfaceFile(const SurfaceObject& surface, const std::string& path, ColorSection colors)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        std::printf("ERROR: Could not open surface file [%s] for writing.\n", path.c_str());
        std::fflush(stdout);
        return false;
    }
    const bool written = writeSurfaceText(surface, file, colors);
    if (std::fclose(file) != 0 || !written) {
        std::printf("ERROR: Could not write surface file [%s].\n", path.c_str());
        std::fflush(stdout);
        return false;
    }
    return true;
}
