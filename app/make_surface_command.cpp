/*
 * Parses the words of the surface commands into a SurfaceRequest and makes surface files from
 * structures. runMakeSurface makes one file and runMakeSurfaces goes through the entries of an
 * alignment; both end in makeSurfaceFile, which reads the structure, finds the pocket's atoms,
 * sizes the grid, generates the surface and writes it. SurfaceSources carries state between those
 * calls: a structure is read once per path, and the pockets of that path have to be listed before
 * its first use. Failures are printed on standard output and give exit status 1.
 */
#include "app/make_surface_command.hpp"

#include "alignment/alignment_file.hpp"
#include "alignment/chain_ambiguity.hpp"
#include "alignment/pocket_residue.hpp"
#include "alignment/residue_pairing.hpp"
#include "app/pocket_around_command.hpp"
#include "app/usage.hpp"
#include "molecule/ca_list.hpp"
#include "molecule/structure_file.hpp"
#include "surface/surface_file_writer.hpp"
#include "surface_generator/pocket_surface.hpp"
#include "surface_generator/surface_generator.hpp"
#include "surface_generator/surface_tiles.hpp"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// A malformed command line: its message, then the usage text.
int usageError(const std::string& message)
{
    std::printf("ERROR: %s\n%s", message.c_str(), std::string(usageText()).c_str());
    std::fflush(stdout);
    return 1;
}

int fail(const std::string& message)
{
    std::printf("ERROR: %s\n", message.c_str());
    std::fflush(stdout);
    return 1;
}

std::string bracketed(std::string_view text) { return "[" + std::string(text) + "]"; }

std::size_t availableMemoryBytes()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::size_t kilobytes = 0;
    while (meminfo >> key >> kilobytes)
        if (key == "MemAvailable:")
            return kilobytes * 1024;
    return static_cast<std::size_t>(sysconf(_SC_PHYS_PAGES)) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// The first snprintf only measures. For a result of 12 characters it returns 12, the string gets
// 12, and the second call may write 13 because the terminator lands on the string's own. The
// values go through C varargs, so their types must match the format exactly.
std::string formatted(const char* format, auto... values)
{
    const int length = std::snprintf(nullptr, 0, format, values...);
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format, values...);
    return text;
}

// About the memory a grid point takes at the surface computation's peak.
std::size_t bytesPerPoint(const SurfaceRequest& options)
{
    return options.settings.exact ? SurfaceGrid::kExactBytesPerPoint : SurfaceGrid::kBytesPerPoint;
}

// A structure read for its surfaces, shared by the entries of an alignment that name it.
struct SurfaceSource {
    SurfaceSource(std::unique_ptr<AtomList> atoms, const SurfaceSettings& settings)
        : structure(std::move(atoms)), surfaces(surfaceAtoms(*structure), settings)
    {
    }
    // Must stay declared before surfaces: members are initialised in declaration order, and
    // surfaces is built from *structure.
    std::unique_ptr<AtomList> structure;
    PocketSurfaces surfaces;
};
struct SurfaceSources {
    // The key is the path as written, so two spellings of one file are read twice.
    std::map<std::string, std::unique_ptr<SurfaceSource>> byPath;
    // -makeSurfaces: the residue lists of the pockets to make, by structure path,
    // so that close pockets can share their work.
    std::map<std::string, std::vector<std::string>> pockets;
};

