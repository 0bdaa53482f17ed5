// Fuzzes the reading of a POCKETAA residue list against the plain C reading of the
// format: a copy of the word cut by strtok at "{},\r\t\n", each piece without a colon
// read by its leading number (strtol, clamped to int), each number once, in order of
// first appearance. A piece with a colon is a chain and a number, or malformed.

#include "alignment/pocket_residue.hpp"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

std::vector<int> referenceNumbers(const std::string& text)
{
    std::string copy = text;  // a NUL ends it, as in a C string
    std::vector<int> numbers;
    for (char* piece = std::strtok(copy.data(), "{},\r\t\n"); piece; piece = std::strtok(nullptr, "{},\r\t\n")) {
        if (std::strchr(piece, ':') != nullptr)
            continue;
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
    const PocketResidueList list = parsePocketResidues(text);
    std::vector<int> plain;
    for (const PocketResidue& residue : list.residues) {
        if (residue.chain.empty()) {
            plain.push_back(residue.resNum);
            continue;
        }
        check(residue.chain.size() <= 4 && std::all_of(residue.chain.begin(), residue.chain.end(), [](char c) {
                  return std::isalnum(static_cast<unsigned char>(c)) != 0;
              }),
              "a chain name that is not 1 to 4 letters or digits");
        check(std::count(list.residues.begin(), list.residues.end(), residue) == 1, "a residue listed twice");
    }
    check(plain == referenceNumbers(text), "the plain numbers differ from the C reading of the word");
    check(!list.malformed || list.malformed->find(':') != std::string::npos, "a malformed piece without a colon");
    return 0;
}
