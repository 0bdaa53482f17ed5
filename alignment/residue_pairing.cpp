/*
 * Matches two pockets' residue lists by number and insertion code. pairResidues walks one list,
 * seeks each residue's partner in the other and looks both up in their structures; checkedPairs
 * runs it and turns an empty result or a residue absent from its structure into an InputError. The
 * chain plays no part in the matching, only in the lookup.
 */
#include "alignment/residue_pairing.hpp"

#include "common/input_error.hpp"

#include <algorithm>

namespace {

// The place of the occurrence-th residue with that number and code in the list; -1 when
// there is none.
int occurrence(const std::vector<PocketResidue>& list, const PocketResidue& number, int count)
{
    // count goes down only on a match, because && stops before it otherwise: with 1, the first
    // match is passed over and the second returned.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].sameNumber(number) && count-- == 0)
            return static_cast<int>(i);
    return -1;
}

}  // namespace

std::vector<ResiduePair> pairResidues(const std::vector<PocketResidue>& refResidues, const caList& refResidueList,
                                      const std::vector<PocketResidue>& entryResidues,
                                      const caList& entryResidueList)
{
    const bool walkEntry = entryResidues.size() <= refResidues.size();
    const std::vector<PocketResidue>& walked = walkEntry ? entryResidues : refResidues;
    const std::vector<PocketResidue>& other = walkEntry ? refResidues : entryResidues;
    std::vector<ResiduePair> pairs;
    for (std::size_t i = 0; i < walked.size(); ++i) {
        const PocketResidue& number = walked[i];
        const auto sameNumber = [&number](const PocketResidue& r) { return r.sameNumber(number); };
        // Its place among the walked list's residues with that number pairs it.
        const auto before = std::count_if(walked.begin(), walked.begin() + static_cast<std::ptrdiff_t>(i), sameNumber);
        // With A:25, B:25 walked and C:25, D:25 in the other list, B:25 has one before it and is
        // paired with D:25.
        const int j = occurrence(other, number, static_cast<int>(before));
        if (j == -1)
            continue;
        // Either list may be the walked one, so i and j are put back into their reference and
        // entry roles here.
        const int refListed = walkEntry ? j : static_cast<int>(i);
        const int entryListed = walkEntry ? static_cast<int>(i) : j;
        const PocketResidue& ref = refResidues[static_cast<std::size_t>(refListed)];
        const PocketResidue& entry = entryResidues[static_cast<std::size_t>(entryListed)];
        // An index can be -1 here; such a pair is kept for checkedPairs to judge.
        pairs.push_back({number.resNum, number.insertionCode, findPocketResidue(refResidueList, ref).index,
                         findPocketResidue(entryResidueList, entry).index, refListed, entryListed});
    }
    return pairs;
}

std::vector<ResiduePair> checkedPairs(const std::vector<PocketResidue>& refResidues, const caList& refResidueList,
                                      const std::vector<PocketResidue>& entryResidues,
                                      const caList& entryResidueList)
{
    std::vector<ResiduePair> pairs = pairResidues(refResidues, refResidueList, entryResidues, entryResidueList);
    if (pairs.empty()) {
        throw InputError("ERROR: The pocket of [" + entryResidueList.fileName +
                         "] has no residue number in common with the pocket of [" + refResidueList.fileName +
                         "]! Exiting!\n");
    }
    // fitPocket indexes the residues with these values, so a -1 must not get past this loop.
    for (const ResiduePair& pair : pairs)
        if (pair.refIndex == -1 || pair.entryIndex == -1)
            throw InputError(std::string(kResiduesMissing));
    return pairs;
}
