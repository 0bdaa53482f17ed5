#pragma once
// Helpers shared by the editor's tests: a fresh editor in a private working
// directory, and whole-file reads and writes.

#include "probe_editor/editor_state.hpp"
#include "tests/support/temp_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);

// Each test starts from a newly constructed editor, in an empty working directory
// that is removed afterwards.
class EditorTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::filesystem::path previous_;
    std::unique_ptr<ScratchDir> directory_;
    std::unique_ptr<ObjRenderer> renderer_;
};
