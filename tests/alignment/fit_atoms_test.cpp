/*
 * Checks which atoms of two residues are paired for a fit, and how command words become fit
 * options. The atoms carry their identity in x: an entry atom sits at ten times the x of the
 * reference atom with the same name, apart from the extra atoms, so a list of x values shows which
 * pairs were taken and in what order. Option results are flattened to one string, so that options
 * and messages share a table.
 */
#include "alignment/fit_atoms.hpp"
#include "alignment/fit_options.hpp"

#include "molecule/atom_list.hpp"
#include "molecule/ca_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

PdbAtom atom(const std::string& name, const std::string& element, double x)
{
    PdbAtom a;
    a.atomName = name;
    a.element = element;
    a.resName = "SER";
    a.resNum = 1;
    a.coord = {x, 0, 0};
    return a;
}

// Two residues: the reference's atoms at x = 1, 2, ...; the entry's at x = 10, 20, ...,
// in another order, with an OXT the reference lacks, a second CA (another location)
// and hydrogens.
const caList& pair()
{
    // Both statics are built on the first call and kept, so the returned reference stays valid.
    // The list is declared first and is therefore destroyed after the residues made from it.
    static const AtomList list = [] {
        AtomList structure(0);
        structure.atoms = {atom("N", "N", 1),   atom("CA", "C", 2),  atom("C", "C", 3),   atom("O", "O", 4),
                           atom("CB", "C", 5),  atom("OG", "O", 6),  atom("H", "H", 7),   atom("HG", "H", 8)};
        for (PdbAtom a : std::vector<PdbAtom>{atom("CA", "C", 20), atom("N", "N", 10), atom("CA", "C", 99),
                                              atom("O", "O", 40), atom("C", "C", 30), atom("OG", "O", 60),
                                              atom("OXT", "O", 70), atom("H", "H", 70)}) {
            // Overrides the 1 set by atom(); the new number is what separates the second residue
            // from the first.
            a.resNum = 2;
            structure.atoms.push_back(a);
        }
        // The atoms are filled in by hand, so the count and the one selection flag per atom must
        // be brought in step: 8 + 8 = 16 of each.
        structure.numAtoms = static_cast<int>(structure.atoms.size());
        structure.selected.assign(structure.atoms.size(), 1);
        return structure;
    }();
    static const caList residues(list);
    return residues;
}

TEST(FitAtoms, EachChoiceTakesTheNamesBothResiduesHave)
{
    struct Case {
        FitAtoms atoms;
        std::vector<double> ref, entry;  // x of each point pair
    };
    // The choice first ignores names and pairs the N at 1 with the CA at 20. The others match by
    // name in the reference's order, and a repeated name counts once, with its first atom: 20, not
    // 99. For heavy, CB and OXT drop out because only one residue has them, and H although both
    // do.
    const std::vector<Case> cases = {
        {FitAtoms::first, {1}, {20}},
        {FitAtoms::CA, {2}, {20}},
        {FitAtoms::backbone, {1, 2, 3, 4}, {10, 20, 30, 40}},
        {FitAtoms::heavy, {1, 2, 3, 4, 6}, {10, 20, 30, 40, 60}},
    };
    // Must stop the test on failure, because both residues are indexed below.
    ASSERT_EQ(pair().residues.size(), 2u);
    for (const Case& c : cases) {
        FitPoints points;
        addFitAtoms(pair().residues[0], pair().residues[1], c.atoms, points);
        std::vector<double> ref, entry;
        for (std::size_t i = 0; i < points.ref.size(); ++i) {
            ref.push_back(points.ref[i][0]);
            entry.push_back(points.entry[i][0]);
        }
        EXPECT_EQ(ref, c.ref) << fitAtomsName(c.atoms);
        EXPECT_EQ(entry, c.entry) << fitAtomsName(c.atoms);
    }
}

TEST(FitOptions, WordsGiveOptionsOrAMessage)
{
    struct Case {
        std::vector<std::string_view> words;
        std::string expected;  // "pairing atoms others" or the message
    };
    // Words that are not fit options, even ones with a dash such as -csv, are passed on in their
    // order. Values are case-sensitive, and a repeated option is refused even if it has the same
    // value.
    const std::vector<Case> cases = {
        {{}, "- first "},
        {{"a.aln", "-fitAtoms", "backbone", "-csv"}, "- backbone a.aln -csv "},
        {{"-pairBy", "sequence", "x", "-fitAtoms", "CA"}, "sequence CA x "},
        {{"-pairBy", "number"}, "number first "},
        {{"-pairBy"}, "Option [-pairBy] needs a value."},
        {{"-fitAtoms", "ca"}, "Option [-fitAtoms] takes first, CA, backbone or heavy, not [ca]."},
        {{"-pairBy", "Sequence"}, "Option [-pairBy] takes number or sequence, not [Sequence]."},
        {{"-pairBy", "number", "-pairBy", "number"}, "Option [-pairBy] is given twice."},
        {{"-fitAtoms", "CA", "-fitAtoms", "heavy"}, "Option [-fitAtoms] is given twice."},
    };
    for (const Case& c : cases) {
        const auto parsed = parseFitWords(c.words);
        std::string got;
        // The result holds either a message or the parsed words; get_if gives null for the latter.
        if (const std::string* message = std::get_if<std::string>(&parsed)) {
            got = *message;
        } else {
            const FitWords& fit = std::get<FitWords>(parsed);
            // A dash stands for no pairing given. The enum value is the index into the names, so
            // both must keep the same order.
            got = (fit.options.pairing ? std::string(kPairingNames[static_cast<std::size_t>(*fit.options.pairing)])
                                       : std::string("-")) +
                  " " + std::string(fitAtomsName(fit.options.atoms)) + " ";
            for (std::string_view other : fit.others)
                got += std::string(other) + " ";
        }
        EXPECT_EQ(got, c.expected);
    }
    // Here a leftover word is an error instead of being passed on. If options came back, std::get
    // would throw and fail the test.
    EXPECT_EQ(std::get<std::string>(fitOptionsOnly(std::vector<std::string_view>{"-fitAtoms", "CA", "x"})),
              "Unexpected word [x]: only -pairBy and -fitAtoms may follow.");
}

}  // namespace
