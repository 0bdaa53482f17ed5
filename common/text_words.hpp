#pragma once
// The words of one line of a small text file, split at blanks.

#include <algorithm>
#include <string_view>
#include <vector>

// The runs of characters between any of `blanks`, in order; none for a blank line.
inline std::vector<std::string_view> textWords(std::string_view line, std::string_view blanks = " \t")
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(blanks, at)) != std::string_view::npos) {
        const std::size_t end = std::min(line.find_first_of(blanks, at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}
