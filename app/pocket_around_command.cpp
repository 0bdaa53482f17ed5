/*
 * Finds the residues near a ligand and hands them on as a residue list, either printed by
 * runPocketAround or put into a -makeSurface command line by replaceAroundOption. Both check their
 * words first, then call ligandPockets, which reads the structure, picks the ligand copies asked
 * for and collects the residues around each. Failures travel as the string side of a variant until
 * one of the two entry points prints them. Malformed words go to refuseCommandLine, while problems
 * found in the structure go to printedError or commandError.
 */
#include "app/pocket_around_command.hpp"

#include "app/command_errors.hpp"
#include "app/make_surface_command.hpp"
#include "app/usage.hpp"
#include "molecule/structure_file.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

std::string bracketed(std::string_view text) { return "[" + std::string(text) + "]"; }

// Six significant digits without trailing zeros, so a reach of 5 reads "5" and 4.5 reads "4.5".
std::string formatted(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// What the file has instead of the ligand asked for: the copies of that name when a
// copy of it was named, else every HETATM residue name with its number of copies.
std::string ligandsInstead(const std::vector<LigandCopy>& copies, const LigandChoice& wanted)
{
    std::string text;
    // When A:NAG:390 is asked for and the file has only B:NAG:391, this gives "its NAG copies:
    // B:NAG:391". If no copy has the name, the text stays empty and the general list below is
    // built instead.
    if (wanted.copy)
        for (const LigandCopy& copy : copies)
            if (copy.name() == wanted.name)
                text += (text.empty() ? "its " + wanted.name + " copies: " : ", ") + copy.text();
    if (!text.empty())
        return text;
    // A vector searched in sequence, not a map, keeps the names in the order of their first copy:
    // NAG, HEM, NAG gives "its HETATM residues: NAG (2), HEM (1)".
    std::vector<std::pair<std::string, int>> names;
    for (const LigandCopy& copy : copies) {
        auto it = std::find_if(names.begin(), names.end(), [&](const auto& n) { return n.first == copy.name(); });
        if (it == names.end())
            names.emplace_back(copy.name(), 1);
        else
            ++it->second;
    }
    for (const auto& [name, count] : names)
        text += (text.empty() ? "its HETATM residues: " : ", ") + name + " (" + std::to_string(count) + ")";
    return text.empty() ? "it has no HETATM records" : text;
}

std::variant<LigandChoice, std::string> ligandArgument(std::string_view word)
{
    std::optional<LigandChoice> ligand = parseLigandChoice(word);
    if (!ligand)
        return "The ligand " + bracketed(word) + " is neither a residue name (NAG) nor one copy of it (A:NAG:390).";
    return std::move(*ligand);
}

}  // namespace

std::variant<std::vector<LigandPocket>, std::string> ligandPockets(const std::string& structurePath,
                                                                   const LigandChoice& ligand, double reach)
{
    // Standard output holds the lists alone.
    StructureReading reading = readStructureFile(structurePath, EmptyFileNotice::silent, stderr);
    // Only a missing file gets its message here; another reading error brings its own complete
    // message.
    if (reading.error && reading.error->notFound)
        return "ERROR: Could not read structure file " + bracketed(structurePath) + ".\n";
    if (reading.error)
        return reading.error->message;
    // The pocket residues come from the structure's atom list, the ligand copies from its separate
    // HETATM atoms.
    const std::vector<PdbAtom>& atoms = reading.structure->atoms->atoms;
    const std::vector<LigandCopy> copies = ligandCopies(reading.structure->hetAtoms);
    std::vector<LigandPocket> pockets;
    for (const LigandCopy& copy : copies) {
        if (!isChosen(copy, ligand))
            continue;
        pockets.push_back({copy.text(), residuesAround(atoms, copy, reach)});
        // One chosen copy without residues in reach fails the whole request, even when other
        // copies have some. No pocket in a successful result is therefore empty, which lets
        // callers use each list without a check.
        if (pockets.back().residues.empty())
            return "ERROR: No residue of " + bracketed(structurePath) + " has an atom within " + formatted(reach) +
                   " A of ligand " + bracketed(copy.text()) + ".\n";
    }
    // Copies with empty pockets have already returned, so this means that no copy matched the
    // ligand word.
    if (pockets.empty())
        return "ERROR: No ligand " + bracketed(ligand.text()) + " in " + bracketed(structurePath) + "; " +
               ligandsInstead(copies, ligand) + ".\n";
    return pockets;
}

std::variant<double, std::string> reachValue(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", which the isfinite test turns away. The end test
    // refuses a number with something after it, such as "5A".
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0)
        return "Option [-distance] needs a number greater than 0, not " + bracketed(text) + ".";
    return value;
}

