/*
 * Converts a camera to a three-line text and back: a title, three translation numbers and sixteen
 * rotation numbers. Reading goes through ViewFileReader, which consumes the text line by line in
 * that fixed order and throws InputError with the line number at the first mismatch, so a caller
 * gets a complete camera or none.
 */
#include "scene_view/view_file.hpp"

#include "common/input_error.hpp"
#include "common/text_words.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

constexpr std::string_view firstLine = "pocketview view";
// A CR before the line feed is a blank too.
constexpr std::string_view blanks = " \t\r";

void appendNumbers(std::string& text, std::string_view keyword, const float* values, int count)
{
    text += keyword;
    for (int i = 0; i < count; ++i) {
        char number[32];
        // Nine significant digits are enough to bring back the same float: 0.1f is written as
        // 0.100000001.
        std::snprintf(number, sizeof number, " %.9g", static_cast<double>(values[i]));
        text += number;
    }
    text += '\n';
}

// The word as the message can show it: a control character (a NUL would end the
// message early) becomes '?'.
std::string shown(std::string_view word)
{
    std::string text(word);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return text;
}

// Holds a view of the text and a reference to the path, so both have to outlive the reader.
class ViewFileReader {
public:
    ViewFileReader(std::string_view text, const std::string& path) : text_(text), path_(path) {}

    std::vector<std::string_view> nextLine()
    {
        ++line_;
        if (text_.empty())
            fail("the file ends early");
        const std::size_t end = std::min(text_.find('\n'), text_.size());
        const std::string_view line = text_.substr(0, end);
        text_.remove_prefix(std::min(end + 1, text_.size()));
        return textWords(line, blanks);
    }

    void readNumbers(std::string_view keyword, float* values, int count)
    {
        const std::vector<std::string_view> found = nextLine();
        if (found.empty() || found[0] != keyword)
            fail("expected \"" + std::string(keyword) + "\"");
        // The keyword is among the words found, so "translation" with its 3 numbers needs 4 words.
        if (static_cast<int>(found.size()) != count + 1)
            fail("\"" + std::string(keyword) + "\" takes " + std::to_string(count) + " numbers");
        for (int i = 0; i < count; ++i) {
            const std::string_view word = found[static_cast<std::size_t>(i) + 1];
            const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), values[i]);
            if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(values[i]))
                fail("[" + shown(word) + "] is not a number");
        }
    }

    void expectEnd()
    {
        // After the three lines read before it, this makes the number 4, which the message gives
        // even when the extra words stand further down. Trailing blank lines pass.
        ++line_;
        if (!textWords(text_, " \t\r\n").empty())
            fail("more than three lines");
    }

    [[noreturn]] void fail(const std::string& what) const
    {
        throw InputError("ERROR: Malformed view file [" + path_ + "], line " + std::to_string(line_) + ": " + what +
                         "! Exiting!\n");
    }

private:
    std::string_view text_;
    const std::string& path_;
    int line_ = 0;
};

} // namespace

std::string formatViewFile(const Camera& camera)
{
    std::string text(firstLine);
    text += '\n';
    appendNumbers(text, "translation", camera.translation.data(), 3);
    appendNumbers(text, "rotation", camera.rotation.data(), 16);
    return text;
}

Camera parseViewFile(std::string_view text, const std::string& path)
{
    ViewFileReader reader(text, path);
    // Compared word by word, so additional blanks or a CR in the title line do no harm.
    if (reader.nextLine() != std::vector<std::string_view>{"pocketview", "view"})
        reader.fail("expected \"" + std::string(firstLine) + "\"");
    Camera camera;
    reader.readNumbers("translation", camera.translation.data(), 3);
    reader.readNumbers("rotation", camera.rotation.data(), 16);
    reader.expectEnd();
    return camera;
}

Camera readViewFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw InputError("ERROR: Unable to open view file [" + path + "]! Exiting!\n");
    std::ostringstream text;
    text << file.rdbuf();
    // The temporary string lives until parseViewFile returns, which keeps the reader's views into
    // it valid; the camera holds only copied numbers.
    return parseViewFile(text.str(), path);
}