// Makes one surface file; residueText empty for the whole surface. Returns the exit status.
int makeSurfaceFile(const std::string& structurePath, const std::string& outPath, const std::string& residueText,
                    const SurfaceRequest& options, SurfaceSources& sources)
{
    // The time reported at the end includes reading the structure, which only the first surface of
    // a path pays for.
    const auto start = std::chrono::steady_clock::now();
    auto source = sources.byPath.find(structurePath);
    if (source == sources.byPath.end()) {
        StructureReading reading = readStructureFile(structurePath, EmptyFileNotice::silent);
        // A file that is not found gets a message built here; other reading errors bring a
        // complete one that is printed as it is.
        if (reading.error && reading.error->notFound)
            return fail("Could not read structure file " + bracketed(structurePath) + ".");
        if (reading.error) {
            std::fputs(reading.error->message.c_str(), stdout);
            std::fflush(stdout);
            return 1;
        }
        std::unique_ptr<AtomList> structure = std::move(reading.structure->atoms);
        if (structure->numAtoms == 0)
            return fail("Structure file " + bracketed(structurePath) + " has no ATOM records.");
        std::printf("Read %d atoms from [%s].\n", structure->numAtoms, structurePath.c_str());
        // The local pointer is empty after this move, so the code below reaches the structure
        // through source.
        source = sources.byPath.emplace(structurePath, std::make_unique<SurfaceSource>(std::move(structure), options.settings))
                     .first;
        // Announces every pocket planned for this structure before the first surface is made. With
        // -makeSurface the lookup in pockets just creates an empty list. A pocket with missing
        // residues is passed over here and reported when its own turn comes.
        std::vector<std::vector<std::array<double, 3>>> expected;
        for (const std::string& residues : sources.pockets[structurePath])
            if (auto found = pocketSiteAtoms(*source->second->structure, residues); found.index() == 0)
                expected.push_back(std::move(std::get<0>(found).atoms));
        source->second->surfaces.expect(expected, options.cropDistance,
                                        availableMemoryBytes() / bytesPerPoint(options));
    }
    const AtomList& structure = *source->second->structure;
    PocketSurfaces& surfaces = source->second->surfaces;

    std::vector<std::array<double, 3>> site;
    if (!residueText.empty()) {
        auto found = pocketSiteAtoms(structure, residueText);
        if (const std::string* error = std::get_if<std::string>(&found))
            return fail(*error);
        std::fputs(std::get<0>(found).warnings.c_str(), stdout);
        site = std::move(std::get<0>(found).atoms);
    }

    const SurfaceGrid& grid = surfaces.grid();
    // An empty site stands for the whole surface from here on.
    const GridBox box = site.empty() ? wholeBox(grid) : surfaces.box(site, options.cropDistance);
    const std::size_t megabyte = std::size_t{1} << 20;
    // A pocket box that covers the full grid is estimated like a whole surface, by a different
    // formula than a cropped one.
    const std::size_t bytes = box.numPoints() == grid.numPoints()
                                  ? wholeSurfaceBytes(grid, surfaces.atoms().size(), options.settings)
                                  : box.numPoints() * bytesPerPoint(options);
    // The division rounds down, so one is added: 10.5 MB and exactly 10 MB both give 11, and the
    // figure is never 0.
    const std::size_t needed = bytes / megabyte + 1;
    const std::size_t available = availableMemoryBytes() / megabyte;
    if (needed > available)
        return fail(formatted("A grid of %zu x %zu x %zu points (spacing %g A) needs about %zu MB, more than the "
                              "%zu MB of memory available.",
                              box.dims[0], box.dims[1], box.dims[2], grid.spacing, needed, available));
    std::printf("Grid: %zu x %zu x %zu points, spacing %g A, about %zu MB.\n", box.dims[0], box.dims[1],
                box.dims[2], grid.spacing, needed);
    std::fflush(stdout);

    // The output is written next to its final place and renamed into it, so a
    // failed run leaves nothing partial behind; creating it first finds an
    // unwritable path before the work is done.
    const std::string temporary = outPath + ".tmp" + std::to_string(getpid());
    // Opened only after the memory check, so a refusal there has no temporary file to remove. Each
    // later failure has to close and remove it.
    std::FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file)
        return fail("Could not write surface file " + bracketed(outPath) + ".");

    // The site may be moved from in this expression, so it can't tell a pocket from a whole
    // surface afterwards; the check below asks residueText instead.
    const std::unique_ptr<SurfaceObject> surface =
        site.empty() ? generateSurface(surfaces.atoms(), options.settings)
                     : surfaces.surface(std::move(site), options.cropDistance).surface;
    // An empty pocket would read as a surface file that shows nothing.
    if (!residueText.empty() && surface->numTriangles == 0) {
        std::fclose(file);
        std::remove(temporary.c_str());
        return fail(formatted("No triangle of the surface has all its corners within %g A of the residues %s; "
                              "nothing was written to [%s]. A larger -cropDistance keeps more.",
                              options.cropDistance, residueText.c_str(), outPath.c_str()));
    }
    const bool written = writeSurfaceText(*surface, file, ColorSection::written);
    // fclose stands first so that it runs even after a failed write, and because buffered data may
    // fail only when it is flushed there. The rename is tried only when both succeeded.
    if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), outPath.c_str()) != 0) {
        std::remove(temporary.c_str());
        return fail("Could not write surface file " + bracketed(outPath) + ".");
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::printf("Wrote %d points and %d triangles to [%s] in %.2f s.\n", surface->numPoints, surface->numTriangles,
                outPath.c_str(), seconds.count());
    std::fflush(stdout);
    return 0;
}

} // namespace

