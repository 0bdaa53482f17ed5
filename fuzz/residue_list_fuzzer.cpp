// Fuzzes the reading of a POCKETAA residue list against a plain C reading of the format:
// a copy of the text cut by strtok at blanks and "{},\r\t\n\v\f", each piece matched
// against [chain:][sign]digits[letter] with a regular expression and read by strtol.
// Every valid piece is a residue, each once in order of first appearance; the first
// other piece is named as malformed with its place.

#include "alignment/pocket_residue.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "residue_list_fuzzer: %s\n", what);
        std::abort();
    }
}

PocketResidueList referenceList(const std::string& text)
{
    static const std::regex residue("(([A-Za-z0-9]{1,4}):)?([+-]?[0-9]+)([A-Za-z]?)");
    std::string copy = text;  // a NUL ends it, as in a C string
    PocketResidueList list;
    int position = 0;
    const char* separators = "{},\r\t\n\v\f ";
    for (char* piece = std::strtok(copy.data(), separators); piece; piece = std::strtok(nullptr, separators)) {
        ++position;
        std::cmatch match;
        errno = 0;
        const long value = std::regex_match(piece, match, residue) ? std::strtol(match[3].first, nullptr, 10) : 0;
        if (match.empty() || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
            if (!list.malformed)
                list.malformed = MalformedResidue{piece, position};
            continue;
        }
        const PocketResidue found{match[2].str(), static_cast<int>(value),
                                  match[4].length() == 1 ? *match[4].first : ' '};
        if (std::find(list.residues.begin(), list.residues.end(), found) == list.residues.end())
            list.residues.push_back(found);
    }
    return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const PocketResidueList list = parsePocketResidues(text);
    const PocketResidueList reference = referenceList(text);
    check(list.residues == reference.residues, "the residues differ from the C reading of the list");
    check(list.malformed == reference.malformed, "the malformed piece differs from the C reading of the list");
    for (const PocketResidue& residue : list.residues)
        check(parsePocketResidues(residue.text()).residues == std::vector<PocketResidue>{residue},
              "a residue's text does not read back as the residue");
    return 0;
}
