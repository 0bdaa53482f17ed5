/*
 * Separates the fit options from the other words of a command line. parseFitWords walks the words
 * once, consuming each option with its value, and returns a message at the first error;
 * fitOptionsOnly builds on it and also rejects leftover words.
 */
#include "alignment/fit_options.hpp"

namespace {

std::string bracketed(std::string_view text) { return "[" + std::string(text) + "]"; }

}  // namespace

bool isFitOption(std::string_view word) { return word == "-pairBy" || word == "-fitAtoms"; }

std::variant<FitWords, std::string> parseFitWords(std::span<const std::string_view> words)
{
    FitWords parsed;
    // The atoms field starts with a valid default, so a repeat needs a flag of its own; pairing is
    // empty until given.
    bool atomsGiven = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (!isFitOption(word)) {
            parsed.others.push_back(word);
            continue;
        }
        if (i + 1 == words.size())
            return "Option " + bracketed(word) + " needs a value.";
        // The next word is taken as the value whatever it looks like: "-pairBy -fitAtoms" is
        // reported as a wrong value for -pairBy.
        const std::string_view value = words[++i];
        if (word == "-pairBy") {
            if (parsed.options.pairing)
                return "Option [-pairBy] is given twice.";
            parsed.options.pairing = parsePairing(value);
            if (!parsed.options.pairing)
                return "Option [-pairBy] takes number or sequence, not " + bracketed(value) + ".";
            continue;
        }
        const std::optional<FitAtoms> atoms = parseFitAtoms(value);
        if (atomsGiven)
            return "Option [-fitAtoms] is given twice.";
        if (!atoms)
            return "Option [-fitAtoms] takes first, CA, backbone or heavy, not " + bracketed(value) + ".";
        parsed.options.atoms = *atoms;
        atomsGiven = true;
    }
    return parsed;
}

std::variant<FitOptions, std::string> fitOptionsOnly(std::span<const std::string_view> words)
{
    // An option error anywhere in the words is reported ahead of an unexpected word, and only the
    // first unexpected word is named.
    auto parsed = parseFitWords(words);
    if (std::string* message = std::get_if<std::string>(&parsed))
        return std::move(*message);
    const FitWords& fit = std::get<FitWords>(parsed);
    if (!fit.others.empty())
        return "Unexpected word " + bracketed(fit.others.front()) + ": only -pairBy and -fitAtoms may follow.";
    return fit.options;
}
