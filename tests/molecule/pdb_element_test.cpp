#include "molecule/pdb_element.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// A record with the given atom name columns 13-16 and element columns 77-78.
std::string record(const std::string& name, const std::string& element = "")
{
    std::string line = "ATOM      1 " + name + " ALA A   1       1.000   2.000   3.000  1.00  0.00";
    if (!element.empty())
        line += std::string(76 - line.size(), ' ') + element;
    return line;
}

TEST(PdbElement, ColumnsAreUsedFirstThenTheNamesLayout)
{
    struct Case {
        std::string record;
        std::string element;
    };
    const std::vector<Case> cases = {
        // Element columns win, in any case, one or two letters, left or right.
        {record("CA  ", " C"), "C"},
        {record(" CA ", "CA"), "CA"},
        {record(" CA ", "Se"), "SE"},
        {record(" N  ", "N "), "N"},
        // Without them: the symbol is right-justified in columns 13-14.
        {record(" CA "), "C"},
        {record(" OXT"), "O"},
        {record("CA  "), "CA"},
        {record("FE  "), "FE"},
        {record("ZN"), "ZN"},
        {record("HG21"), "H"},   // a four-character hydrogen name
        {record("HG  "), "HG"},  // mercury
        {record("1HB "), "H"},   // old hydrogen names
        {record("C210"), "C"},
        {record("    "), ""},
        {"ATOM      1", ""},     // a line that ends before the name
        {record(" CA ", "12"), "C"},  // no letter in the element columns
    };
    for (const Case& c : cases)
        EXPECT_EQ(pdbElement(c.record), c.element) << c.record;
}

TEST(PdbElement, LettersAndCaseAreThoseOfTheCLocale)
{
    // Every byte in column 77: a letter gives its upper case, anything else leaves the
    // element to the name (" CA ": carbon).
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const std::string expected = std::isalpha(b) ? std::string(1, static_cast<char>(std::toupper(b))) : "C";
        EXPECT_EQ(pdbElement(record(" CA ", std::string{c, ' '})), expected) << "byte " << b;
    }
}

}  // namespace
