#include "surface/surface_file_reader.hpp"

#include "common/input_error.hpp"
#include "common/line_source.hpp"
#include "common/text_numbers.hpp"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <type_traits>
#include <vector>

#include <sys/mman.h>
#include <sys/stat.h>

namespace {

// A line buffer of 1000 bytes holds 999 characters and the terminating NUL.
using LineReader = LineSource<999>;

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

// Character classes for splitting lines: tokens are separated by space, tab and
// carriage return; a line feed ends the piece, and so does a NUL, as it ends the C
// string that the piece would be held in.
enum : unsigned char { tokenChar, separator, terminator };

constexpr std::array<unsigned char, 256> charClasses = [] {
    std::array<unsigned char, 256> classes{};
    classes[' '] = classes['\t'] = classes['\r'] = separator;
    classes['\n'] = classes['\0'] = terminator;
    return classes;
}();

unsigned char classOf(char c)
{
    return charClasses[static_cast<unsigned char>(c)];
}

class Tokens {
public:
    explicit Tokens(std::string_view piece)
        : p_(piece.data()), end_(piece.data() + piece.size()), readableEnd_(end_)
    {
    }
    Tokens(const char* start, const char* limit, const char* readableEnd)
        : p_(start), end_(limit), readableEnd_(readableEnd)
    {
    }

    // Where the scan stands: after the last token read, or at the end of the piece.
    const char* position() const { return p_; }

    bool next(std::string_view& token)
    {
        if (!skipSeparators())
            return false;
        const char* start = p_;
        skipToken();
        token = std::string_view(start, static_cast<std::size_t>(p_ - start));
        return true;
    }

    // The next token converted as atof converts it.
    bool nextReal(double& value)
    {
        if (!skipSeparators())
            return false;
        // Plain decimals, nearly every token of a file, are converted in one pass.
        const char* numberEnd = parsePlainDecimal(p_, end_, value);
        if (numberEnd && (numberEnd == end_ || classOf(*numberEnd) != tokenChar)) {
            p_ = numberEnd;
            return true;
        }
        const char* start = p_;
        skipToken();
        value = atofToken(std::string_view(start, static_cast<std::size_t>(p_ - start)));
        return true;
    }

    // The next token converted as atoi converts it.
    bool nextInteger(int& value)
    {
        if (!skipSeparators())
            return false;
        const char* number = skipCSpace(p_, end_);
        // atoi's white space includes line feeds: the number may stand on a later line.
        if (number != p_ && std::memchr(p_, '\n', static_cast<std::size_t>(number - p_)))
            crossedLine_ = true;
        p_ = parseDecimalIntegerWide(number, end_, readableEnd_, value);
        skipToken();  // atoi ignores the rest of the token
        return true;
    }

    // Whether a number was taken from beyond the line feed that ends the piece.
    bool crossedLine() const { return crossedLine_; }

private:
    bool skipSeparators()
    {
        while (p_ != end_ && classOf(*p_) == separator)
            ++p_;
        return p_ != end_ && classOf(*p_) != terminator;
    }

    void skipToken()
    {
        while (p_ != end_ && classOf(*p_) == tokenChar)
            ++p_;
    }

    const char* p_;
    const char* end_;
    const char* readableEnd_;
    bool crossedLine_ = false;
};

// Reserves room for `size` values. Filling fresh memory costs a page fault per 4 KiB
// page, which for big surfaces takes longer than parsing the text: ask for huge
// pages for the arrays (advice only; nothing changes if the system declines).
template <class T>
void reserveLarge(std::vector<T>& values, std::size_t size)
{
    values.reserve(size);
    constexpr std::uintptr_t hugePage = std::uintptr_t{1} << 21;
    const auto begin = reinterpret_cast<std::uintptr_t>(values.data());
    const std::uintptr_t end = begin + values.capacity() * sizeof(T);
    const std::uintptr_t alignedBegin = (begin + hugePage - 1) & ~(hugePage - 1);
    if (end > alignedBegin + hugePage)
        madvise(reinterpret_cast<void*>(alignedBegin), (end - alignedBegin) & ~(hugePage - 1), MADV_HUGEPAGE);
}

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

SurfaceFileError failAt(long long line, std::string message)
{
    return SurfaceFileError{std::move(message), line};
}

// One block of lines below its header: what its errors name, and the reading of its
// lines from wherever a line source stands.
struct BlockLines {
    const Section& section;
    long long headerLine;
    int count;      // lines of the whole block
    int numPoints;  // what triangle corners may index

