// Fuzzes the reading of a POCKETAA residue list against the plain C reading of the
// format: a copy of the word cut by strtok at "{},\r\t\n", each piece's leading number
// (strtol, clamped to int), each number once, in order of first appearance.

#include "alignment/alignment_file.hpp"
#include "common/id_table.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<int> referenceList(const std::string& text)
{
    std::string copy = text;  // a NUL ends it, as in a C string
    std::vector<int> numbers;
    for (char* piece = std::strtok(copy.data(), "{},\r\t\n"); piece; piece = std::strtok(nullptr, "{},\r\t\n")) {
        const long value = std::strtol(piece, nullptr, 10);
        const int number = static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
        if (std::find(numbers.begin(), numbers.end(), number) == numbers.end())
            numbers.push_back(number);
    }
    return numbers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    IdTable residues = parseResidueList(text);
    std::vector<int> read;
    for (int i = 0; i < idTableSize(residues); ++i)
        read.push_back(idTableIdAt(residues, i));
    idTableFree(residues);
    if (read != referenceList(text)) {
        std::fprintf(stderr, "residue_list_fuzzer: the list differs from the C reading of the word\n");
        std::abort();
    }
    return 0;
}
