/*
 * Finds the first -look, checks the name after it and removes both words from the caller's list.
 */
#include "app/look_option.hpp"

#include <algorithm>

std::variant<std::optional<StructureLook>, std::string> takeLookOption(std::vector<std::string_view>& words)
{
    const auto at = std::ranges::find(words, "-look");
    if (at == words.end())
        return std::optional<StructureLook>();
    // A trailing -look has no next word, so at[1] is not read then.
    const std::optional<StructureLook> look = at + 1 != words.end() ? structureLookNamed(at[1]) : std::nullopt;
    if (!look)
        return std::string("-look takes spheres, sticks, ball-and-stick or cartoon.");
    words.erase(at, at + 2);
    return look;
}
