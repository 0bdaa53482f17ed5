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
void keep(TypedIdTable<T>& table, int e, std::unique_ptr<T> object)
{
    table.set(e, object.release());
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
        keep(alignment.structures, e, std::move(structure));
        keep(alignment.residueLists, e, std::move(residues));
    }
    auto label = std::make_unique<std::string>(entry.pdbPath);
    if (entry.qelmPath) {
        std::unique_ptr<SurfaceObject> surface = readSurfaceFile(*entry.qelmPath);
        if (surface)
            *label = *entry.qelmPath;
        keep(alignment.surfaces, e, std::move(surface));
    }
    keep(alignment.labels, e, std::move(label));
    if (entry.residueList)
        alignment.pocketResidues.set(e, parseResidueList(*entry.residueList));
}

void computeTransforms(PocketAlignment& alignment)
{
    for (int i = 0; i < alignment.numEntries; ++i) {
        auto transform = std::make_unique<Transform>(Transform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
        auto rmsd = std::make_unique<double>(0.0);
        // Every entry is fitted to entry 0, never to its predecessor.
        if (i > 0)
            *transform = alignPocket(alignment.pocketResidues.get(0), *alignment.residueLists.get(0),
                                     alignment.pocketResidues.get(i), *alignment.residueLists.get(i), *rmsd);
        std::string& label = *alignment.labels.get(i);
        label = labelWithRmsd(label, *rmsd);
        keep(alignment.transforms, i, std::move(transform));
        keep(alignment.rmsds, i, std::move(rmsd));
    }
}

} // namespace

PocketAlignment::PocketAlignment(const std::string& path)
    : surfaces(TypedIdTable<SurfaceObject>::create()), structures(TypedIdTable<AtomList>::create()),
      transforms(TypedIdTable<Transform>::create()), residueLists(TypedIdTable<caList>::create()),
      pocketResidues(TypedIdTable<std::int32_t>::create()), labels(TypedIdTable<std::string>::create()),
      rmsds(TypedIdTable<double>::create())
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
