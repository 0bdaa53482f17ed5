// View files: a camera written and read back is the same to the bit; anything else is
// refused with one ERROR line naming the file and the line.

#include "scene_view/view_file.hpp"

#include "common/input_error.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(ViewFile, ACameraComesBackUnchanged)
{
    Camera camera;
    camera.translation = {0.1f, -123.456789f, 1e-7f};
    // A turn about a slanted axis: no entry is a short decimal.
    const float c = std::cos(0.7f), s = std::sin(0.7f);
    camera.rotation = {c, s * 0.6f, -s * 0.8f, 0, -s * 0.6f, c, 0.3f, 0, s * 0.8f, -0.3f, c, 0, 0, 0, 0, 1};
    const std::string text = formatViewFile(camera);
    EXPECT_EQ(text.substr(0, 16), "pocketview view\n");
    const Camera back = parseViewFile(text, "v.view");
    EXPECT_EQ(back.translation, camera.translation);
    EXPECT_EQ(back.rotation, camera.rotation);

    // CR LF line ends, extra blanks and a missing last line feed are read alike.
    const Camera opening = parseViewFile("pocketview view\r\ntranslation  0 0\t0\r\n"
                                         "rotation 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1",
                                         "v.view");
    EXPECT_EQ(opening.translation, Camera{}.translation);
    EXPECT_EQ(opening.rotation, Camera{}.rotation);
}

TEST(ViewFile, AnythingElseIsRefusedWithItsLine)
{
    const std::string rotation = "rotation 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n";
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"", "line 1: the file ends early"},
        {"pocketview picture\n", "line 1: expected \"pocketview view\""},
        {"pocketview view\n", "line 2: the file ends early"},
        {"pocketview view\nrotation 1 2 3\n", "line 2: expected \"translation\""},
        {"pocketview view\ntranslation 1 2\n" + rotation, "line 2: \"translation\" takes 3 numbers"},
        {"pocketview view\ntranslation 1 2 x\n" + rotation, "line 2: [x] is not a number"},
        {"pocketview view\ntranslation 1 2 3z\n" + rotation, "line 2: [3z] is not a number"},
        {"pocketview view\ntranslation 1 2 3\nrotation 1 0 0\n", "line 3: \"rotation\" takes 16 numbers"},
        {"pocketview view\ntranslation 1 2 nan\n" + rotation, "line 2: [nan] is not a number"},
        {"pocketview view\ntranslation 1 2 " + std::string("3\0\x7f", 3) + "\n" + rotation, "line 2: [3??] is not a number"},
        {"pocketview view\ntranslation 1 2 3\n" + rotation + "rotation\n", "line 4: more than three lines"},
    };
    for (const Case& c : cases) {
        try {
            parseViewFile(c.text, "v.view");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const InputError& error) {
            EXPECT_EQ(error.what(), "ERROR: Malformed view file [v.view], " + c.message + "! Exiting!\n") << c.text;
        }
    }
    EXPECT_THROW(readViewFile("no/such/file.view"), InputError);
}

} // namespace