// With residues set, the words after the second file form the residue list. Otherwise all plain
// words stay in files and the caller checks their number. The result is the request or an error
// message without the ERROR prefix.
std::variant<SurfaceRequest, std::string> parseSurfaceWords(std::span<const std::string_view> words, bool residues)
{
    // value points into the local request, so the table fills it in directly.
    struct Option {
        std::string_view name;
        double* value;
        bool zeroAllowed;
    };
    SurfaceRequest request;
    // A probe radius of 0 is accepted, while a spacing or crop distance of 0 is refused.
    const Option options[] = {{"-probeRadius", &request.settings.probeRadius, true},
                              {"-gridSpacing", &request.settings.gridSpacing, false},
                              {"-cropDistance", &request.cropDistance, false}};
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (word == "-force" || word == "-exact") {
            bool& flag = word == "-force" ? request.force : request.settings.exact;
            flag = true;
            continue;
        }
        const auto option = std::find_if(std::begin(options), std::end(options),
                                         [word](const Option& known) { return known.name == word; });
        if (option == std::end(options)) {
            // A leading minus before a digit is a negative residue number.
            if (word.size() > 1 && word[0] == '-' && !std::isdigit(static_cast<unsigned char>(word[1])))
                return "Unknown option " + bracketed(word) + ".";
            request.files.emplace_back(word);
            continue;
        }
        if (i + 1 == words.size())
            return "Option " + bracketed(word) + " needs a value.";
        const std::string_view text = words[++i];
        double value = 0;
        // from_chars stops at the first character it can't use, so 1.5x parses as 1.5 and is
        // caught by the comparison of end. It also accepts inf and nan, which isfinite turns away.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        const bool inRange = option->zeroAllowed ? value >= 0 : value > 0;
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || !inRange)
            return "Option " + bracketed(word) + " needs a number " +
                   (option->zeroAllowed ? "of at least 0" : "greater than 0") + ", not " + bracketed(text) + ".";
        *option->value = value;
        // Comparing the pointers tells which option this was, so a -cropDistance equal to the
        // default still counts as given. The flag stays set when other options follow.
        request.cropDistanceGiven = request.cropDistanceGiven || option->value == &request.cropDistance;
    }
    // The checks below are for -makeSurface only; with an alignment, -cropDistance needs no
    // residue list on the command line.
    if (!residues)
        return request;
    if (request.files.size() < 2)
        return "-makeSurface needs a structure file and an output file.";
    // A shell splits an unquoted {8,23,25} into the words 8 23 25; a quoted "8 23 25" is one word.
    for (std::size_t i = 2; i < request.files.size(); ++i)
        request.residues += (i > 2 ? "," : "") + request.files[i];
    // The residue words have been joined by now and are dropped. Files of in.pdb, out.txt, 8, 23,
    // 25 become residues 8,23,25 and the first two names.
    request.files.resize(2);
    if (!request.residues.empty()) {
        const PocketResidueList list = parsePocketResidues(request.residues);
        if (list.malformed)
            return "The residue list " + bracketed(request.residues) + " has a malformed residue " +
                   bracketed(list.malformed->token) + ", entry " + std::to_string(list.malformed->position) + ".";
        if (list.residues.empty())
            return "The residue list " + bracketed(request.residues) + " names no residue.";
    } else if (request.cropDistanceGiven) {
        return "-cropDistance needs a residue list to cut to.";
    }
    return request;
}

