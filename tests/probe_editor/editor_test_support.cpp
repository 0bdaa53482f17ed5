/*
 * Runs each editor test inside its own scratch working directory with a fresh ObjRenderer, and
 * moves whole files as raw bytes, so comparisons see exact line endings.
 */
#include "tests/probe_editor/editor_test_support.hpp"

#include <fstream>
#include <sstream>

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

void EditorTest::SetUp()
{
    previous_ = std::filesystem::current_path();
    directory_ = std::make_unique<ScratchDir>();
    std::filesystem::current_path(directory_->path());
    renderer_ = std::make_unique<ObjRenderer>();
}

void EditorTest::TearDown()
{
    // Leaves the scratch directory before it is deleted, so the process is not left standing in a
    // removed one.
    std::filesystem::current_path(previous_);
    directory_.reset();
}
