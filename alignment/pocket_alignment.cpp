/*
 * Loads the entries of an alignment file one after another into tables keyed by entry number, then
 * superposes entries 1 and up onto entry 0. The constructor reads the file and hands its entries
 * in order to loadEntry, which fills the structure, residue, surface and pocket tables;
 * computeTransforms then fits from what those tables hold. The order matters: a fit reads the
 * residues of both entry 0 and the entry at hand, and extends the label and report that loading
 * began. Input that cannot be used ends the construction with an InputError, except that an
 * unreadable surface only costs a warning.
 */
#include "alignment/pocket_alignment.hpp"

#include "alignment/alignment_file.hpp"
#include "alignment/chain_ambiguity.hpp"
#include "alignment/fit_warnings.hpp"
#include "alignment/pocket_atoms.hpp"
#include "alignment/pocket_residue.hpp"
#include "alignment/residue_pairing.hpp"
#include "common/input_error.hpp"
#include "common/program_messages.hpp"
#include "molecule/atom_list.hpp"
#include "molecule/ca_list.hpp"
#include "molecule/structure_file.hpp"
#include "surface/surface_file_reader.hpp"
#include "surface/surface_object.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

// The tables hold their objects for the life of the process.
template <class T>
void keep(TypedIdTable<T>& table, int e, std::unique_ptr<T> object)
{
    // A null object is stored as null, which is how a surface that could not be read is recorded.
    table.set(e, object.release());
}

std::string labelWithRmsd(const std::string& name, double rmsd)
{
    // The path, four spaces and the RMSD with six decimals: a.pdb and 1.5 end in "RMSD: 1.500000".
    const char* format = "%s    RMSD: %lf";
    // A first pass without a buffer only returns the length, so the label can be sized to fit any
    // path.
    const int length = std::snprintf(nullptr, 0, format, name.c_str(), rmsd);
    std::string label(static_cast<std::size_t>(length), '\0');
    // The size is one more than the label's length because snprintf writes a closing NUL, which
    // lands on the string's own terminator.
    std::snprintf(label.data(), label.size() + 1, format, name.c_str(), rmsd);
    return label;
}

// A path as written when it opens from the start directory (so existing files behave as
// they always have), else the same path from the alignment file's own directory when
// that opens; as written when neither does, for the error to name it.
std::string entryPath(const std::string& written, const std::filesystem::path& alignmentDirectory)
{
    const auto opens = [](const std::string& path) {
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "r"), std::fclose);
        return file != nullptr;
    };
    // An absolute path is returned even when it does not open, since joining it to the directory
    // would yield the same path again.
    if (opens(written) || std::filesystem::path(written).is_absolute())
        return written;
    // An alignment file named without a directory has an empty alignmentDirectory, and the joined
    // path is then just the written one.
    const std::string besideAlignment = (alignmentDirectory / written).string();
    return opens(besideAlignment) ? besideAlignment : written;
}

// The entry's residue list, checked against its structure; the warnings about plain
// numbers that several chains carry go into report.
std::vector<PocketResidue> checkedResidues(const std::string& word, int line, const std::string& alignmentPath,
                                           const AtomList& structure, const caList& residues, std::string& report)
{
    PocketResidueList list = parsePocketResidues(word);
    if (list.malformed)
        throw InputError("ERROR: Malformed residue [" + list.malformed->token + "], entry " +
                         std::to_string(list.malformed->position) + " of the POCKETAA list on line " +
                         std::to_string(line) + " of [" + alignmentPath +
                         "]! A residue is a number with an optional insertion code (25, 60A), or a chain name, a "
                         "colon and such a number (A:25, A:60A). Exiting!\n");
    // Only the chain is checked here. A number that the structure lacks passes, becomes -1 in
    // findPocketResidue and is refused by checkedPairs when the entries are paired by number.
    for (const PocketResidue& residue : list.residues) {
        if (residue.chain.empty())
            continue;
        const bool chainFound = std::any_of(structure.atoms.begin(), structure.atoms.end(),
                                            [&](const PdbAtom& atom) { return atom.chainId.view() == residue.chain; });
        if (!chainFound)
            throw InputError("ERROR: Chain [" + residue.chain + "] of residue " + residue.text() +
                             " is not in PDB file [" + structure.fileName + "]! Exiting!\n");
    }
    report += chainAmbiguityWarnings(residues, list.residues, structure.fileName);
    // The list is a member of a local object, so without std::move it would be copied; the
    // warnings above must be built before it is emptied.
    return std::move(list.residues);
}

