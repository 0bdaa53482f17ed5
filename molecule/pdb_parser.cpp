#include "molecule/pdb_parser.hpp"

#include "common/line_source.hpp"
#include "common/text_numbers.hpp"
#include "molecule/pdb_element.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using PdbLines = LineSource<kPdbLineChars>;

// Calls handler(piece) for every line piece.
template <class Handler>
void forEachLine(PdbLines&& lines, Handler& handler)
{
    for (std::string_view piece; lines.next(piece);)
        handler(piece);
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
// the record name ("ATOM"). The line is a C string: a NUL byte ends it. A newline or tab
// is part of a word, so a bare "ATOM\n" is not a record.
bool isRecord(std::string_view piece, std::string_view name)
{
    const std::size_t start = piece.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return false;
    const std::string_view word = piece.substr(start);
    return word.starts_with(name) &&
           (word.size() == name.size() || word[name.size()] == ' ' || word[name.size()] == '\0');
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

bool isDigit(char c)
{
    return static_cast<unsigned>(c - '0') < 10;
}

// A coordinate field as PDB files write it, "%8.3f": [blanks][-]digits.ddd filling its
// eight columns. The mantissa and power of ten are those that atof's exact path
// divides, so the value is the same to the bit; other texts give false.
bool readFixedCoordinate(std::string_view line, Columns c, double& value)
{
    if (line.size() < c.first + 8)
        return false;
    const char* f = line.data() + c.first;
    if (f[4] != '.' || !isDigit(f[3]) || !isDigit(f[5]) || !isDigit(f[6]) || !isDigit(f[7]))
        return false;
    int i = 0;
    while (i < 3 && f[i] == ' ')
        ++i;
    const bool negative = f[i] == '-';
    i += negative;
    int whole = 0;
    for (; i < 4; ++i) {
        if (!isDigit(f[i]))
            return false;
        whole = whole * 10 + (f[i] - '0');
    }
    const int mantissa = whole * 1000 + (f[5] - '0') * 100 + (f[6] - '0') * 10 + (f[7] - '0');
    const double magnitude = static_cast<double>(mantissa) / 1e3;
    value = negative ? -magnitude : magnitude;
    return true;
}

void fillAtom(PdbAtom& atom, std::string_view line)
{
    atom.serial = atoiToken(firstWord(line, kSerial));
    atom.atomName.assign(firstWord(line, kAtomName));
    atom.resName.assign(firstWord(line, kResName));
    atom.chainId.assign(firstWord(line, kChainId));
    atom.resNum = atoiToken(firstWord(line, kResNum));
    for (int i = 0; i < 3; ++i)
        if (!readFixedCoordinate(line, kCoord[i], atom.coord[i]))
            atom.coord[i] = atofToken(firstWord(line, kCoord[i]));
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

// Second pass: fills the list's atoms in order, as far as the list reaches. HETATM
// records, read by the same columns, are kept aside when there is a place for them.
struct AtomReader {
    AtomList& list;
    std::vector<PdbAtom>* hetAtoms = nullptr;
    int filled = 0;
    void operator()(std::string_view piece)
    {
        if (filled < list.numAtoms && isRecord(piece, "ATOM"))
            fillAtom(list.atoms[static_cast<std::size_t>(filled++)], fieldText(piece));
        else if (hetAtoms != nullptr && isRecord(piece, "HETATM"))
            fillAtom(hetAtoms->emplace_back(PdbAtom{0, {}, {}, 0, {}, -1, {}, {}}), fieldText(piece));
    }
};

}  // namespace

int countAtoms(std::string_view text)
{
    AtomCounter counter;
    forEachLine(PdbLines(text), counter);
    return counter.count;
}

int readAtoms(std::string_view text, AtomList& list)
{
    AtomReader reader{list};
    forEachLine(PdbLines(text), reader);
    return reader.filled;
}

std::unique_ptr<AtomList> parsePdbText(std::string_view text)
{
    auto list = std::make_unique<AtomList>(countAtoms(text));
    readAtoms(text, *list);
    return list;
}

namespace {

void reportNoAtoms(int count, EmptyFileNotice notice)
{
    if (count == 0 && notice == EmptyFileNotice::printed) {
        std::printf("ERROR : no atoms found in input file! \n");
        std::fflush(stdout);
    }
}

}  // namespace

pdbParser::pdbParser(const std::string& path, std::string_view text, EmptyFileNotice notice)
{
    const int count = countAtoms(text);
    reportNoAtoms(count, notice);
    atomList = std::make_unique<AtomList>(count);
    AtomReader reader{*atomList, &hetAtoms};
    forEachLine(PdbLines(text), reader);
    atomList->fileName = path;
}

pdbParser::pdbParser(const std::string& path, EmptyFileNotice notice)
{
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        std::fprintf(stderr, "ERROR: Unable to Find PDB File: %s\n", path.c_str());
        return;
    }
    // The file is read twice, counting and then filling, in blocks: a copy of a
    // large file in memory would cost more than reading it again.
    AtomCounter counter;
    forEachLine(PdbLines(file, -1), counter);
    reportNoAtoms(counter.count, notice);
    std::rewind(file);
    atomList = std::make_unique<AtomList>(counter.count);
    AtomReader reader{*atomList, &hetAtoms};
    forEachLine(PdbLines(file, -1), reader);
    atomList->fileName = path;
    std::fclose(file);
}

std::unique_ptr<AtomList> pdbParser::takeAtomList() { return std::move(atomList); }
