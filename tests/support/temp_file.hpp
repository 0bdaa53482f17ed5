#pragma once
// Files and folders in the temporary directory, removed when the test is done
// with them.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

class TempFile {
public:
    // Creates an empty file with a unique name ending in `suffix`.
    explicit TempFile(const std::string& suffix = ".QELM")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pv_surface_XXXXXX").string() + suffix;
        const int fd = mkstemps(pattern.data(), static_cast<int>(suffix.size()));
        if (fd >= 0)
            close(fd);
        path_ = pattern;
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() { std::remove(path_.c_str()); }

    const std::string& path() const { return path_; }

    void write(std::string_view content) const
    {
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        std::fwrite(content.data(), 1, content.size(), file);
        std::fclose(file);
    }

    std::string read() const
    {
        std::string content;
        std::FILE* file = std::fopen(path_.c_str(), "rb");
        if (!file)
            return content;
        char buffer[65536];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            content.append(buffer, got);
        std::fclose(file);
        return content;
    }

private:
    std::string path_;
};

// A fresh folder for a test's files, removed with everything in it.
class ScratchDir {
public:
    ScratchDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pv_test_XXXXXX").string();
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

    const std::string& path() const { return path_; }
    std::string pathOf(const std::string& name) const { return path_ + "/" + name; }

    // Writes `content` to the file `name` in this folder and gives its path.
    std::string write(const std::string& name, std::string_view content) const
    {
        const std::string file = pathOf(name);
        std::ofstream(file, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
        return file;
    }

private:
    std::string path_;
};