    SurfaceFileError truncated(LineReader& lines) const
    {
        const long long last = lines.linesToEnd();
        return failAt(last, format("ERROR: The file ends after line %lld, inside the block of %d %s lines that "
                                   "follows the %s line on line %lld.\n",
                                   last, count, section.item, section.keyword, headerLine));
    }

    // Reads `n` lines of the block, appending their numbers to `first` and `second`.
    // crossedLine: set when a piece ran on past its line feed, so that the pieces were
    // not simply the lines of the text.
    template <class T>
    std::optional<SurfaceFileError> read(LineReader& lines, int n, std::vector<T>& first, std::vector<T>* second,
                                         bool& crossedLine) const
    {
        const char* start = nullptr;
        const char* limit = nullptr;
        T values[6];
        for (int i = 0; i < n; ++i) {
            if (!lines.startPiece(start, limit))
                return truncated(lines);
            Tokens tokens(start, limit, lines.readableEnd());
            for (int k = 0; k < section.numbersPerLine; ++k) {
                bool more = false;
                if constexpr (std::is_same_v<T, double>)
                    more = tokens.nextReal(values[k]);
                else
                    more = tokens.nextInteger(values[k]);
                if (!more)
                    return failAt(lines.line(), format("ERROR: Line %lld: a %s needs %d numbers, found %d.\n",
                                                       lines.line(), section.item, section.numbersPerLine, k));
                if constexpr (!std::is_same_v<T, double>) {
                    if (values[k] < 0 || values[k] >= numPoints)
                        return failAt(lines.line(), format("ERROR: Line %lld: triangle corner %d is not a point "
                                                           "index (the surface has %d points).\n",
                                                           lines.line(), values[k], numPoints));
                }
            }
            crossedLine = crossedLine || tokens.crossedLine();
            lines.finishPiece(tokens.position());  // further tokens are ignored
            for (int k = 0; k < 3; ++k)
                first.push_back(values[k]);
            if (second)
                for (int k = 3; k < 6; ++k)
                    second->push_back(values[k]);
        }
        return std::nullopt;
    }
};

class SurfaceTextParser {
public:
    // splitBlocksFrom: blocks of at least this many lines are read by two threads (0: never).
    SurfaceTextParser(LineReader& lines, std::size_t splitBlocksFrom)
        : lines_(lines), splitBlocksFrom_(splitBlocksFrom)
    {
    }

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
        std::vector<double> points;
        std::vector<double> normals;
        if (auto error = readBlock(geometry, numPoints_, points, &normals))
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

        result.surface = std::make_unique<SurfaceObject>(std::move(points), std::move(normals), std::move(triangles));
        result.surface->setColors(colourValues);
        return std::nullopt;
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
                return failAt(lines_.line(),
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
            const long long last = lines_.linesToEnd();
            return failAt(last, std::string(section.expectedLine) +
                                  format("       Instead, the file ends after line %lld.\n", last));
        }
        Tokens tokens(rest);
        std::string_view countToken;
        if (!tokens.next(countToken))
            return failAt(lines_.line(), format("ERROR: Line %lld: the %s line gives no number of %s.\n",
                                              lines_.line(), section.keyword, section.items));
        count = atoiToken(countToken);
        if (count < 0)
            return failAt(lines_.line(), format("ERROR: Line %lld: the %s line gives a negative number of %s (%d).\n",
                                              lines_.line(), section.keyword, section.items, count));
        return std::nullopt;
    }

