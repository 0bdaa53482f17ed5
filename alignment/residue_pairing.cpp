#include "alignment/residue_pairing.hpp"

#include "common/input_error.hpp"

std::vector<ResiduePair> pairResidues(IdTable refResidues, const caList& refResidueList, IdTable entryResidues,
                                      const caList& entryResidueList)
{
    const bool walkEntry = idTableSize(entryResidues) <= idTableSize(refResidues);
    IdTable walked = walkEntry ? entryResidues : refResidues;
    IdTable other = walkEntry ? refResidues : entryResidues;
    IdTable commonResidues = idTableCreate(0, 4);
    for (int i = 0; i < idTableSize(walked); ++i) {
        const int resNum = idTableIdAt(walked, i);
        if (idTableContains(other, resNum))
            commonResidues = idTableInsert(commonResidues, resNum);
    }

    std::vector<ResiduePair> pairs(static_cast<std::size_t>(idTableSize(commonResidues)));
    for (std::size_t j = 0; j < pairs.size(); ++j)
        pairs[j].resNum = idTableIdAt(commonResidues, static_cast<int>(j));
    // A later residue with the same number replaces an earlier one (several
    // chains, or a residue whose atoms are not contiguous).
    const auto assign = [commonResidues, &pairs](const caList& list, int ResiduePair::*index) {
        for (int k = 0; k < list.numResidues; ++k) {
            const int j = idTableIndexOf(commonResidues, list.residues[static_cast<std::size_t>(k)].resNum);
            if (j != -1)
                pairs[static_cast<std::size_t>(j)].*index = k;
        }
    };
    assign(refResidueList, &ResiduePair::refIndex);
    assign(entryResidueList, &ResiduePair::entryIndex);
    idTableFree(commonResidues);
    return pairs;
}

Transform alignPocket(IdTable refResidues, const caList& refResidueList, IdTable entryResidues,
                      const caList& entryResidueList, double& rmsd)
{
    const std::vector<ResiduePair> pairs = pairResidues(refResidues, refResidueList, entryResidues, entryResidueList);
    if (pairs.empty()) {
        throw InputError("ERROR: The pocket of [" + entryResidueList.fileName +
                         "] has no residue number in common with the pocket of [" + refResidueList.fileName +
                         "]! Exiting!\n");
    }
    std::vector<Vector3> fixed;
    std::vector<Vector3> moving;
    for (const ResiduePair& pair : pairs) {
        if (pair.refIndex == -1 || pair.entryIndex == -1)
            throw InputError("ERROR: PDB file does not contain the amino acids required for alignment! Exitting!\n");
        // The first atom in file order, whichever it is.
        fixed.push_back(refResidueList.residues[static_cast<std::size_t>(pair.refIndex)].atoms.front().coord);
        moving.push_back(entryResidueList.residues[static_cast<std::size_t>(pair.entryIndex)].atoms.front().coord);
    }
    Transform transform{};
    rmsd = superpose(fixed, moving, transform).front();
    return transform;
}
