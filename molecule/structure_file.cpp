#include "molecule/structure_file.hpp"

#include "molecule/mmcif_reader.hpp"
#include "molecule/pdb_parser.hpp"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <variant>

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

bool endsWithNoCase(std::string_view text, std::string_view ending)
{
    return text.size() >= ending.size() &&
           std::equal(ending.begin(), ending.end(), text.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      [](char e, char t) { return e == std::tolower(static_cast<unsigned char>(t)); });
}

enum class Content { text, mmcif, pdbRecords, gzip, binary };

// What the start of a file plainly is. Text with a stray control byte stays text: the
// PDB reader has its rule for a NUL inside a record.
Content sniff(std::string_view head)
{
    if (head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0x1f && static_cast<unsigned char>(head[1]) == 0x8b)
        return Content::gzip;
    const auto isControl = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') || u == 0x7f;
    };
    if (static_cast<std::size_t>(std::count_if(head.begin(), head.end(), isControl)) * 32 > head.size())
        return Content::binary;
    // The first line that is neither blank nor a comment.
    while (!head.empty()) {
        const std::size_t end = std::min(head.find('\n'), head.size());
        const std::string_view line = head.substr(0, end);
        head.remove_prefix(std::min(end + 1, head.size()));
        const std::size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string_view::npos || line[start] == '#')
            continue;
        const std::string_view word = line.substr(start);
        if (word.size() >= 5 && endsWithNoCase(word.substr(0, 5), "data_"))
            return Content::mmcif;
        for (std::string_view record : {"HEADER", "ATOM  ", "HETATM", "REMARK", "CRYST1", "MODEL ", "TITLE "})
            if (line.starts_with(record))
                return Content::pdbRecords;
        return Content::text;
    }
    return Content::text;
}

// The error for content that is not what the path says; none when it fits.
std::optional<StructureFileError> contentMismatch(Content content, bool mmcifPath, const std::string& path)
{
    switch (content) {
    case Content::gzip:
        return structureFileError(path, "holds gzip-compressed data: name it .gz to read it.");
    case Content::binary:
        return structureFileError(path, "holds binary data, not a structure.");
    case Content::mmcif:
        if (!mmcifPath)
            return structureFileError(path, "holds mmCIF text, not PDB records: name it .cif to read it.");
        break;
    case Content::pdbRecords:
        if (mmcifPath)
            return structureFileError(path, "holds PDB records, not mmCIF text: name it .pdb to read it.");
        break;
    case Content::text:
        break;
    }
    return std::nullopt;
}

constexpr std::size_t kSniffedBytes = 4096;

// The error for a start of file that is not what the path says; none when it fits.
std::optional<StructureFileError> checkContent(std::string_view text, bool mmcifPath, const std::string& path)
{
    return contentMismatch(sniff(text.substr(0, kSniffedBytes)), mmcifPath, path);
}

StructureFileError notFound(const std::string& path)
{
    return StructureFileError{"ERROR: Unable to Find PDB File: " + path + "\n", true};
}

struct FileText {
    std::string text;
    bool compressed = false;  // it was gzip data
};

// The whole content of a file, decompressed when it is gzip data. Damaged or truncated
// gzip data is an error.
std::variant<FileText, StructureFileError> readWholeFile(const std::string& path)
{
    const std::unique_ptr<gzFile_s, int (*)(gzFile)> file(gzopen(path.c_str(), "rb"), gzclose_r);
    if (!file)
        return notFound(path);
    FileText content;
    char block[1 << 16];
    int got = 0;
    while ((got = gzread(file.get(), block, sizeof block)) > 0)
        content.text.append(block, static_cast<std::size_t>(got));
    content.compressed = gzdirect(file.get()) == 0;
    int status = Z_OK;
    std::string_view message = gzerror(file.get(), &status);
    if (got < 0 || status != Z_OK) {
        // A directory opens but does not read.
        if (status == Z_ERRNO && content.text.empty())
            return notFound(path);
        // zlib puts the path before its message.
        if (message.starts_with(path + ": "))
            message.remove_prefix(path.size() + 2);
        return structureFileError(path, "is damaged gzip data (" + std::string(message) + ").");
    }
    return content;
}

// The program's own PDB reader over a whole text, after the check of its content.
StructureReading readPdbText(std::string_view text, const std::string& path, EmptyFileNotice notice)
{
    if (std::optional<StructureFileError> mismatch = checkContent(text, false, path))
        return {std::nullopt, std::move(mismatch)};
    pdbParser parser(path, text, notice);
    return {StructureFile{parser.takeAtomList(), std::move(parser.hetAtoms), parser.notes}, std::nullopt};
}

}  // namespace

StructureFileError structureFileError(const std::string& path, std::string_view what)
{
    return {"ERROR: Structure file [" + path + "] " + std::string(what) + "\n", false};
}

namespace {

StructureReading readStructure(const std::string& path, EmptyFileNotice notice)
{
    const bool gzipPath = endsWithNoCase(path, ".gz");
    const bool mmcif = endsWithNoCase(path, ".cif") || endsWithNoCase(path, ".cif.gz");
    if (mmcif || gzipPath) {
        std::variant<FileText, StructureFileError> read = readWholeFile(path);
        if (auto* error = std::get_if<StructureFileError>(&read))
            return {std::nullopt, std::move(*error)};
        const FileText& content = std::get<FileText>(read);
        if (content.compressed && !gzipPath)
            return {std::nullopt, contentMismatch(Content::gzip, mmcif, path)};
        if (!mmcif)
            return readPdbText(content.text, path, notice);
        if (std::optional<StructureFileError> mismatch = checkContent(content.text, true, path))
            return {std::nullopt, std::move(mismatch)};
        return parseMmcifText(content.text, path);
    }
    // A plain PDB file is read by the reader's own passes over the file; only its start is
    // looked at here.
    const File file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file)
        return {std::nullopt, notFound(path)};
    char head[kSniffedBytes];
    const std::size_t got = std::fread(head, 1, sizeof head, file.get());
    if (got == 0 && std::ferror(file.get()))
        return {std::nullopt, notFound(path)};
    if (std::optional<StructureFileError> mismatch = checkContent({head, got}, false, path))
        return {std::nullopt, std::move(mismatch)};
    pdbParser parser(path, notice);
    if (!parser.atomList)
        return {std::nullopt, notFound(path)};
    return {StructureFile{parser.takeAtomList(), std::move(parser.hetAtoms), parser.notes}, std::nullopt};
}

}  // namespace

StructureReading readStructureFile(const std::string& path, EmptyFileNotice notice, std::FILE* notesTo)
{
    StructureReading reading = readStructure(path, notice);
    if (reading.structure) {
        const std::string notes = reading.structure->notes.text(path);
        std::fputs(notes.c_str(), notesTo);
        std::fflush(notesTo);
    }
    return reading;
}
