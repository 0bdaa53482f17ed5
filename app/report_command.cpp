/*
 * Prints one row of fit results for each entry of the alignment files given. runReport sorts the
 * words into fit options, -csv and file names, then loads one alignment at a time; row collects an
 * entry's values as text and print joins them with tabs or as CSV. Each file's rows are printed
 * before the next file is opened, so an error in a later file does not cost the earlier results.
 */
#include "app/report_command.hpp"

#include "alignment/fit_options.hpp"
#include "alignment/pocket_alignment.hpp"
#include "app/command_errors.hpp"
#include "app/usage.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The twelve names stand in the order in which row lists its fields; a column added or moved in
// one must be changed in the other.
const std::vector<std::string> kColumns = {"alignment", "entry",      "structure", "surface",
                                           "pairing",   "atoms",      "pairs",     "atom_pairs",
                                           "rmsd",      "largest_deviation", "largest_residue", "warnings"};

std::string fixed(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%lf", value);  // as the labels print the RMSD
    return text;
}

// A warning in short form: without the file names (the row names its files) and without
// what follows its first semicolon.
std::string shortWarning(std::string_view line)
{
    // The first match wins, so " of " must come last: it also ends the longer " of the pocket of
    // ", and would leave " of the pocket" behind if tried first.
    constexpr std::string_view kBefore[] = {" of the pocket of ", " in the pocket of ", " of "};
    std::string text;
    // Each turn drops one bracketed part and the joining words before it. "No residue 25 in the
    // pocket of [a.pdb]; skipped" leaves "No residue 25" and then "; skipped", which the last line
    // cuts off. A bracket that is never closed ends the loop and stays in the text.
    for (std::size_t open; (open = line.find('[')) != line.npos && line.find(']', open) != line.npos;) {
        std::string_view kept = line.substr(0, open);
        for (std::string_view before : kBefore)
            if (kept.ends_with(before)) {
                kept.remove_suffix(before.size());
                break;
            }
        text += kept;
        line.remove_prefix(line.find(']', open) + 1);
    }
    text += line;
    return text.substr(0, text.find("; "));
}

// The WARNING lines of the entry's fit report in short form, joined by " | ".
std::string warnings(const std::string& report)
{
    constexpr std::string_view kPrefix = "WARNING: ";
    std::string text;
    for (std::size_t start = 0; start < report.size();) {
        // A last line without a newline ends at the end of the report, because find then gives
        // npos and min picks the size.
        const std::size_t end = std::min(report.find('\n', start), report.size());
        const std::string_view line = std::string_view(report).substr(start, end - start);
        if (line.starts_with(kPrefix))
            text += (text.empty() ? "" : " | ") + shortWarning(line.substr(kPrefix.size()));
        start = end + 1;
    }
    return text;
}

std::string residueText(const aminoAcid& residue)
{
    // Needs a residue with at least one atom, since the first atom supplies the label. Chain A,
    // number 25 and insertion code B give "A:25B LYS"; without chain and code it is "25 LYS".
    const PdbAtom& atom = residue.atoms.front();
    return (atom.chainId.empty() ? "" : atom.chainId.str() + ":") + std::to_string(atom.resNum) +
           (atom.insertionCode == ' ' ? "" : std::string(1, atom.insertionCode)) + " " + atom.resName.str();
}

std::vector<std::string> row(const std::string& path, const PocketAlignment& alignment, int e)
{
    const PocketFit& fit = alignment.fits[static_cast<std::size_t>(e)];
    std::string largest = "", where = "";
    // Both stay empty, leaving blank columns, when the fit has no distances.
    if (!fit.distances.empty()) {
        const auto far = std::max_element(fit.distances.begin(), fit.distances.end());
        // The position of the largest distance is the number of an atom pair; pairOfPoint turns it
        // into the residue pair, whose entryIndex picks the residue in the entry's own list. The
        // detour is needed because one residue pair can supply several atom pairs. On a tie the
        // first one counts.
        const ResiduePair& pair = fit.pairs[fit.pairOfPoint[static_cast<std::size_t>(far - fit.distances.begin())]];
        largest = fixed(*far);
        where = residueText(alignment.residueLists.get(e)->residues[static_cast<std::size_t>(pair.entryIndex)]);
    }
    // Indexed by the enum's value, so the names must keep the order of its enumerators.
    const std::string pairing(kPairingNames[static_cast<std::size_t>(alignment.pairing)]);
    return {path,
            std::to_string(e + 1),
            alignment.structures.get(e)->fileName,
            alignment.surfacePaths[static_cast<std::size_t>(e)],
            pairing,
            std::string(fitAtomsName(alignment.fitAtoms)),
            std::to_string(fit.pairs.size()),
            std::to_string(fit.points.ref.size()),
            fixed(*alignment.rmsds.get(e)),
            largest,
            where,
            warnings(*alignment.fitReports.get(e))};
}

std::string csvField(const std::string& text)
{
    // A field with a comma, quote or newline is wrapped in quotes and its own quotes are doubled:
    // A "b" becomes "A ""b""". Others are written unchanged.
    if (text.find_first_of(",\"\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

void print(const std::vector<std::string>& fields, bool csv)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i == 0 ? "" : csv ? "," : "\t") + (csv ? csvField(fields[i]) : fields[i]);
    std::printf("%s\n", line.c_str());
}

}  // namespace

int runReport(std::span<const std::string_view> words)
{
    const auto parsed = parseFitWords(words);
    if (const std::string* message = std::get_if<std::string>(&parsed))
        return refuseCommandLine(*message);
    const auto& [options, others] = std::get<FitWords>(parsed);
    std::vector<std::string> files;
    bool csv = false;
    for (const std::string_view word : others) {
        // -csv may stand anywhere among the files. Any other word with a leading dash is refused,
        // so a file name cannot begin with one.
        if (word == "-csv")
            csv = true;
        else if (word.starts_with('-'))
            return refuseCommandLine("Unknown option [" + std::string(word) + "].");
        else
            files.emplace_back(word);
    }
    if (files.empty())
        return refuseCommandLine("-report needs at least one alignment file.");
    // The header is printed once, before the rows of all files; tab-separated output has none.
    if (csv)
        print(kColumns, true);
    for (const std::string& path : files) {
        const PocketAlignment alignment(path, options, PocketAlignment::Use::report);
        for (int e = 0; e < alignment.numEntries; ++e)
            print(row(path, alignment, e), csv);
    }
    std::fflush(stdout);
    return 0;
}