// Collects the coordinates of all atoms of the listed residues, in list order. Missing residues
// are gathered first, so one message names them all, and a single missing one means no site is
// returned.
std::variant<PocketSite, std::string> pocketSiteAtoms(const AtomList& structure, const std::string& residues)
{
    AtomList all(structure);
    // The flags are set on a local object, since the structure is const and shared between
    // pockets.
    std::fill(all.selected.begin(), all.selected.end(), 1);
    const caList residueList(all);
    const std::vector<PocketResidue> listed = parsePocketResidues(residues).residues;
    std::vector<std::array<double, 3>> atoms;
    std::string missing;
    for (const PocketResidue& residue : listed) {
        const int found = findPocketResidue(residueList, residue).index;
        if (found < 0) {
            missing += (missing.empty() ? "" : ", ") + residue.text();
            continue;
        }
        for (const PdbAtom& atom : residueList.residues[static_cast<std::size_t>(found)].atoms)
            atoms.push_back(atom.coord);
    }
    if (!missing.empty())
        return "Residues not found in " + bracketed(structure.fileName) + ": " + missing + ".";
    return PocketSite{std::move(atoms), chainAmbiguityWarnings(residueList, listed, structure.fileName)};
}

int runMakeSurface(std::span<const std::string_view> words)
{
    // These strings own the text that the views in replaced point to, so they must outlive the
    // parse and stay unchanged once the views are made.
    std::vector<std::string> aroundReplaced(words.begin(), words.end());
    // Runs before the parse, which would refuse an option it does not know. A value here is the
    // exit status to end with.
    if (const std::optional<int> failed = replaceAroundOption(aroundReplaced))
        return *failed;
    const std::vector<std::string_view> replaced(aroundReplaced.begin(), aroundReplaced.end());
    auto parsed = parseSurfaceWords(replaced, true);
    if (const std::string* error = std::get_if<std::string>(&parsed))
        return usageError(*error);
    const SurfaceRequest& request = std::get<SurfaceRequest>(parsed);
    SurfaceSources sources;
    return makeSurfaceFile(request.files[0], request.files[1], request.residues, request, sources);
}

int runMakeSurfaces(std::span<const std::string_view> words)
{
    auto parsed = parseSurfaceWords(words, false);
    if (const std::string* error = std::get_if<std::string>(&parsed))
        return usageError(*error);
    const SurfaceRequest& request = std::get<SurfaceRequest>(parsed);
    if (request.files.size() != 1)
        return usageError("-makeSurfaces needs one alignment file.");
    const std::string& path = request.files[0];
    // The unique_ptr closes the file on the early returns as well.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "r"), std::fclose);
    std::error_code ignored;
    // On Linux fopen can open a directory for reading, so directories are refused separately. The
    // error_code keeps the filesystem calls from throwing.
    if (!file || std::filesystem::is_directory(path, ignored))
        return fail("Could not read alignment file " + bracketed(path) + ".");
    const AlignmentFileContents contents = readAlignmentFile(file.get());
    file.reset();
    if (contents.error) {
        std::fputs(contents.error->message.c_str(), stdout);
        std::fflush(stdout);
        return 1;
    }
    std::vector<std::string> made, kept;
    // Shared by all entries below, so those that name the same structure path reuse its reading
    // and surfaces.
    SurfaceSources sources;
    // Has to be complete before the first makeSurfaceFile call, because a structure's pockets are
    // announced only when it is first read. Entries whose file exists are left out by the same
    // test as in the loop below.
    for (const AlignmentEntry& entry : contents.entries)
        if (request.force || !std::filesystem::exists(*entry.qelmPath, ignored))
            sources.pockets[entry.pdbPath].push_back(*entry.residueList);
    for (const AlignmentEntry& entry : contents.entries) {
        // The parser reports an entry that lacks these lines.
        const std::string& out = *entry.qelmPath;
        // Tested again at each entry's turn: when two entries name the same output, the second
        // finds the file just made and counts as kept. With -force it is made twice.
        if (!request.force && std::filesystem::exists(out, ignored)) {
            kept.push_back(out);
            continue;
        }
        std::printf("Making [%s] from [%s], residues %s.\n", out.c_str(), entry.pdbPath.c_str(),
                    entry.residueList->c_str());
        // The first failure ends the run without the summary. Files finished earlier stay, so a
        // repeated run without -force skips them.
        if (makeSurfaceFile(entry.pdbPath, out, *entry.residueList, request, sources) != 0)
            return 1;
        made.push_back(out);
    }
    const auto list = [](const std::vector<std::string>& paths) {
        std::string text;
        for (const std::string& p : paths)
            text += " [" + p + "]";
        return text.empty() ? std::string(" none") : text;
    };
    std::printf("Made:%s\nKept (already there):%s\n", list(made).c_str(), list(kept).c_str());
    std::fflush(stdout);
    return 0;
}
