#include "alignment/pocket_alignment.hpp"

#include "alignment/alignment_file.hpp"
#include "alignment/residue_pairing.hpp"
#include "common/input_error.hpp"
#include "molecule/atom_list.hpp"
#include "molecule/ca_list.hpp"
#include "molecule/pdb_parser.hpp"
#include "surface/surface_file_reader.hpp"
#include "surface/surface_object.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

// The tables hold their objects for the life of the process.
template <class T>
IdTable keep(IdTable table, int e, std::unique_ptr<T> object)
{
    return idTableSet(table, e, object.release());
}

std::string labelWithRmsd(const std::string& name, double rmsd)
{
    const char* format = "%s    RMSD: %lf";
    const int length = std::snprintf(nullptr, 0, format, name.c_str(), rmsd);
    std::string label(static_cast<std::size_t>(length), '\0');
    std::snprintf(label.data(), label.size() + 1, format, name.c_str(), rmsd);
    return label;
}

void loadEntry(PocketAlignment& alignment, int e, const AlignmentEntry& entry)
{
    {
        pdbParser parser(entry.pdbPath);
        std::unique_ptr<AtomList> structure = parser.takeAtomList();
        if (!structure)  // the reader has said why on standard error
            throw InputError("ERROR: PDB file [" + entry.pdbPath + "] of the alignment could not be read! Exiting!\n");
        // With every atom marked, every atom lands in a residue; no mark is left for drawing.
        std::fill(structure->selected.begin(), structure->selected.end(), 1);
        auto residues = std::make_unique<caList>(*structure);
        std::fill(structure->selected.begin(), structure->selected.end(), 0);
        alignment.structures = keep(alignment.structures, e, std::move(structure));
        alignment.residueLists = keep(alignment.residueLists, e, std::move(residues));
    }
    auto label = std::make_unique<std::string>(entry.pdbPath);
    if (entry.qelmPath) {
        std::unique_ptr<SurfaceObject> surface = readSurfaceFile(*entry.qelmPath);
        if (surface)
            *label = *entry.qelmPath;
        alignment.surfaces = keep(alignment.surfaces, e, std::move(surface));
    }
    alignment.labels = keep(alignment.labels, e, std::move(label));
    if (entry.residueList)
        alignment.pocketResidues = idTableSet(alignment.pocketResidues, e, parseResidueList(*entry.residueList));
}

void computeTransforms(PocketAlignment& alignment)
{
    for (int i = 0; i < alignment.numEntries; ++i) {
        auto transform = std::make_unique<Transform>(Transform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
        auto rmsd = std::make_unique<double>(0.0);
        // Every entry is fitted to entry 0, never to its predecessor.
        if (i > 0)
            *transform = alignPocket(static_cast<IdTable>(idTableGet(alignment.pocketResidues, 0)),
                                     *idTableGetAs<caList>(alignment.residueLists, 0),
                                     static_cast<IdTable>(idTableGet(alignment.pocketResidues, i)),
                                     *idTableGetAs<caList>(alignment.residueLists, i), *rmsd);
        std::string& label = *idTableGetAs<std::string>(alignment.labels, i);
        label = labelWithRmsd(label, *rmsd);
        alignment.transforms = keep(alignment.transforms, i, std::move(transform));
        alignment.rmsds = keep(alignment.rmsds, i, std::move(rmsd));
    }
}

} // namespace

PocketAlignment::PocketAlignment(const std::string& path)
    : surfaces(idTableCreate(1, 4)), structures(idTableCreate(1, 4)), transforms(idTableCreate(1, 4)),
      residueLists(idTableCreate(1, 4)), pocketResidues(idTableCreate(1, 4)), labels(idTableCreate(1, 4)),
      rmsds(idTableCreate(1, 4))
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "r"), std::fclose);
    const AlignmentFileContents contents = file ? readAlignmentFile(file.get()) : AlignmentFileContents{};
    // A directory opens but does not read: it is no alignment file either.
    if (!file || (std::ferror(file.get()) && contents.entries.empty() && !contents.error))
        throw InputError("ERROR: Alignment File [" + path + "] does not exist! Exitting!\n");
    file.reset();
    // The entries before a format error are loaded, with their messages, before it is reported.
    for (std::size_t e = 0; e < contents.entries.size(); ++e)
        loadEntry(*this, static_cast<int>(e), contents.entries[e]);
    if (contents.error)
        throw InputError(contents.error->message);
    numEntries = static_cast<int>(contents.entries.size());
    computeTransforms(*this);
}
