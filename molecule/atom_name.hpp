#pragma once
// The text of an atom's name or residue name, held inside the atom: at most 14
// characters. A longer text keeps its first 14.
//
// A structure of a million atoms holds two of these per atom; kept inline, they make an
// atom a fixed-size value that a list copies as one block, with no allocation per name.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

class AtomName {
public:
    static constexpr std::size_t kMaxChars = 14;

    AtomName() = default;
    AtomName(std::string_view text) { assign(text); }
    AtomName(const char* text) : AtomName(std::string_view(text)) {}
    AtomName(const std::string& text) : AtomName(std::string_view(text)) {}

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

    friend bool operator==(const AtomName& a, std::string_view b) { return a.view() == b; }
    template <class Stream>
    friend Stream& operator<<(Stream& out, const AtomName& name)
    {
        return out << name.view();
    }

private:
    char text_[kMaxChars + 1] = {};  // NUL-terminated for printf's %s
    unsigned char size_ = 0;
};
