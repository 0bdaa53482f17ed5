// Command lines that select no mode end at once with status 0, print nothing and
// open no window (the program runs without a display here, so a window would fail).

#include "app/usage.hpp"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

// POSIX leaves it to the program to declare this variable; run copies the child's environment from
// it.
extern char** environ;

namespace {

// A status of -1 means the program could not be started, which no exit code (0 to 255) or signal
// result (128 and up) can be mistaken for. The output holds standard output and standard error
// together.
struct Outcome {
    int status = -1;
    std::string output;
};

// Starts the real program with the given arguments, collects what it prints through a pipe until
// the pipe closes, and only then waits for its status.
Outcome run(const std::vector<std::string>& arguments)
{
    const std::string program = PV_BINARY_DIR "/app/pocketview";
    // The array holds pointers into program and arguments, which both outlive the spawn. The
    // program path comes first, as argv[0], and a null pointer must end the list.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    std::vector<std::string> env;
    // Finding "DISPLAY=" at position 0 means the entry starts with it; that one is left out, so
    // the child has no X display even when the tests run on a desktop.
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string(*e).rfind("DISPLAY=", 0) != 0)
            env.emplace_back(*e);
    // Filled in a second loop because env may move its strings while it grows, which would leave
    // earlier pointers dangling.
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both output streams go into the same pipe, so an error message counts as output whichever
    // stream it uses.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end: as long as it stays open, read would wait for more
    // data and never report the end.
    close(pipeFds[1]);
    Outcome outcome;
    if (spawned != 0) {
        close(pipeFds[0]);
        return outcome;
    }
    char buffer[4096];
    // Reads to the end before waiting for the child. In the other order a child that fills the
    // pipe would block on writing while the parent blocks on waiting.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        outcome.output.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A signal is reported as 128 plus its number, as shells do, so an abort (signal 6) gives 134
    // and fails a comparison with 0 or 1.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

} // namespace

TEST(CommandLine, NoModeExitsSilentlyWithStatusZero)
{
    // A mode needs its exact spelling and its exact number of arguments: another case, a missing
    // dash, a trailing blank or one argument too many selects none.
    const std::vector<std::vector<std::string>> commandLines = {
        {"-renderAlignment"},
        {"-addVolumeProbes"},
        {"hiv.aln"},
        {"-renderalignment", "hiv.aln"},
        {"-RenderAlignment", "hiv.aln"},
        {"-addvolumeprobes", "pocket.QELM"},
        {"renderAlignment", "hiv.aln"},
        {"-renderAlignment ", "hiv.aln"},
        {"", ""},
        {"-renderAlignment", "hiv.aln", "extra"},
        {"-addVolumeProbes", "pocket.QELM", "extra"},
        {"a", "b", "c", "d"},
        {"--HELP"},
        {"-help"},
        {"help"},
        {"--help", "extra"},
        {"-h", "hiv.aln"},
    };
    for (const auto& commandLine : commandLines) {
        // Brackets around each argument make empty ones and trailing blanks visible in a failure
        // message.
        std::string shown;
        for (const std::string& a : commandLine)
            shown += " [" + a + "]";
        const Outcome outcome = run(commandLine);
        EXPECT_EQ(outcome.status, 0) << shown;
        EXPECT_EQ(outcome.output, "") << shown;
    }
}

// The alignment is read before any window call: a missing file ends the program
// with the reader's message and status 1 even without a display.
TEST(CommandLine, AlignmentIsReadBeforeTheWindowOpens)
{
    // run has removed DISPLAY, so getting this message rather than a window failure shows that the
    // file is read first.
    const Outcome outcome = run({"-renderAlignment", "no_such_file.aln"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.output, "ERROR: Alignment File [no_such_file.aln] does not exist! Exitting!\n");
}

TEST(CommandLine, HelpPrintsTheUsageTextWithStatusZero)
{
    for (const std::string option : {"--help", "-h"}) {
        const Outcome outcome = run({option});
        EXPECT_EQ(outcome.status, 0) << option;
        // Compared with the text from usageText itself, so rewording the usage does not break this
        // test.
        EXPECT_EQ(outcome.output, usageText()) << option;
    }
}

// A malformed -picture command line says what is wrong, shows the usage and ends
// with status 1; the alignment is read before any drawing.
TEST(CommandLine, MalformedPictureCommandLinesEndWithTheUsage)
{
    const std::string arguments =
        "ERROR: -picture takes an alignment file, a PNG file name and, optionally, a width and a height.\n";
    const std::string size = "ERROR: The picture's width and height must be whole numbers from 1 to 8192.\n";
    struct Case {
        std::vector<std::string> commandLine;
        std::string printed;
    };
    // A wrong number of arguments, including a width without a height, gives the first message. A
    // bad size gives the second: 0 and 8193 lie just outside the range, and "600px" must not be
    // read as 600. The last case is well formed and fails only on reading, so no usage follows.
    const Case cases[] = {
        {{"-picture"}, arguments + std::string(usageText())},
        {{"-picture", "hiv.aln"}, arguments + std::string(usageText())},
        {{"-picture", "hiv.aln", "out.png", "600"}, arguments + std::string(usageText())},
        {{"-picture", "hiv.aln", "out.png", "600", "400", "1"}, arguments + std::string(usageText())},
        {{"-picture", "hiv.aln", "out.png", "0", "400"}, size + std::string(usageText())},
        {{"-picture", "hiv.aln", "out.png", "600", "8193"}, size + std::string(usageText())},
        {{"-picture", "hiv.aln", "out.png", "600px", "400"}, size + std::string(usageText())},
        {{"-picture", "hiv.aln", "out.png", "-600", "400"}, size + std::string(usageText())},
        {{"-picture", "hiv.aln", "out.png", "", "400"}, size + std::string(usageText())},
        {{"-picture", "no_such_file.aln", "out.png"},
         "ERROR: Alignment File [no_such_file.aln] does not exist! Exitting!\n"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.commandLine)
            shown += " [" + a + "]";
        const Outcome outcome = run(c.commandLine);
        EXPECT_EQ(outcome.status, 1) << shown;
        EXPECT_EQ(outcome.output, c.printed) << shown;
    }
}

// A malformed -export command line says what is wrong and shows the usage; an
// alignment that cannot be read ends it with the viewer's message. Status 1 both ways.
TEST(CommandLine, ExportCommandLinesThatCannotWorkEndWithStatusOne)
{
    const std::string arguments =
        "ERROR: -export takes an alignment file and a base name for the files it writes.\n" + std::string(usageText());
    struct Case {
        std::vector<std::string> commandLine;
        std::string printed;
    };
    const Case cases[] = {
        {{"-export"}, arguments},
        {{"-export", "hiv.aln"}, arguments},
        {{"-export", "hiv.aln", "out", "more"}, arguments},
        {{"-export", "no_such_file.aln", "out"}, "ERROR: Alignment File [no_such_file.aln] does not exist! Exitting!\n"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = run(c.commandLine);
        // The number of arguments is enough to name the failing case, as the four cases have 1, 2,
        // 4 and 3.
        EXPECT_EQ(outcome.status, 1) << c.commandLine.size();
        EXPECT_EQ(outcome.output, c.printed) << c.commandLine.size();
    }
}
