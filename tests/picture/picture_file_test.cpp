// Pictures written as PNG files and the names they get.

#include "picture/picture_file.hpp"
#include "picture/png_file.hpp"
#include "tests/support/temp_file.hpp"

#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Runs the test inside a fresh folder: picture names are relative to the working directory.
class InScratchDir : public testing::Test {
protected:
    void SetUp() override
    {
        // The old directory is saved before the switch; saving it afterwards would make TearDown
        // return to the scratch folder.
        home_ = std::filesystem::current_path();
        std::filesystem::current_path(scratch_.path());
    }
    // gtest calls this before the fixture's members are destroyed, so the process has already left
    // the folder when scratch_ goes.
    void TearDown() override { std::filesystem::current_path(home_); }

    // The temporary stream closes at the end of the statement, so the one-byte file exists once
    // the call returns.
    static void touch(const std::string& name) { std::ofstream(name) << "x"; }

    ScratchDir scratch_;
    std::filesystem::path home_;
};

using PngFileTest = InScratchDir;
using PictureNameTest = InScratchDir;

} // namespace

// Rows top down, odd width (no row padding may creep in), every pixel different.
TEST_F(PngFileTest, WritesEveryPixelInPlace)
{
    // A row takes 3 * 3 = 9 bytes, not a multiple of 4, so padding to 4 bytes would shift the
    // second row.
    Image image{3, 2, {}};
    // The values run from 1 to 17 * 14 + 1 = 239: they fit a byte without wrapping, and no two are
    // equal.
    for (int i = 0; i < 18; ++i)
        image.rgb.push_back(static_cast<unsigned char>(i * 14 + 1));
    ASSERT_TRUE(writePngFile("out.png", image));

    std::ifstream in("out.png", std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
    int width = 0, height = 0, channels = 0;
    // The last 0 keeps the file's own channel count, so three channels give 3 * 2 * 3 = 18 bytes
    // to compare.
    unsigned char* read = stbi_load("out.png", &width, &height, &channels, 0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(channels, 3);
    EXPECT_EQ(std::vector<unsigned char>(read, read + 18), image.rgb);
    stbi_image_free(read);
}

TEST_F(PngFileTest, ReportsAFileItCannotWrite)
{
    const Image image{1, 1, {0, 0, 0}};
    EXPECT_FALSE(writePngFile("no_such_folder/out.png", image));
    // An image without pixels is refused before a file of that name is left behind.
    EXPECT_FALSE(writePngFile("empty.png", Image{}));
    EXPECT_FALSE(std::filesystem::exists("empty.png"));
}

TEST_F(PictureNameTest, NeverTheNameOfAnExistingFile)
{
    struct Case {
        std::vector<std::string> existing;
        std::string base, expected;
    };
    // An empty base starts numbering at 1; a given base is tried without a number first, then with
    // -1, -2 and so on.
    const Case cases[] = {
        {{}, "", "pocketview-1.png"},
        {{"pocketview-1.png"}, "", "pocketview-2.png"},
        {{"pocketview-2.png"}, "", "pocketview-1.png"},  // the first free number
        {{"pocketview.png"}, "", "pocketview-1.png"},
        {{}, "figure", "figure.png"},
        {{"figure.png"}, "figure", "figure-1.png"},
        {{"figure.png", "figure-1.png"}, "figure", "figure-2.png"},
        {{"pocketview-1.png"}, "figure", "figure.png"},
        {{}, "../up", "../up.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("base [" + c.base + "], existing " + std::to_string(c.existing.size()));
        // A new folder per case keeps one case's files from taking names in the next; the step
        // back to ".." comes before the removal.
        std::filesystem::create_directory("here");
        std::filesystem::current_path("here");
        for (const std::string& name : c.existing)
            touch(name);
        EXPECT_EQ(nextPictureName(c.base), c.expected);
        std::filesystem::current_path("..");
        std::filesystem::remove_all("here");
    }
}
