#pragma once
// Short texts held inside the atom: an atom or residue name (at most 14 characters), a
// chain name (at most 4, as the PDB's author chain names) and an element symbol (2).
// A longer text keeps its first characters.
//
// A structure of a million atoms holds these for every atom; kept inline, they make an
// atom a fixed-size value that a list copies as one block, with no allocation per name.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

template <std::size_t MaxChars>
class ShortText {
public:
    static constexpr std::size_t kMaxChars = MaxChars;

    ShortText() = default;
    ShortText(std::string_view text) { assign(text); }
    ShortText(const char* text) : ShortText(std::string_view(text)) {}
    ShortText(const std::string& text) : ShortText(std::string_view(text)) {}

    void assign(std::string_view text)
    {
        size_ = static_cast<unsigned char>(std::min(text.size(), kMaxChars));
        std::copy_n(text.data(), size_, text_);
        std::fill(text_ + size_, text_ + kMaxChars + 1, '\0');
    }

    operator std::string_view() const { return {text_, size_}; }
    std::string_view view() const { return {text_, size_}; }
    std::string str() const { return std::string(view()); }
    const char* c_str() const { return text_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    char front() const { return text_[0]; }

    // Two names compare as texts. Without this exact match, comparing two of them
    // could convert either side and is ambiguous in C++20; as a template it does not
    // compete with the text overload for string literals.
    template <class Other, std::enable_if_t<std::is_same_v<Other, ShortText>, int> = 0>
    friend bool operator==(const ShortText& a, const Other& b)
    {
        return a.view() == b.view();
    }
    friend bool operator==(const ShortText& a, std::string_view b) { return a.view() == b; }
    template <class Stream>
    friend Stream& operator<<(Stream& out, const ShortText& name)
    {
        return out << name.view();
    }

private:
    char text_[kMaxChars + 1] = {};  // NUL-terminated for printf's %s
    unsigned char size_ = 0;
};

using AtomName = ShortText<14>;
using ChainName = ShortText<4>;
using ElementSymbol = ShortText<2>;
