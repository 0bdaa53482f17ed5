#pragma once
// A drawing window's frame read back from OpenGL, for tests that check colours by
// region. Needs the window current and a square viewport of the given size.

#include <GL/gl.h>

#include <cstddef>
#include <ostream>
#include <vector>

struct Pixel {
    int r, g, b;
    bool operator==(const Pixel&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Pixel& p)
{
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

class FramePixels {
public:
    // Runs draw (when given), then reads the size x size back buffer of the current
    // window; llvmpipe keeps the back buffer's content across the swap.
    explicit FramePixels(int size, void (*draw)() = nullptr)
        : size_(size), pixels_(3 * static_cast<std::size_t>(size) * static_cast<std::size_t>(size))
    {
        if (draw != nullptr)
            draw();
        glFinish();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size, size, GL_RGB, GL_UNSIGNED_BYTE, pixels_.data());
    }

    // (x, y) from the top-left corner, as on screen.
    Pixel at(int x, int y) const
    {
        const unsigned char* p = &pixels_[3 * static_cast<std::size_t>((size_ - 1 - y) * size_ + x)];
        return {p[0], p[1], p[2]};
    }

    // Pixels in [x0, x1) x [y0, y1) that are mostly the given primary (0 red, 1 green, 2 blue).
    int countPrimary(int channel, int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Pixel p = at(x, y);
                const int c[3] = {p.r, p.g, p.b};
                n += c[channel] > 150 && c[(channel + 1) % 3] < 80 && c[(channel + 2) % 3] < 80;
            }
        return n;
    }

    // Pixels whose colour differs from the same pixel of `other`, a frame of the same size.
    int differingPixels(const FramePixels& other) const
    {
        int n = 0;
        for (std::size_t i = 0; i < pixels_.size(); i += 3)
            n += pixels_[i] != other.pixels_[i] || pixels_[i + 1] != other.pixels_[i + 1] ||
                 pixels_[i + 2] != other.pixels_[i + 2];
        return n;
    }

    // Pixels that are not black.
    int litPixels() const
    {
        int n = 0;
        for (std::size_t i = 0; i < pixels_.size(); i += 3)
            n += pixels_[i] + pixels_[i + 1] + pixels_[i + 2] > 0;
        return n;
    }

private:
    int size_;
    std::vector<unsigned char> pixels_;
};
