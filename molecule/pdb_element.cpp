#include "molecule/pdb_element.hpp"

namespace {

char at(std::string_view record, std::size_t column)  // column counted from 1; blank past the end
{
    return column <= record.size() ? record[column - 1] : ' ';
}

// ASCII, as isalpha and toupper in the C locale that the program keeps, without a call
// per character.
bool isLetter(char c) { return static_cast<unsigned>((c | 0x20) - 'a') < 26; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char upper(char c) { return static_cast<unsigned>(c - 'a') < 26 ? static_cast<char>(c - 0x20) : c; }

ElementSymbol symbol(char first, char second = ' ')
{
    if (!isLetter(first))
        return {};
    const char text[2] = {upper(first), upper(second)};
    return std::string_view(text, isLetter(second) ? 2 : 1);
}

}  // namespace

ElementSymbol pdbElement(std::string_view record)
{
    const char e1 = at(record, 77);
    const char e2 = at(record, 78);
    if (isLetter(e1) || isLetter(e2))
        return isLetter(e1) ? symbol(e1, e2) : symbol(e2);
    const char n1 = at(record, 13);
    const char n2 = at(record, 14);
    // A four-character name from column 13 that starts with H is a hydrogen (HG21):
    // mercury, helium and the like never carry such names.
    if (upper(n1) == 'H' && at(record, 16) != ' ')
        return symbol('H');
    // Old hydrogen names ("1HB ") and a blank column 13 leave a one-letter symbol in 14.
    if (n1 == ' ' || isDigit(n1))
        return symbol(n2);
    // A name such as "C210" starts with a one-letter symbol in column 13.
    if (isDigit(n2) || n2 == ' ')
        return symbol(n1);
    return symbol(n1, n2);
}
