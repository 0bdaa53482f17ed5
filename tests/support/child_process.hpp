#pragma once
// Runs code or a program in a child process with its standard output and standard
// error captured apart, under a time limit, so that a row of a bad-input table can
// tell an exit from a signal, a hang or a sanitizer report.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

struct ChildOutcome {
    std::string out;
    std::string err;
    int exitStatus = -1;  // -1 unless the child exited
    int signal = 0;       // the signal that ended it, 0 if none
    bool timedOut = false;

    // Neither a signal, nor a hang, nor a sanitizer's report.
    bool endedCleanly() const
    {
        return signal == 0 && !timedOut && err.find("Sanitizer") == std::string::npos &&
               err.find("runtime error:") == std::string::npos;
    }
    std::string describe() const
    {
        return "status " + std::to_string(exitStatus) + ", signal " + std::to_string(signal) +
               (timedOut ? ", timed out" : "") + "\nstdout:\n" + out + "\nstderr:\n" + err.substr(0, 4000);
    }
};

// Starts the child with `start` (which must not return into the test), reads both
// pipes until they close or the time is up, then kills a child still running.
inline ChildOutcome runChildProcess(const std::function<void()>& start, std::chrono::seconds limit)
{
    std::fflush(stdout);
    std::fflush(stderr);
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
            close(fd);
        start();
        _exit(0);
    }
    close(outPipe[1]);
    close(errPipe[1]);

    ChildOutcome outcome;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::vector<pollfd> open = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    while (!open.empty()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            outcome.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        if (poll(open.data(), open.size(), static_cast<int>(left.count())) <= 0)
            continue;
        for (auto it = open.begin(); it != open.end();) {
            if (it->revents == 0) {
                ++it;
                continue;
            }
            char buffer[65536];
            const ssize_t got = read(it->fd, buffer, sizeof buffer);
            if (got > 0) {
                (it->fd == outPipe[0] ? outcome.out : outcome.err).append(buffer, static_cast<std::size_t>(got));
                ++it;
            } else {
                close(it->fd);
                it = open.erase(it);
            }
        }
    }
    for (const pollfd& p : open)
        close(p.fd);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        outcome.exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status) && !outcome.timedOut)
        outcome.signal = WTERMSIG(status);
    return outcome;
}

// Runs body in a child; the child exits with status 0 when body returns.
inline ChildOutcome runInChild(const std::function<void()>& body, std::chrono::seconds limit = std::chrono::seconds(60))
{
    return runChildProcess(
        [&] {
            body();
            std::fflush(stdout);
            std::fflush(stderr);
        },
        limit);
}

// Runs a program with arguments and the environment of the test, less DISPLAY: a run
// that should end before any window but opens one fails at once instead of hanging.
inline ChildOutcome runProgram(const std::string& program, const std::vector<std::string>& arguments,
                               std::chrono::seconds limit = std::chrono::seconds(60))
{
    return runChildProcess(
        [&] {
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& a : arguments)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            unsetenv("DISPLAY");
            execv(program.c_str(), argv.data());
            std::perror("execv");
            _exit(127);
        },
        limit);
}
