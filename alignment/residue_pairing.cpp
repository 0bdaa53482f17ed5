#include "alignment/residue_pairing.hpp"

#include "common/input_error.hpp"

#include <algorithm>

namespace {

// The place of the occurrence-th residue numbered resNum in the list; -1 when there is none.
int occurrence(const std::vector<PocketResidue>& list, int resNum, int count)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].resNum == resNum && count-- == 0)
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
        const int resNum = walked[i].resNum;
        const auto sameNumber = [resNum](const PocketResidue& r) { return r.resNum == resNum; };
        // Its place among the walked list's residues with that number pairs it.
        const auto before = std::count_if(walked.begin(), walked.begin() + static_cast<std::ptrdiff_t>(i), sameNumber);
        const int j = occurrence(other, resNum, static_cast<int>(before));
        if (j == -1)
            continue;
        const PocketResidue& ref = walkEntry ? other[static_cast<std::size_t>(j)] : walked[i];
        const PocketResidue& entry = walkEntry ? walked[i] : other[static_cast<std::size_t>(j)];
        pairs.push_back({resNum, findPocketResidue(refResidueList, ref).index,
                         findPocketResidue(entryResidueList, entry).index});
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
    for (const ResiduePair& pair : pairs)
        if (pair.refIndex == -1 || pair.entryIndex == -1)
            throw InputError(std::string(kResiduesMissing));
    return pairs;
}
