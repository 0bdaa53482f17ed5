#pragma once
// The -look option of the viewer and of -picture: every structure in one look.

#include "structure_drawing/structure_look.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Takes "-look NAME" out of the words: the look (none when the words have no -look),
// or the message for a -look without a known look after it.
std::variant<std::optional<StructureLook>, std::string> takeLookOption(std::vector<std::string_view>& words);
