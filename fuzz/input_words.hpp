#pragma once
// A fuzz input read as command-line words, one per line (an empty line is an empty word).

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

inline std::vector<std::string_view> inputWords(const std::string& text)
{
    std::vector<std::string_view> words;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        words.emplace_back(text.data() + start, end - start);
        start = end + 1;
    }
    return words;
}
