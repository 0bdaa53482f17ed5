#include "alignment/alignment_file.hpp"

#include "common/line_source.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

constexpr std::size_t kLineBuffer = 10000;
constexpr std::string_view kWordSeparators = " \t\r\n";

// The lines as a 10000-byte line buffer takes them: up to and including the
// newline, at most 9999 bytes. The line number counts the end of the input too,
// so an error there names the line after the last.
class NumberedLines {
public:
    explicit NumberedLines(std::string_view text) : lines_(text) {}
    // From an open file; an error stops reading at the line that has it.
    explicit NumberedLines(std::FILE* file) : lines_(file, -1) {}

    // The next line, or none at the end of the text.
    std::optional<std::string_view> next()
    {
        ++number_;
        std::string_view line;
        if (!lines_.next(line))
            return std::nullopt;
        return line;
    }
    int number() const { return number_; }

private:
    LineSource<kLineBuffer - 1> lines_;
    int number_ = 0;
};

// The next piece of text between separators, or an empty view when none is left.
std::string_view nextToken(std::string_view& text, std::string_view separators)
{
    const std::size_t start = text.find_first_not_of(separators);
    if (start == std::string_view::npos) {
        text = {};
        return {};
    }
    text.remove_prefix(start);
    const std::size_t end = std::min(text.find_first_of(separators), text.size());
    const std::string_view token = text.substr(0, end);
    text.remove_prefix(end);
    return token;
}

// A NUL byte ends a line as it would end a C string.
std::string_view untilNul(std::string_view text) { return text.substr(0, text.find('\0')); }

bool isSkipped(std::string_view line)
{
    // A carriage return before the newline belongs to the line end.
    return line.starts_with('#') || line.starts_with('\n') || line.starts_with("\r\n");
}

struct KeywordLine {
    std::string_view keyword;
    const char* misplaced;
    bool restOfLine = false;  // the value is all that follows the keyword, not its next word
};
constexpr KeywordLine kPdbLine = {"POCKETPDB", "ERROR: POCKETPDB definition not in right spot! exitting!\n"};
constexpr KeywordLine kQelmLine = {"POCKETQELM", "ERROR: POCKETQELM definition not in right spot! exitting!\n"};
// A residue list may have blanks between its entries: {A:334, A:336}.
constexpr KeywordLine kResidueLine = {"POCKETAA", "ERROR: POCKETAA definition not in right spot! exitting!\n", true};
constexpr KeywordLine kPairingLine = {"PAIRING", ""};

// The second word of a line that must start with the keyword (or all that follows it);
// none, with the error set, when the line is missing, starts otherwise or has nothing
// after the keyword.
std::optional<std::string> keywordValue(std::optional<std::string_view> line, int lineNumber,
                                        const KeywordLine& kind, std::optional<AlignmentFileError>& error)
{
    std::string_view rest = line ? untilNul(*line) : std::string_view{};
    if (nextToken(rest, kWordSeparators) != kind.keyword) {
        error = AlignmentFileError{kind.misplaced, lineNumber};
        return std::nullopt;
    }
    std::string_view value = nextToken(rest, kWordSeparators);
    if (kind.restOfLine && !value.empty()) {
        // Up to the closing brace of a braced list (words after it are ignored, as after
        // any value), else to the last word of the line.
        const std::string_view line(value.data(), static_cast<std::size_t>(rest.data() + rest.size() - value.data()));
        const std::size_t end = value.starts_with('{') ? line.find('}') : line.find_last_not_of(kWordSeparators);
        value = end == std::string_view::npos ? line.substr(0, line.find_last_not_of(kWordSeparators) + 1)
                                              : line.substr(0, end + 1);
    }
    if (value.empty()) {
        error = AlignmentFileError{"ERROR: " + std::string(kind.keyword) + " definition on line " +
                                       std::to_string(lineNumber) + " has nothing after the keyword! Exiting!\n",
                                   lineNumber};
        return std::nullopt;
    }
    return std::string(value);
}

AlignmentFileContents parseLines(NumberedLines& reader)
{
    AlignmentFileContents contents;
    while (const std::optional<std::string_view> first = reader.next()) {
        if (isSkipped(*first))
            continue;
        if (std::string_view words = untilNul(*first);
            contents.entries.empty() && nextToken(words, kWordSeparators) == kPairingLine.keyword) {
            const std::optional<std::string> value = keywordValue(first, reader.number(), kPairingLine, contents.error);
            if (!value)
                return contents;
            contents.pairing = parsePairing(*value);
            if (!contents.pairing) {
                contents.error = AlignmentFileError{"ERROR: PAIRING on line " + std::to_string(reader.number()) +
                                                        " is [" + *value + "]; it takes number or sequence. Exiting!\n",
                                                    reader.number()};
                return contents;
            }
            continue;
        }
        AlignmentEntry entry;
        entry.line = reader.number();
        std::optional<std::string> pdbPath = keywordValue(first, reader.number(), kPdbLine, contents.error);
        if (!pdbPath)
            return contents;
        entry.pdbPath = std::move(*pdbPath);
        // From here on an error leaves the entry as far as it was read.
        AlignmentEntry& current = contents.entries.emplace_back(std::move(entry));
        const std::optional<std::string_view> second = reader.next();
        current.qelmPath = keywordValue(second, reader.number(), kQelmLine, contents.error);
        if (!current.qelmPath)
            return contents;
        const std::optional<std::string_view> third = reader.next();
        current.residueList = keywordValue(third, reader.number(), kResidueLine, contents.error);
        if (!current.residueList)
            return contents;
    }
    return contents;
}

} // namespace

AlignmentFileContents parseAlignmentFile(std::string_view text)
{
    NumberedLines reader(text);
    return parseLines(reader);
}

AlignmentFileContents readAlignmentFile(std::FILE* file)
{
    NumberedLines reader(file);
    return parseLines(reader);
}
