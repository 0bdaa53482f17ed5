#include "molecule/pdb_parser.hpp"

#include "molecule/pdb_element.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>

namespace {

// Calls handler(piece) for every line of the text, split as fgets with a 10000-byte
// buffer splits it: a piece ends after a newline or after kPdbLineChars characters.
// Returns the number of characters handled: all of them when the text runs to the end of
// the input, otherwise up to the start of a last piece that is still incomplete.
template <class Handler>
std::size_t forEachLine(std::string_view text, bool atEnd, Handler& handler)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(end - p), kPdbLineChars);
        if (const void* newline = std::memchr(p, '\n', n))
            n = static_cast<std::size_t>(static_cast<const char*>(newline) - p) + 1;
        else if (n < kPdbLineChars && !atEnd)
            break;
        handler(std::string_view(p, n));
        p += n;
    }
    return static_cast<std::size_t>(p - text.data());
}

// Columns of the fields read, counted from 0.
struct Columns {
    std::size_t first;
    std::size_t width;
};
constexpr Columns kSerial{6, 5};
constexpr Columns kAtomName{12, 4};
constexpr Columns kResName{17, 3};
constexpr Columns kChainId{21, 1};
constexpr Columns kResNum{22, 4};
constexpr Columns kCoord[3] = {{30, 8}, {38, 8}, {46, 8}};
constexpr std::size_t kLastFieldEnd = 78;  // after the element symbol in columns 77-78

// True when the first word of the line, words being separated by blanks only, is exactly
// "ATOM". The line is a C string: a NUL byte ends it. A newline or tab is part of a word,
// so a bare "ATOM\n" is not a record.
bool isAtomRecord(std::string_view piece)
{
    const std::size_t start = piece.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return false;
    const std::string_view word = piece.substr(start);
    return word.size() >= 4 && word.compare(0, 4, "ATOM") == 0 &&
           (word.size() == 4 || word[4] == ' ' || word[4] == '\0');
}

// The part of a piece that fields are cut from: without its line end ("\n" or "\r\n")
// and ending at a NUL byte, so that a field past the end of a short line reads as blank.
std::string_view fieldText(std::string_view piece)
{
    if (!piece.empty() && piece.back() == '\n')
        piece.remove_suffix(1);
    if (!piece.empty() && piece.back() == '\r')
        piece.remove_suffix(1);
    const std::size_t scanned = std::min(piece.size(), kLastFieldEnd);
    if (const void* nul = std::memchr(piece.data(), '\0', scanned))
        piece = piece.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - piece.data()));
    return piece;
}

// The first blank-separated word of the field's columns; empty when the line ends before
// them or they are blank.
std::string_view firstWord(std::string_view line, Columns c)
{
    if (c.first >= line.size())
        return {};
    const char* p = line.data() + c.first;
    const char* const end = p + std::min(c.width, line.size() - c.first);
    while (p < end && *p == ' ')
        ++p;
    const char* stop = p;
    while (stop < end && *stop != ' ')
        ++stop;
    return std::string_view(p, static_cast<std::size_t>(stop - p));
}

bool isCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view skipCSpace(std::string_view word)
{
    while (!word.empty() && isCSpace(word.front()))
        word.remove_prefix(1);
    return word;
}

