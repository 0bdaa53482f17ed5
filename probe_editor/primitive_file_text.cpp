/*
 * Builds a primitives file in memory: a header whose banner lines start with '#', which the reader
 * skips, then the count of both lists together, which has to match the records that follow.
 */
#include "probe_editor/primitive_file_text.hpp"

#include <cstdio>

namespace {

constexpr const char* kBanner = "######################################################################\n";

void appendRecords(std::string& text, const char* keyword, const std::vector<PrimitiveRecord>& records)
{
    for (const PrimitiveRecord& r : records) {
        // KEYWORD x y z size, each %lf: six decimals; a huge value needs ~320 characters.
        char line[1500];
        // Six decimals round the value: 0.1234567 is written as 0.123457, so reading it back need
        // not give the same double.
        std::snprintf(line, sizeof line, "%s %lf %lf %lf %lf\n", keyword, r.centre[0], r.centre[1], r.centre[2],
                      r.size);
        text += line;
    }
}

} // namespace

std::string primitiveFileText(const PrimitiveFileContents& contents)
{
    std::string text = kBanner;
    text += "\n";
    text += kBanner;
    text += "NUM_PRIMATIVES " + std::to_string(contents.spheres.size() + contents.cubes.size()) + "\n";
    appendRecords(text, "SPHERE", contents.spheres);
    appendRecords(text, "CUBE", contents.cubes);
    return text;
}