// An empty result tells the caller to go on with the words, which are unchanged or have the two
// options replaced. A number is an exit status whose message is already printed, and the words are
// then left as they were.
std::optional<int> replaceAroundOption(std::vector<std::string>& words)
{
    std::vector<std::string> others;
    std::optional<std::string> ligandWord;
    std::optional<std::string> reachWord;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const bool isAround = words[i] == "-around";
        if (!isAround && words[i] != "-distance") {
            others.push_back(words[i]);
            continue;
        }
        // The word after an option is taken as its value whatever it looks like. When an option is
        // repeated, the last value holds.
        if (i + 1 == words.size())
            return refuseCommandLine("Option " + bracketed(words[i]) + " needs a value.");
        (isAround ? ligandWord : reachWord) = words[++i];
    }
    if (!ligandWord && !reachWord)
        return std::nullopt;
    if (!ligandWord)
        return refuseCommandLine("-distance needs -around.");
    // These views point into others, so others must not change while they are in use. The list is
    // appended to it only after the parsing is done, and the file names used below are copies.
    const std::vector<std::string_view> otherViews(others.begin(), others.end());
    // Parsed with residues false, so that words after the two files stay in files instead of being
    // joined into a residue list. A third entry there thus reveals a list given beside -around.
    // Malformed surface options are refused here too, before the structure is read.
    const auto parsed = parseSurfaceWords(otherViews, false);
    if (const std::string* message = std::get_if<std::string>(&parsed))
        return refuseCommandLine(*message);
    const std::vector<std::string>& files = std::get<SurfaceRequest>(parsed).files;
    if (files.size() > 2)
        return refuseCommandLine("-around and a residue list cannot both be given.");
    if (files.size() < 2)
        return refuseCommandLine("-makeSurface needs a structure file and an output file.");
    const auto ligand = ligandArgument(*ligandWord);
    // The default is wrapped in the variant so that both branches have one type and share the
    // error check below.
    const auto reach = reachWord ? reachValue(*reachWord) : std::variant<double, std::string>(kPocketReach);
    if (const std::string* message = std::get_if<std::string>(&ligand))
        return refuseCommandLine(*message);
    if (const std::string* message = std::get_if<std::string>(&reach))
        return refuseCommandLine(*message);
    const auto found = ligandPockets(files[0], std::get<LigandChoice>(ligand), std::get<double>(reach));
    if (const std::string* message = std::get_if<std::string>(&found))
        return printedError(*message);
    const auto& pockets = std::get<std::vector<LigandPocket>>(found);
    // A bare residue name is accepted as long as it matches a single copy. With two NAG copies the
    // message names both, so that the user can pick one in the CHAIN:NAME:NUMBER form.
    if (pockets.size() > 1) {
        std::string copies;
        for (const LigandPocket& pocket : pockets)
            copies += (copies.empty() ? "" : ", ") + pocket.ligand;
        return commandError(bracketed(*ligandWord) + " names " + std::to_string(pockets.size()) + " ligands in " +
                            bracketed(files[0]) + "; -around takes one of them: " + copies + ".");
    }
    // The list goes last, after both file names, where -makeSurface takes its residues; options
    // may stand in between.
    others.push_back(pocketList(pockets.front().residues));
    words = std::move(others);
    return std::nullopt;
}

int runPocketAround(std::span<const std::string_view> words)
{
    std::vector<std::string_view> files;
    double reach = kPocketReach;
    // -distance may stand before, between or after the two other words; they are told apart by
    // order alone, structure first.
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] != "-distance") {
            files.push_back(words[i]);
            continue;
        }
        if (i + 1 == words.size())
            return refuseCommandLine("Option [-distance] needs a value.");
        const auto value = reachValue(words[++i]);
        if (const std::string* message = std::get_if<std::string>(&value))
            return refuseCommandLine(*message);
        reach = std::get<double>(value);
    }
    if (files.size() != 2)
        return refuseCommandLine("-pocketAround needs a structure file and a ligand.");
    const auto ligand = ligandArgument(files[1]);
    if (const std::string* message = std::get_if<std::string>(&ligand))
        return refuseCommandLine(*message);
    // All pockets are found before the first is printed, so a failing copy leaves no partial
    // output.
    const auto found = ligandPockets(std::string(files[0]), std::get<LigandChoice>(ligand), reach);
    if (const std::string* message = std::get_if<std::string>(&found))
        return printedError(*message);
    // Only the lists go to standard output, for scripts to read.
    for (const LigandPocket& pocket : std::get<std::vector<LigandPocket>>(found)) {
        // The name and count go to standard error ahead of the list, so on a terminal each list
        // follows its heading while a pipe receives the lists alone.
        std::fprintf(stderr, "%s: %zu residues within %s A\n", pocket.ligand.c_str(), pocket.residues.size(),
                     formatted(reach).c_str());
        std::fflush(stderr);
        std::printf("%s\n", pocketList(pocket.residues).c_str());
    }
    std::fflush(stdout);
    return 0;
}
