#include "molecule/pdb_parser.hpp"

#include "common/line_source.hpp"
#include "common/text_numbers.hpp"
#include "molecule/pdb_element.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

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
constexpr std::size_t kAltLoc = 16;
constexpr Columns kResName{17, 3};
constexpr Columns kChainId{20, 2};
constexpr Columns kResNum{22, 4};
constexpr std::size_t kInsertionCode = 26;
constexpr Columns kCoord[3] = {{30, 8}, {38, 8}, {46, 8}};
constexpr Columns kOccupancy{54, 6};
constexpr Columns kBFactor{60, 6};
constexpr std::size_t kLastFieldEnd = 78;  // after the element symbol in columns 77-78

enum class Record { other, atom, hetatm, model, endmdl };

// A record is named by columns 1-6: a five-digit serial leaves no blank after "HETATM".
Record recordOf(std::string_view line)
{
    if (line.size() < 6)
        return Record::other;
    const std::string_view name = line.substr(0, 6);
    if (name == "ATOM  ")
        return Record::atom;
    if (name == "HETATM")
        return Record::hetatm;
    if (name == "MODEL ")
        return Record::model;
    if (name == "ENDMDL")
        return Record::endmdl;
    return Record::other;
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

// A field in the hybrid-36 form when it starts with a letter: "A0000" follows 99999 as
// a serial, "A000" follows 9999 as a residue number; other texts read as decimals.
int hybrid36Number(std::string_view word, std::size_t width)
{
    if (word.size() != width || !std::isalpha(static_cast<unsigned char>(word.front())))
        return atoiToken(word);
    const bool upper = std::isupper(static_cast<unsigned char>(word.front())) != 0;
    long long value = 0;
    long long power = 1;      // 36^(width-1)
    long long decimals = 10;  // 10^width
    for (std::size_t i = 0; i < width; ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        int digit = 0;
        if (std::isdigit(c))
            digit = c - '0';
        else if (upper ? std::isupper(c) : std::islower(c))
            digit = std::toupper(c) - 'A' + 10;
        else
            return atoiToken(word);
        value = value * 36 + digit;
        if (i > 0) {
            power *= 36;
            decimals *= 10;
        }
    }
    return static_cast<int>(value - 10 * power + decimals + (upper ? 0 : 26 * power));
}

// The character in a column; a blank where the line ends before it.
char charAt(std::string_view line, std::size_t column)
{
    return column < line.size() ? line[column] : ' ';
}

void fillAtom(PdbAtom& atom, std::string_view line)
{
    atom.serial = hybrid36Number(firstWord(line, kSerial), kSerial.width);
    atom.atomName.assign(firstWord(line, kAtomName));
    atom.resName.assign(firstWord(line, kResName));
    atom.chainId.assign(firstWord(line, kChainId));
    atom.resNum = hybrid36Number(firstWord(line, kResNum), kResNum.width);
    atom.insertionCode = charAt(line, kInsertionCode);
    for (int i = 0; i < 3; ++i)
        if (!readFixedCoordinate(line, kCoord[i], atom.coord[i]))
            atom.coord[i] = atofToken(firstWord(line, kCoord[i]));
    if (const std::string_view occupancy = firstWord(line, kOccupancy); !occupancy.empty())
        atom.occupancy = static_cast<float>(atofToken(occupancy));
    if (const std::string_view bFactor = firstWord(line, kBFactor); !bFactor.empty())
        atom.bFactor = static_cast<float>(atofToken(bFactor));
    atom.element = pdbElement(line);
}

// Which atom records make the structure: those of the first model (up to its ENDMDL,
// or the next MODEL), and of an atom with alternate locations the first location that
// occurs for it. Where the locations of a residue carry other residue names, the first
// name's atoms are kept. Both passes make the same choice, so they agree on every record.
class RecordChoice {
public:
    Record take(std::string_view line)
    {
        const Record record = recordOf(line);
        if (record == Record::model && ++models_ > 1)
            pastFirstModel_ = true;
        if (record == Record::endmdl)
            pastFirstModel_ = true;
        if ((record != Record::atom && record != Record::hetatm) || pastFirstModel_)
            return Record::other;
        if (charAt(line, kAltLoc) != ' ' && !firstLocation(line)) {
            ++otherLocations_;
            return Record::other;
        }
        return record;
    }

    ReadingNotes notes() const { return {std::max(models_, 1), otherLocations_}; }

private:
    bool firstLocation(std::string_view line)
    {
        // The residue is its chain, number and insertion code; the atom adds its name.
        std::string residue(firstWord(line, kChainId));
        residue += '|';
        residue += firstWord(line, kResNum);
        residue += charAt(line, kInsertionCode);
        const std::string_view resName = firstWord(line, kResName);
        const auto [named, isNew] = residueNames_.try_emplace(residue, resName);
        if (!isNew && named->second != resName)
            return false;
        return atoms_.insert(residue + '|' + std::string(firstWord(line, kAtomName))).second;
    }

    int models_ = 0;
    bool pastFirstModel_ = false;
    int otherLocations_ = 0;
    std::unordered_map<std::string, std::string> residueNames_;
    std::unordered_set<std::string> atoms_;
};

// First pass: the ATOM records chosen.
struct AtomCounter {
    RecordChoice choice;
    int count = 0;
    void operator()(std::string_view piece) { count += choice.take(fieldText(piece)) == Record::atom; }
};

// Second pass: fills the list's atoms in order, as far as the list reaches. HETATM
// records, read by the same columns, are kept aside when there is a place for them.
struct AtomReader {
    explicit AtomReader(AtomList& list, std::vector<PdbAtom>* hetAtoms = nullptr) : list(list), hetAtoms(hetAtoms) {}
    AtomList& list;
    std::vector<PdbAtom>* hetAtoms;
    RecordChoice choice;
    int filled = 0;
    void operator()(std::string_view piece)
    {
        const std::string_view line = fieldText(piece);
        const Record record = choice.take(line);
        if (record == Record::atom && filled < list.numAtoms)
            fillAtom(list.atoms[static_cast<std::size_t>(filled++)], line);
        else if (record == Record::hetatm && hetAtoms != nullptr)
            fillAtom(hetAtoms->emplace_back(PdbAtom{0, {}, {}, 0, {}, -1, {}, {}}), line);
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
    notes = reader.choice.notes();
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
    notes = reader.choice.notes();
    std::fclose(file);
}

std::unique_ptr<AtomList> pdbParser::takeAtomList() { return std::move(atomList); }
