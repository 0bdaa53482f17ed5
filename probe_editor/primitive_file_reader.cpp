/*
 * Turns the text of a primitives file into sphere and cube records, or into one error.
 * readPrimitiveFile loads the file whole and hands it to parsePrimitiveText, which cuts off one
 * line at a time, takes the count first and then checks each record against it. Every rejection
 * goes through failure, so a result holds either the primitives or an error, and a file that goes
 * wrong halfway yields no records.
 */
#include "probe_editor/primitive_file_reader.hpp"

#include "common/text_words.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr std::string_view kCountKeyword = "NUM_PRIMATIVES";

// The whole word as a finite number; the writer's %lf never gives anything else.
bool readNumber(std::string_view word, double& value)
{
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    // from_chars stops at the first character it cannot use, so stop == end rejects "1.5x"; it
    // also accepts "inf" and "nan", which isfinite turns away.
    return error == std::errc() && stop == end && std::isfinite(value);
}

bool readCount(std::string_view word, long long& count)
{
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, count);
    return error == std::errc() && stop == end && count >= 0;
}

PrimitiveParse failure(const std::string& name, long long line, const std::string& what)
{
    std::string message = "ERROR: Primitives file [" + name + "]";
    if (line > 0)
        message += ", line " + std::to_string(line);
    message += ": " + what + "; no probe loaded from it.\n";
    return {std::nullopt, PrimitiveFileError{message, line}};
}

} // namespace

PrimitiveParse parsePrimitiveText(std::string_view text, const std::string& name)
{
    PrimitiveFileContents contents;
    std::optional<long long> count;  // set by the NUM_PRIMATIVES line
    long long lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // Without a final line feed, find gives npos and end becomes the text's size; the min here
        // then keeps the cut within the text, and the loop ends: with 14 characters left, min(15,
        // 14) = 14.
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;
        if (line.ends_with('\r'))  // written on another system
            line.remove_suffix(1);
        const std::vector<std::string_view> fields = textWords(line);
        if (fields.empty() || fields[0].starts_with('#'))
            continue;  // the banner and its blank line
        // A second NUM_PRIMATIVES line falls through to the record check below and is refused
        // there.
        if (!count) {
            long long n = 0;
            if (fields[0] != kCountKeyword || fields.size() != 2 || !readCount(fields[1], n))
                return failure(name, lineNumber, "expected \"NUM_PRIMATIVES count\"");
            count = n;
            continue;
        }
        const bool sphere = fields[0] == "SPHERE";
        if (!sphere && fields[0] != "CUBE")
            return failure(name, lineNumber, "expected a SPHERE or CUBE record");
        PrimitiveRecord record;
        if (fields.size() != 5 || !readNumber(fields[1], record.centre[0]) || !readNumber(fields[2], record.centre[1]) ||
            !readNumber(fields[3], record.centre[2]) || !readNumber(fields[4], record.size))
            return failure(name, lineNumber, "a record needs four numbers: x y z size");
        // Tested before the record is stored, so the message names the first surplus line: with a
        // count of 2, that of the third record. After the loop the total can only be too small.
        if (static_cast<long long>(contents.spheres.size() + contents.cubes.size()) == *count)
            return failure(name, lineNumber, "more primitives than NUM_PRIMATIVES " + std::to_string(*count));
        (sphere ? contents.spheres : contents.cubes).push_back(record);
    }
    if (!count)
        return failure(name, 0, "no NUM_PRIMATIVES line");
    if (const auto held = static_cast<long long>(contents.spheres.size() + contents.cubes.size()); held != *count)
        return failure(name, 0,
                       "NUM_PRIMATIVES " + std::to_string(*count) + " but " + std::to_string(held) + " primitives");
    return {std::move(contents), std::nullopt};
}

PrimitiveParse readPrimitiveFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open())
        return failure(path, 0, "cannot be opened");
    const std::string text(std::istreambuf_iterator<char>(file), {});
    if (file.bad())
        return failure(path, 0, "cannot be read");
    return parsePrimitiveText(text, path);
}