void loadEntry(PocketAlignment& alignment, int e, const AlignmentEntry& written, const std::string& alignmentPath,
               PocketAlignment::Use use)
{
    const std::filesystem::path alignmentDirectory = std::filesystem::path(alignmentPath).parent_path();
    AlignmentEntry entry = written;
    entry.pdbPath = entryPath(written.pdbPath, alignmentDirectory);
    if (written.qelmPath)
        entry.qelmPath = entryPath(*written.qelmPath, alignmentDirectory);
    {
        StructureReading reading = readStructureFile(entry.pdbPath, EmptyFileNotice::printed,
                                                     use == PocketAlignment::Use::viewer ? stdout : stderr);
        // A failure other than a missing file is thrown with the reader's own message; for a
        // missing file that message goes to standard error and the exception names the path.
        if (reading.error && !reading.error->notFound)
            throw InputError(reading.error->message);
        if (reading.error) {
            std::fputs(reading.error->message.c_str(), stderr);
            throw InputError("ERROR: PDB file [" + entry.pdbPath + "] of the alignment could not be read! Exiting!\n");
        }
        std::unique_ptr<AtomList> structure = std::move(reading.structure->atoms);
        keep(alignment.hetAtoms, e, std::make_unique<std::vector<PdbAtom>>(std::move(reading.structure->hetAtoms)));
        // With every atom marked, every atom lands in a residue; no mark is left for drawing.
        std::fill(structure->selected.begin(), structure->selected.end(), 1);
        auto residues = std::make_unique<caList>(*structure);
        std::fill(structure->selected.begin(), structure->selected.end(), 0);
        keep(alignment.structures, e, std::move(structure));
        keep(alignment.residueLists, e, std::move(residues));
    }
    // Starts as the PDB path, gives way to the surface path when that file loads, and gets its
    // RMSD in computeTransforms.
    auto label = std::make_unique<std::string>(entry.pdbPath);
    // Appended even when empty, so that index e matches the entry; this relies on loadEntry being
    // called for 0, 1, 2 and so on in turn.
    alignment.surfacePaths.push_back(entry.qelmPath.value_or(""));
    if (entry.qelmPath && use == PocketAlignment::Use::viewer) {
        std::unique_ptr<SurfaceObject> surface = readSurfaceFile(*entry.qelmPath);
        if (surface)
            *label = *entry.qelmPath;
        else
            say("WARNING: Surface file [%s] of the alignment could not be read; the entry shows its structure "
                "instead.\n",
                entry.qelmPath->c_str());
        keep(alignment.surfaces, e, std::move(surface));
    }
    keep(alignment.labels, e, std::move(label));
    if (!entry.residueList)
        return;
    const AtomList& structure = *alignment.structures.get(e);
    const caList& residues = *alignment.residueLists.get(e);
    auto report = std::make_unique<std::string>();
    auto listed = std::make_unique<std::vector<PocketResidue>>(
        checkedResidues(*entry.residueList, entry.line + 2, alignmentPath, structure, residues, *report));
    // One index per listed residue, in list order; a residue not found stays in as -1 and
    // pocketAtoms passes over it.
    std::vector<int> found;
    for (const PocketResidue& residue : *listed)
        found.push_back(findPocketResidue(residues, residue).index);
    keep(alignment.pocketAtoms, e,
         std::make_unique<PocketAtoms>(pocketAtoms(residues, found, *alignment.hetAtoms.get(e))));
    keep(alignment.pocketResidues, e, std::move(listed));
    keep(alignment.fitReports, e, std::move(report));
}

