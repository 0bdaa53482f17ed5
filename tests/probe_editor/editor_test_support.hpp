#pragma once
// Helpers shared by the editor's tests: a fresh editor in a private working
// directory, whole-file reads and writes, and a function run in a child process.

#include "probe_editor/editor_state.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);

struct ChildResult {
    int status;          // as waitpid reports it
    std::string output;  // everything the child wrote to stdout
};
// Runs body in a forked child that exits with status 0 if body returns.
ChildResult runInChild(const std::function<void()>& body);

// Each test starts from a newly constructed editor, in an empty working directory
// that is removed afterwards.
class EditorTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::filesystem::path previous_;
    std::filesystem::path directory_;
    std::unique_ptr<ObjRenderer> renderer_;
};
