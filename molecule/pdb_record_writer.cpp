// PdbAtom::toPdbLine: one atom as a fixed-column ATOM or HETATM record; toTerLine: the
// TER record after it.

#include "molecule/pdb_atom.hpp"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

constexpr std::size_t kRecordColumns = 98;

// Copies text into the record from column `column` (counted from 1) on, keeping at most
// `width` characters and never running past the last column. A control character read
// into a name (an mmCIF text field can hold line breaks and NULs) is written as a blank:
// a record is one line of text.
void place(std::string& record, std::size_t column, std::string_view text, std::size_t width)
{
    const std::size_t from = column - 1;
    const std::size_t count = std::min({text.size(), width, kRecordColumns - from});
    std::transform(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(count),
                   record.begin() + static_cast<std::ptrdiff_t>(from),
                   [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7f' ? ' ' : c; });
}

// A number printed right-justified to `width`; a wider text is cut to its first `width`
// characters by place().
template <class... Args>
void placeNumber(std::string& record, std::size_t column, std::size_t width, const char* format, Args... value)
{
    char text[32];
    const int length = std::snprintf(text, sizeof text, format, static_cast<int>(width), value...);
    place(record, column, std::string_view(text, std::min<std::size_t>(static_cast<std::size_t>(length), sizeof text - 1)),
          width);
}

// A serial or residue number in `width` columns: decimal while it fits, beyond that in
// the hybrid-36 form that readers take for large entries ("A0000" follows 99999 in five
// columns, "a0000" follows "ZZZZZ"); a number too large even so, or a negative one too
// wide, keeps its first decimal characters.
void placeHybrid36(std::string& record, std::size_t column, std::size_t width, long long value)
{
    long long decimals = 1, power = 1;  // 10^width, 36^(width-1)
    for (std::size_t i = 0; i < width; ++i)
        decimals *= 10;
    for (std::size_t i = 1; i < width; ++i)
        power *= 36;
    long long beyond = value - decimals;
    const bool upper = beyond < 26 * power;
    if (!upper)
        beyond -= 26 * power;
    if (beyond < 0 || beyond >= 26 * power) {
        placeNumber(record, column, width, "%*lld", value);
        return;
    }
    long long digits = beyond + 10 * power;
    std::string text(width, '0');
    for (std::size_t i = width; i-- > 0; digits /= 36) {
        const int digit = static_cast<int>(digits % 36);
        text[i] = static_cast<char>(digit < 10 ? '0' + digit : (upper ? 'A' : 'a') + digit - 10);
    }
    place(record, column, text, width);
}

}  // namespace

std::string PdbAtom::toPdbLine(PdbRecord kind) const
{
    std::string record(kRecordColumns, ' ');
    record += '\n';
    // Columns (from 1)  content
    //  1-6    "ATOM  " or "HETATM"
    //  7-11   serial       %5d, or hybrid-36 beyond 99999
    // 13-     atomName     as is, left-justified; a longer name runs on and is
    //                      overwritten by the fields placed after it
    // 18-20   resName      first 3 characters
    // 21-22   chainId      right-justified, first 2 characters
    // 23-26   resNum       %4d, or hybrid-36 beyond 9999
    // 27      insertionCode
    // 31-38   x            %8.3f, first 8 characters
    // 39-46   y            %8.3f, first 8 characters
    // 47-54   z            %8.3f, first 8 characters
    // 55-60   occupancy    %6.2f, first 6 characters
    // 61-66   bFactor      %6.2f, first 6 characters
    // 77-78   element      right-justified, so that other readers need not guess it
    //                      from the name (which starts in column 13 here)
    // 79-98   blank
    place(record, 1, kind == PdbRecord::hetatm ? "HETATM" : "ATOM", 6);
    placeHybrid36(record, 7, 5, serial);
    place(record, 13, atomName, kRecordColumns);
    place(record, 18, resName, 3);
    const std::string_view chain = chainId.view().substr(0, 2);
    place(record, 23 - chain.size(), chain, 2);
    placeHybrid36(record, 23, 4, resNum);
    place(record, 27, std::string_view(&insertionCode, 1), 1);
    placeNumber(record, 31, 8, "%*.3f", coord[0]);
    placeNumber(record, 39, 8, "%*.3f", coord[1]);
    placeNumber(record, 47, 8, "%*.3f", coord[2]);
    placeNumber(record, 55, 6, "%*.2f", double{occupancy});
    placeNumber(record, 61, 6, "%*.2f", double{bFactor});
    place(record, 79 - element.size(), element, 2);
    return record;
}

std::string PdbAtom::toTerLine() const
{
    // Columns (from 1)  content
    //  1-3    "TER"
    //  7-11   serial + 1   as an atom's serial: the number after the chain's last atom
    // 18-27   resName, chainId, resNum and insertionCode as in this atom's record
    std::string record(27, ' ');
    place(record, 1, "TER", 3);
    placeHybrid36(record, 7, 5, static_cast<long long>(serial) + 1);
    record.replace(17, 10, toPdbLine(), 17, 10);
    return record + '\n';
}