void computeTransforms(PocketAlignment& alignment)
{
    for (int i = 0; i < alignment.numEntries; ++i) {
        // The identity, which entry 0 keeps together with an RMSD of 0; the other entries
        // overwrite both.
        auto transform = std::make_unique<Transform>(Transform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
        auto rmsd = std::make_unique<double>(0.0);
        std::string fewPairs;
        // Every entry is fitted to entry 0, never to its predecessor.
        std::string& report = *alignment.fitReports.get(i);
        if (i == 0) {
            report += "Fitted 0 residue pairs: this entry is the reference.\n";
        } else {
            const auto& refResidues = *alignment.pocketResidues.get(0);
            const auto& entryResidues = *alignment.pocketResidues.get(i);
            const caList& ref = *alignment.residueLists.get(0);
            const caList& entry = *alignment.residueLists.get(i);
            PocketFit& fit = alignment.fits[static_cast<std::size_t>(i)];
            fit = fitPocket(refResidues, ref, entryResidues, entry, alignment.pairing, alignment.fitAtoms);
            *transform = fit.transform;
            *rmsd = fit.rmsd;
            report += pairsLine(fit, ref, entry);
            report += fitWarnings(fit.pairs, refResidues, ref, entryResidues, entry, fit.atoms);
            fewPairs = fewPairsNote(fit.pairs.size());
        }
        std::string& label = *alignment.labels.get(i);
        // The label is extended in place, so a second run would add a second RMSD.
        label = labelWithRmsd(label, *rmsd) + fewPairs;
        keep(alignment.transforms, i, std::move(transform));
        keep(alignment.rmsds, i, std::move(rmsd));
    }
}

} // namespace

PocketAlignment::PocketAlignment(const std::string& path, const FitOptions& options, Use use)
    : surfaces(TypedIdTable<SurfaceObject>::create()), structures(TypedIdTable<AtomList>::create()),
      hetAtoms(TypedIdTable<std::vector<PdbAtom>>::create()), transforms(TypedIdTable<Transform>::create()), residueLists(TypedIdTable<caList>::create()),
      pocketResidues(TypedIdTable<std::vector<PocketResidue>>::create()),
      pocketAtoms(TypedIdTable<PocketAtoms>::create()), labels(TypedIdTable<std::string>::create()),
      rmsds(TypedIdTable<double>::create()), fitReports(TypedIdTable<std::string>::create())
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "r"), std::fclose);
    // ferror is asked only once the file is known to be open, and a read error counts as a missing
    // file only when neither an entry nor a format error came of it.
    const AlignmentFileContents contents = file ? readAlignmentFile(file.get()) : AlignmentFileContents{};
    // A directory opens but does not read: it is no alignment file either.
    if (!file || (std::ferror(file.get()) && contents.entries.empty() && !contents.error))
        throw InputError("ERROR: Alignment File [" + path + "] does not exist! Exitting!\n");
    file.reset();
    // The entries before a format error are loaded, with their messages, before it is reported.
    for (std::size_t e = 0; e < contents.entries.size(); ++e)
        loadEntry(*this, static_cast<int>(e), contents.entries[e], path, use);
    if (contents.error)
        throw InputError(contents.error->message);
    // computeTransforms takes the entry count, the pairing, the atom choice and the sized fits
    // from the object, so all four must be in place before it is called.
    numEntries = static_cast<int>(contents.entries.size());
    pairing = options.pairing.value_or(contents.pairing.value_or(Pairing::number));
    fitAtoms = options.atoms;
    fits.resize(contents.entries.size());
    computeTransforms(*this);
}
