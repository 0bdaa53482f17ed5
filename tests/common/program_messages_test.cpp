// Messages reach standard output unchanged, and the last one is kept for the window.

#include "common/program_messages.hpp"

#include <gtest/gtest.h>

TEST(ProgramMessages, PrintedUnchangedAndTheLastOneKept)
{
    // True only while nothing in this process has called say yet, as the last message is shared
    // state.
    EXPECT_EQ(lastMessage(), "");
    EXPECT_FALSE(lastMessageIsError());

    struct Case {
        // The kept text loses its final newline but keeps those inside, as in the two-line error.
        // A message counts as an error when it starts with ERROR:, not when the word comes later.
        std::string printed, kept;
        bool error;
    };
    const std::string longName(3000, 'x');  // longer than any fixed buffer
    const Case cases[] = {
        {"File [x.pdb] found and displayed!\n", "File [x.pdb] found and displayed!", false},
        {"ERROR: The filename does not end with .pdb or .QELM, or the\nERROR: filename has more than one period in it! "
         "No file added.\n",
         "ERROR: The filename does not end with .pdb or .QELM, or the\nERROR: filename has more than one period in it! "
         "No file added.",
         true},
        {"File [" + longName + "] not found! Try again.\n", "File [" + longName + "] not found! Try again.", false},
        {"no newline", "no newline", false},
        {"50% done, ERROR later\n", "50% done, ERROR later", false},
    };
    for (const Case& c : cases) {
        const unsigned long before = messageCount();
        testing::internal::CaptureStdout();
        // The text is passed as an argument and not as the format, so the percent sign in "50%
        // done" is printed as it is.
        say("%s", c.printed.c_str());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        EXPECT_EQ(lastMessage(), c.kept);
        EXPECT_EQ(lastMessageIsError(), c.error);
        EXPECT_EQ(messageCount(), before + 1);
    }

    // A repeated message is a new message all the same.
    const unsigned long before = messageCount();
    testing::internal::CaptureStdout();
    say("Change background to %s\n", "white");
    say("Change background to %s\n", "white");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Change background to white\nChange background to white\n");
    // The count rises by 2 although the text stays the same, so a repeated message can be noticed
    // by the count alone.
    EXPECT_EQ(messageCount(), before + 2);
}
