#pragma once
// A file in the temporary folder that is removed when the test is done with it.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
