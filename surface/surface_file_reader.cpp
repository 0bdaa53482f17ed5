#include "surface/surface_file_reader.hpp"

#include "surface/text_numbers.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#include <sys/stat.h>

namespace {

// A line buffer of 1000 bytes holds 999 characters and the terminating NUL.
constexpr std::size_t maxPieceLength = 999;

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

std::string format(const char* pattern, ...)
{
    std::va_list args;
    va_start(args, pattern);
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, pattern, args);
    va_end(args);
    std::string text(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), pattern, again);
    va_end(again);
    text.pop_back();
    return text;
}

// Hands out the text line by line, in the pieces that a 1000-byte fgets buffer gives.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    bool next(std::string_view& piece)
    {
        if (pos_ == text_.size())
            return false;
        const std::size_t available = std::min(text_.size() - pos_, maxPieceLength);
        const char* start = text_.data() + pos_;
        const void* newline = std::memchr(start, '\n', available);
        const std::size_t length =
            newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - start) + 1 : available;
        piece = std::string_view(start, length);
        pos_ += length;
        line_ = completedLines_ + 1;
        if (newline)
            ++completedLines_;
        return true;
    }

    // 1-based line of the file that the last piece came from; 0 before the first.
    long long line() const { return line_; }
    std::size_t remainingBytes() const { return text_.size() - pos_; }

    // Number of lines in the whole text; the last one may lack its line feed.
    long long totalLines() const
    {
        const auto newlines = std::count(text_.begin(), text_.end(), '\n');
        return newlines + (!text_.empty() && text_.back() != '\n' ? 1 : 0);
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    long long completedLines_ = 0;
    long long line_ = 0;
};

