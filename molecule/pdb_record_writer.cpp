// PdbAtom::toPdbLine: one atom as a fixed-column ATOM record.

#include "molecule/pdb_atom.hpp"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

constexpr std::size_t kRecordColumns = 98;

// Copies text into the record from column `column` (counted from 1) on, keeping at most
// `width` characters and never running past the last column.
void place(std::string& record, std::size_t column, std::string_view text, std::size_t width)
{
    const std::size_t from = column - 1;
    const std::size_t count = std::min({text.size(), width, kRecordColumns - from});
    std::copy_n(text.begin(), count, record.begin() + static_cast<std::ptrdiff_t>(from));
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

}  // namespace

std::string PdbAtom::toPdbLine() const
{
    std::string record(kRecordColumns, ' ');
    record += '\n';
    // Columns (from 1)  content
    //  1-4    "ATOM"
    //  7-11   serial       %5d,   first 5 characters
    // 13-     atomName     as is, left-justified; a longer name runs on and is
    //                      overwritten by the fields placed after it
    // 18-20   resName      first 3 characters
    // 23-26   resNum       %4d,   first 4 characters
    // 31-38   x            %8.3f, first 8 characters
    // 39-46   y            %8.3f, first 8 characters
    // 47-54   z            %8.3f, first 8 characters
    // 55-76   blank; no chain, occupancy or temperature factor
    // 77-78   element      right-justified, so that other readers need not guess it
    //                      from the name (which starts in column 13 here)
    // 79-98   blank
    place(record, 1, "ATOM", 4);
    placeNumber(record, 7, 5, "%*d", serial);
    place(record, 13, atomName, kRecordColumns);
    place(record, 18, resName, 3);
    placeNumber(record, 23, 4, "%*d", resNum);
    placeNumber(record, 31, 8, "%*.3f", coord[0]);
    placeNumber(record, 39, 8, "%*.3f", coord[1]);
    placeNumber(record, 47, 8, "%*.3f", coord[2]);
    place(record, 79 - element.size(), element, 2);
    return record;
}

std::string PdbAtom::toPocketPdbLine(bool hetatm) const
{
    std::string record = toPdbLine();
    // Columns (from 1)  content
    //  1-6    "HETATM" for a ligand atom, else "ATOM  " as written
    // 21-22   chainId      right-justified, first 2 characters
    if (hetatm)
        place(record, 1, "HETATM", 6);
    const std::string_view chain = chainId.view().substr(0, 2);
    place(record, 23 - chain.size(), chain, 2);
    return record;
}
