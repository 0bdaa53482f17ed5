#pragma once
// A fresh folder in the temporary directory for a test's input files, removed with
// everything in it when the test is done.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

class ScratchDir {
public:
    ScratchDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pv_robust_XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    // Writes `content` to the file `name` in this folder and gives its path.
    std::string write(const std::string& name, std::string_view content) const
    {
        const std::string file = path_ + "/" + name;
        std::ofstream(file, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
        return file;
    }

    const std::string& path() const { return path_; }

private:
    std::string path_;
};