// atoi: leading white space, an optional sign, digits up to the first other character.
// A field is at most 5 columns wide, so the value cannot overflow.
int readInteger(std::string_view word)
{
    word = skipCSpace(word);
    bool negative = false;
    if (!word.empty() && (word.front() == '+' || word.front() == '-')) {
        negative = word.front() == '-';
        word.remove_prefix(1);
    }
    int value = 0;
    for (char c : word) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// The usual coordinate form, digits with an optional point and nothing else. With at most
// 15 digits the value is an exact integer over an exact power of ten, so one division
// rounds it correctly, as strtod does; anything else goes the general way.
std::optional<double> readPlainDecimal(std::string_view word)
{
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::int64_t mantissa = 0;
    int digits = 0;
    int decimals = 0;
    bool point = false;
    for (char c : word) {
        if (c >= '0' && c <= '9') {
            mantissa = mantissa * 10 + (c - '0');
            ++digits;
            decimals += point ? 1 : 0;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || digits > 15)
        return std::nullopt;
    return static_cast<double>(mantissa) / kPowersOfTen[decimals];
}

// atof. from_chars takes the same decimal, inf and nan forms as strtod but no white
// space, no '+' and no "0x" prefix; those are handled here. Out-of-range values (rare)
// go to strtod itself for its overflow and underflow results.
double readReal(std::string_view word)
{
    const std::string_view whole = skipCSpace(word);
    word = whole;
    bool negative = false;
    if (!word.empty() && (word.front() == '+' || word.front() == '-')) {
        negative = word.front() == '-';
        word.remove_prefix(1);
    }
    if (word.empty() || word.front() == '+' || word.front() == '-')
        return 0.0;
    if (const std::optional<double> plain = readPlainDecimal(word))
        return negative ? -*plain : *plain;
    double value = 0.0;
    std::from_chars_result result{};
    if (word.size() >= 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        // Without hex digits after it, "0x" reads as its 0 alone.
        // (from_chars would also take a sign or "inf" there.)
        const std::string_view digits = word.substr(2);
        const bool hexStart = !digits.empty() && (std::isxdigit(static_cast<unsigned char>(digits.front())) ||
                                                  digits.front() == '.');
        if (hexStart)
            result = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::hex);
        if (!hexStart || result.ec == std::errc::invalid_argument)
            value = 0.0;
    } else {
        result = std::from_chars(word.data(), word.data() + word.size(), value, std::chars_format::general);
        if (result.ec == std::errc::invalid_argument)
            return 0.0;  // no number at all: unsigned zero, as strtod gives
    }
    if (result.ec == std::errc::result_out_of_range) {
        char text[16] = {};
        std::copy_n(whole.data(), std::min(whole.size(), sizeof text - 1), text);
        return std::strtod(text, nullptr);
    }
    return negative ? -value : value;
}

void fillAtom(PdbAtom& atom, std::string_view line)
{
    atom.serial = readInteger(firstWord(line, kSerial));
    atom.atomName.assign(firstWord(line, kAtomName));
    atom.resName.assign(firstWord(line, kResName));
    atom.chainId.assign(firstWord(line, kChainId));
    atom.resNum = readInteger(firstWord(line, kResNum));
    for (int i = 0; i < 3; ++i)
        atom.coord[i] = readReal(firstWord(line, kCoord[i]));
    atom.element = pdbElement(line);
}

// First pass: lines whose first four characters are "ATOM".
struct AtomCounter {
    int count = 0;
    void operator()(std::string_view piece)
    {
        if (piece.size() >= 4 && piece.compare(0, 4, "ATOM") == 0)
            ++count;
    }
};

// Second pass: fills the list's atoms in order, as far as the list reaches.
struct AtomReader {
    AtomList& list;
    int filled = 0;
    void operator()(std::string_view piece)
    {
        if (filled < list.numAtoms && isAtomRecord(piece))
            fillAtom(list.atoms[static_cast<std::size_t>(filled++)], fieldText(piece));
    }
};

// One pass over the file from its current position, in large blocks through one buffer;
// a line cut by the end of a block is moved to the front and completed by the next read.
constexpr std::size_t kBlockChars = std::size_t{1} << 18;

template <class Handler>
void passOverFile(std::FILE* file, char* buffer, Handler& handler)
{
    std::size_t kept = 0;
    for (;;) {
        const std::size_t wanted = kBlockChars - kept;
        const std::size_t got = std::fread(buffer + kept, 1, wanted, file);
        const std::size_t have = kept + got;
        const bool atEnd = got < wanted;  // end of file or a read error
        const std::size_t used = forEachLine(std::string_view(buffer, have), atEnd, handler);
        kept = have - used;
        std::memmove(buffer, buffer + used, kept);
        if (atEnd)
            return;
    }
}

}  // namespace

int countAtoms(std::string_view text)
{
    AtomCounter counter;
    forEachLine(text, true, counter);
    return counter.count;
}

int readAtoms(std::string_view text, AtomList& list)
{
    AtomReader reader{list};
    forEachLine(text, true, reader);
    return reader.filled;
}

std::unique_ptr<AtomList> parsePdbText(std::string_view text)
{
    auto list = std::make_unique<AtomList>(countAtoms(text));
    readAtoms(text, *list);
    return list;
}

namespace {

void reportNoAtoms(int count)
{
    if (count == 0) {
        std::printf("ERROR : no atoms found in input file! \n");
        std::fflush(stdout);
    }
}

}  // namespace

pdbParser::pdbParser(const std::string& path, std::string_view text)
{
    atomList = parsePdbText(text);
    reportNoAtoms(atomList->numAtoms);
    atomList->fileName = path;
}

pdbParser::pdbParser(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        std::fprintf(stderr, "ERROR: Unable to Find PDB File: %s\n", path.c_str());
        return;
    }
    // The file is read twice, counting and then filling, through one block buffer: a
    // copy of a large file in memory would cost more than reading it again.
    const auto buffer = std::make_unique_for_overwrite<char[]>(kBlockChars);
    AtomCounter counter;
    passOverFile(file, buffer.get(), counter);
    reportNoAtoms(counter.count);
    std::rewind(file);
    atomList = std::make_unique<AtomList>(counter.count);
    AtomReader reader{*atomList};
    passOverFile(file, buffer.get(), reader);
    atomList->fileName = path;
    std::fclose(file);
}

std::unique_ptr<AtomList> pdbParser::copyAtomList() const
{
    if (!atomList)
        return nullptr;
    auto copy = std::make_unique<AtomList>(*atomList);
    std::fill(copy->selected.begin(), copy->selected.end(), 0);
    return copy;
}