bool isSeparator(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

// Splits one piece into tokens at space, line feed, tab and carriage return. A NUL
// ends the piece, as it ends the C string that the piece would be held in.
class Tokens {
public:
    explicit Tokens(std::string_view piece) : p_(piece.data()), end_(piece.data() + piece.size()) {}

    bool next(std::string_view& token)
    {
        while (p_ != end_ && isSeparator(*p_))
            ++p_;
        if (p_ == end_ || *p_ == '\0')
            return false;
        const char* start = p_;
        while (p_ != end_ && !isSeparator(*p_) && *p_ != '\0')
            ++p_;
        token = std::string_view(start, static_cast<std::size_t>(p_ - start));
        if (p_ != end_ && *p_ == '\0')
            p_ = end_;
        return true;
    }

private:
    const char* p_;
    const char* end_;
};

struct Section {
    const char* keyword;
    const char* expectedLine;  // first line of the error when another line stands in its place
    const char* items;         // what each line of the block describes
    const char* item;
    int numbersPerLine;
    int minLineBytes;          // shortest possible block line: its numbers, one character each, and separators
};

const Section geometry = {"GEOMETRY:",
                          "ERROR: Expected GEOMETRY: line that defines number of points in the surface.\n",
                          "points", "point", 6, 11};
const Section topology = {"TOPOLOGY:",
                          "ERROR: Expected TOPOLOGY: line that defines number of triangles in the surface.\n",
                          "triangles", "triangle", 3, 5};
const Section colours = {"COLORS:",
                         "ERROR: Expected COLORS: line that defines number of points in the surface.\n",
                         "colours", "colour", 3, 5};

class SurfaceTextParser {
public:
    explicit SurfaceTextParser(std::string_view text) : lines_(text) {}

    SurfaceParse parse()
    {
        SurfaceParse result;
        result.error = parseInto(result);
        return result;
    }

private:
    std::optional<SurfaceFileError> parseInto(SurfaceParse& result)
    {
        if (auto error = readCountedHeader(geometry, numPoints_))
            return error;
        std::vector<double> records;
        if (auto error = readBlock(geometry, numPoints_, records))
            return error;

        int numTriangles = 0;
        if (auto error = readCountedHeader(topology, numTriangles))
            return error;
        std::vector<std::int32_t> triangles;
        if (auto error = readBlock(topology, numTriangles, triangles))
            return error;

        bool found = false;
        std::string_view rest;
        if (auto error = findHeader(colours, found, rest))
            return error;
        std::vector<double> colourValues;
        if (found) {
            // The colour block always has one line per point; the header's count is not used.
            result.colorsHeaderFound = true;
            if (auto error = readBlock(colours, numPoints_, colourValues))
                return error;
        }

        result.surface = std::make_unique<SurfaceObject>(numPoints_, records, numTriangles, triangles);
        result.surface->setColors(colourValues);
        return std::nullopt;
    }

    static SurfaceFileError fail(long long line, std::string message)
    {
        return SurfaceFileError{std::move(message), line};
    }

    // Skips comment and blank lines up to the next other line, which must start with
    // the section's keyword; `rest` then holds what follows the keyword. `found`
    // stays false when the text ends first.
    std::optional<SurfaceFileError> findHeader(const Section& section, bool& found, std::string_view& rest)
    {
        std::string_view piece;
        while (lines_.next(piece)) {
            if (piece.front() == '#')
                continue;
            Tokens tokens(piece);
            std::string_view first;
            if (!tokens.next(first))
                continue;
            if (first != section.keyword)
                return fail(lines_.line(),
                            std::string(section.expectedLine) +
                                format("       Instead, found a line starting with this: [%.*s].  Exitting.\n",
                                       static_cast<int>(first.size()), first.data()));
            found = true;
            rest = piece.substr(static_cast<std::size_t>(first.data() + first.size() - piece.data()));
            return std::nullopt;
        }
        return std::nullopt;
    }

    std::optional<SurfaceFileError> readCountedHeader(const Section& section, int& count)
    {
        bool found = false;
        std::string_view rest;
        if (auto error = findHeader(section, found, rest))
            return error;
        if (!found) {
            const long long last = lines_.totalLines();
            return fail(last, std::string(section.expectedLine) +
                                  format("       Instead, the file ends after line %lld.\n", last));
        }
        Tokens tokens(rest);
        std::string_view countToken;
        if (!tokens.next(countToken))
            return fail(lines_.line(), format("ERROR: Line %lld: the %s line gives no number of %s.\n",
                                              lines_.line(), section.keyword, section.items));
        count = atoiToken(countToken);
        if (count < 0)
            return fail(lines_.line(), format("ERROR: Line %lld: the %s line gives a negative number of %s (%d).\n",
                                              lines_.line(), section.keyword, section.items, count));
        return std::nullopt;
    }

    SurfaceFileError truncatedBlock(const Section& section, long long headerLine, int count) const
    {
        const long long last = lines_.totalLines();
        return fail(last, format("ERROR: The %s line (line %lld) announces %d %s, but the file ends after line %lld.\n",
                                 section.keyword, headerLine, count, section.items, last));
    }

    // Reads the `count` lines of a block, each giving the section's numbers (reals,
    // or point indices for triangles); further tokens on a line are ignored. A count
    // that the rest of the text cannot hold is refused before anything is allocated.
    template <class T>
    std::optional<SurfaceFileError> readBlock(const Section& section, int count, std::vector<T>& values)
    {
        const long long headerLine = lines_.line();
        const long long minBytes = static_cast<long long>(count) * (section.minLineBytes + 1) - 1;
        if (count > 0 && static_cast<long long>(lines_.remainingBytes()) < minBytes)
            return truncatedBlock(section, headerLine, count);
        values.reserve(static_cast<std::size_t>(count) * static_cast<std::size_t>(section.numbersPerLine));

        std::string_view piece;
        std::string_view token;
        for (int i = 0; i < count; ++i) {
            if (!lines_.next(piece))
                return truncatedBlock(section, headerLine, count);
            Tokens tokens(piece);
            for (int k = 0; k < section.numbersPerLine; ++k) {
                if (!tokens.next(token))
                    return fail(lines_.line(), format("ERROR: Line %lld: a %s needs %d numbers, found %d.\n",
                                                      lines_.line(), section.item, section.numbersPerLine, k));
                if constexpr (std::is_same_v<T, double>) {
                    values.push_back(atofToken(token));
                } else {
                    const int corner = atoiToken(token);
                    if (corner < 0 || corner >= numPoints_)
                        return fail(lines_.line(), format("ERROR: Line %lld: triangle corner %d is not a point index "
                                                          "(the surface has %d points).\n",
                                                          lines_.line(), corner, numPoints_));
                    values.push_back(corner);
                }
            }
        }
        return std::nullopt;
    }

    LineReader lines_;
    int numPoints_ = 0;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The whole content of an open file, or nothing when it cannot be read.
std::optional<std::string> readAll(std::FILE* file)
{
    struct stat info {};
    std::size_t capacity = 1 << 16;
    if (fstat(fileno(file), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return std::nullopt;
        if (S_ISREG(info.st_mode))
            capacity = static_cast<std::size_t>(info.st_size) + 1;  // +1 to see the end at once
    }
    std::string text;
    text.resize(capacity);
    std::size_t size = 0;
    for (;;) {
        size += std::fread(text.data() + size, 1, text.size() - size, file);
        if (size < text.size())
            break;
        text.resize(text.size() * 2);
    }
    if (std::ferror(file))
        return std::nullopt;
    text.resize(size);
    return text;
}

} // namespace

SurfaceParse parseSurfaceText(std::string_view text)
{
    return SurfaceTextParser(text).parse();
}

std::unique_ptr<SurfaceObject> readSurfaceFile(const std::string& path)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "r"));
    if (!file)
        return nullptr;
    std::optional<std::string> text = readAll(file.get());
    file.reset();
    if (!text)
        return nullptr;

    std::printf("Parsing Surface Geometry File: [%s]\n", path.c_str());
    std::fflush(stdout);
    SurfaceParse parsed = parseSurfaceText(*text);
    if (parsed.colorsHeaderFound) {
        std::fputs("PARSING COLORS\n", stdout);
        std::fflush(stdout);
    }
    if (parsed.error) {
        std::fputs(parsed.error->message.c_str(), stdout);
        std::fflush(stdout);
        std::exit(1);
    }
    return std::move(parsed.surface);
}