    // Reads the `count` lines of a block: the first three numbers of each line go to
    // `first`, the next three (points only) to `second`; they are reals, or point
    // indices for triangles. Further tokens on a line are ignored. A count that the
    // rest of the text cannot hold is refused before anything is allocated; when the
    // size of the rest is unknown, storage grows with the data. A long block of a text
    // in memory is read in two halves at once, the second by another thread; the
    // first error in the text is the one reported, as when read in one go.
    template <class T>
    std::optional<SurfaceFileError> readBlock(const Section& section, int count, std::vector<T>& first,
                                              std::vector<T>* second = nullptr)
    {
        const BlockLines block{section, lines_.line(), count, numPoints_};
        const std::size_t remaining = lines_.remainingBytes();
        const long long minBytes = static_cast<long long>(count) * (section.minLineBytes + 1) - 1;
        std::size_t reserveLines = static_cast<std::size_t>(count);
        if (remaining == LineReader::unknownSize)
            reserveLines = std::min<std::size_t>(reserveLines, 1 << 16);
        else if (count > 0 && static_cast<long long>(remaining) < minBytes)
            return block.truncated(lines_);
        reserveLarge(first, reserveLines * 3);
        if (second)
            reserveLarge(*second, reserveLines * 3);
        bool crossedLine = false;
        if (splitBlocksFrom_ == 0 || static_cast<std::size_t>(count) < splitBlocksFrom_)
            return block.read(lines_, count, first, second, crossedLine);

        // The second half starts after as many lines as the first half has pieces; where a
        // piece of the first half ran past its line, the halves do not meet, and the
        // second half is read again where the first one ended.
        const int firstHalf = count / 2;
        LineReader rest = lines_;
        std::vector<T> restFirst;
        std::vector<T> restSecond;
        std::optional<SurfaceFileError> restError;
        {
            const std::jthread reader([&] {
                std::string_view skipped;
                for (int i = 0; i < firstHalf && rest.next(skipped); ++i) {
                }
                reserveLarge(restFirst, static_cast<std::size_t>(count - firstHalf) * 3);
                if (second)
                    reserveLarge(restSecond, static_cast<std::size_t>(count - firstHalf) * 3);
                bool restCrossed = false;
                restError = block.read(rest, count - firstHalf, restFirst, second ? &restSecond : nullptr, restCrossed);
            });
            if (auto error = block.read(lines_, firstHalf, first, second, crossedLine))
                return error;
        }
        if (crossedLine)
            return block.read(lines_, count - firstHalf, first, second, crossedLine);
        if (restError)
            return restError;
        first.insert(first.end(), restFirst.begin(), restFirst.end());
        if (second)
            second->insert(second->end(), restSecond.begin(), restSecond.end());
        lines_ = rest;
        return std::nullopt;
    }

    LineReader& lines_;
    std::size_t splitBlocksFrom_;
    int numPoints_ = 0;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// A regular file's text mapped into memory, read only; empty when it cannot be mapped.
class MappedText {
public:
    MappedText(int descriptor, std::size_t size)
    {
        void* data = size > 0 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0) : MAP_FAILED;
        if (data != MAP_FAILED)
            text_ = std::string_view(static_cast<const char*>(data), size);
    }
    ~MappedText()
    {
        if (!text_.empty())
            munmap(const_cast<char*>(text_.data()), text_.size());
    }
    MappedText(const MappedText&) = delete;
    MappedText& operator=(const MappedText&) = delete;

    std::string_view text() const { return text_; }

private:
    std::string_view text_;
};

} // namespace

SurfaceParse parseSurfaceText(std::string_view text, std::size_t splitBlocksFrom)
{
    LineReader lines(text);
    return SurfaceTextParser(lines, splitBlocksFrom).parse();
}

std::unique_ptr<SurfaceObject> readSurfaceFile(const std::string& path)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "r"));
    if (!file)
        return nullptr;
    struct stat info {};
    long long size = -1;
    if (fstat(fileno(file.get()), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return nullptr;  // opens, but holds no text
        if (S_ISREG(info.st_mode))
            size = info.st_size;
    }

    std::printf("Parsing Surface Geometry File: [%s]\n", path.c_str());
    std::fflush(stdout);
    // A regular file is read in place, so that its blocks can be split between threads;
    // other files (pipes) stream through a buffer.
    const MappedText mapped(fileno(file.get()), size > 0 ? static_cast<std::size_t>(size) : 0);
    LineReader lines = mapped.text().empty() ? LineReader(file.get(), size) : LineReader(mapped.text());
    SurfaceParse parsed = SurfaceTextParser(lines, mapped.text().empty() ? 0 : defaultSplitBlocksFrom).parse();
    // A read error only matters when it left the parse without the data it needed.
    if (lines.readFailed() && parsed.error)
        parsed.error = SurfaceFileError{format("ERROR: Could not read surface file [%s] beyond line %lld.\n",
                                               path.c_str(), lines.line()),
                                        lines.line()};
    if (parsed.colorsHeaderFound) {
        std::fputs("PARSING COLORS\n", stdout);
        std::fflush(stdout);
    }
    if (parsed.error)
        throw InputError(parsed.error->message);
    return std::move(parsed.surface);
}
