#pragma once
// One streaming source of lines for the readers of text files.

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

// Hands out a text line by line, in the pieces that fgets with a buffer of
// maxPieceLength + 1 bytes gives: a piece ends after a line feed or after
// maxPieceLength characters. The text is either all in memory or read from a file
// in large blocks.
template <std::size_t maxPieceLength>
class LineSource {
public:
    explicit LineSource(std::string_view text)
        : cur_(text.data()), end_(text.data() + text.size()), readableEnd_(end_), knownSize_(text.size())
    {
    }

    // fileSize: the size of a regular file, or -1 when it is not known in advance.
    // The file is read from where it stands.
    LineSource(std::FILE* file, long long fileSize)
        : file_(file), buffer_(blockSize + padding), cur_(buffer_.data()), end_(buffer_.data()),
          readableEnd_(buffer_.data() + buffer_.size()),
          knownSize_(fileSize >= 0 ? static_cast<std::size_t>(fileSize) : unknownSize)
    {
    }

    bool next(std::string_view& piece)
    {
        const char* start = nullptr;
        const char* limit = nullptr;
        if (!startPiece(start, limit))
            return false;
        finishPiece(start);
        piece = std::string_view(start, static_cast<std::size_t>(cur_ - start));
        return true;
    }

    // The next piece in two steps, so that a block line is scanned only once:
    // startPiece gives where it starts and how far it may reach (999 characters or
    // the end of the text); finishPiece ends it at the first line feed at or after
    // `from`, or at that limit.
    bool startPiece(const char*& start, const char*& limit)
    {
        if (static_cast<std::size_t>(end_ - cur_) <= maxPieceLength)
            refill();
        if (cur_ == end_)
            return false;
        start = cur_;
        limit_ = cur_ + std::min(static_cast<std::size_t>(end_ - cur_), maxPieceLength);
        limit = limit_;
        line_ = completedLines_ + 1;
        return true;
    }

    void finishPiece(const char* from)
    {
        const char* newline =
            from != limit_ && *from == '\n'
                ? from
                : static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(limit_ - from)));
        const char* pieceEnd = newline ? newline + 1 : limit_;
        consumed_ += static_cast<std::size_t>(pieceEnd - cur_);
        cur_ = pieceEnd;
        if (newline)
            ++completedLines_;
    }

    // 1-based line of the file that the last piece came from; 0 before the first.
    long long line() const { return line_; }

    // Bytes not yet handed out, or unknownSize.
    std::size_t remainingBytes() const { return knownSize_ == unknownSize ? unknownSize : knownSize_ - consumed_; }

    // Reads on to the end and gives the number of lines of the whole text (the
    // last one may lack its line feed).
    long long linesToEnd()
    {
        std::string_view piece;
        while (next(piece)) {
        }
        return line_;
    }

    bool readFailed() const { return readFailed_; }

    // Number parsing may look at characters up to here, past the end of a piece.
    const char* readableEnd() const { return readableEnd_; }

    static constexpr std::size_t unknownSize = static_cast<std::size_t>(-1);

private:
    static constexpr std::size_t blockSize = std::size_t{1} << 20;
    static_assert(blockSize > maxPieceLength);
    static constexpr std::size_t padding = 8;  // lets number parsing read eight bytes at a time

    // Keeps the unread tail and appends the next block of the file behind it.
    void refill()
    {
        if (!file_ || atEnd_)
            return;
        const std::size_t tail = static_cast<std::size_t>(end_ - cur_);
        std::memmove(buffer_.data(), cur_, tail);
        const std::size_t got = std::fread(buffer_.data() + tail, 1, blockSize - tail, file_);
        if (got < blockSize - tail) {
            atEnd_ = true;
            readFailed_ = std::ferror(file_) != 0;
        }
        cur_ = buffer_.data();
        end_ = buffer_.data() + tail + got;
        // A file that grew since its size was taken: stop bounding by that size.
        if (knownSize_ != unknownSize && consumed_ + tail + got > knownSize_)
            knownSize_ = unknownSize;
    }

    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
    const char* cur_;
    const char* end_;
    const char* readableEnd_;
    const char* limit_ = nullptr;
    std::size_t knownSize_;
    std::size_t consumed_ = 0;
    long long completedLines_ = 0;
    long long line_ = 0;
    bool atEnd_ = false;
    bool readFailed_ = false;
};
