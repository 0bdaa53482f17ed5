#pragma once
// Nearest-point look-ups among a fixed set of 3-D points (atom centres), through
// a k-d tree.

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

class AtomIndex {
public:
    explicit AtomIndex(std::vector<std::array<double, 3>> points);
    ~AtomIndex();
    AtomIndex(const AtomIndex&) = delete;
    AtomIndex& operator=(const AtomIndex&) = delete;

    // Index of the point nearest to p, and its squared distance. The set must not be empty.
    std::size_t nearest(const std::array<double, 3>& p, double* squaredDistance = nullptr) const;
    // Indices of the k points nearest to p (fewer when the set is smaller), nearest first.
    std::vector<std::size_t> nearest(const std::array<double, 3>& p, std::size_t k) const;
    // Indices of the points within `radius` of p, in no particular order.
    std::vector<std::size_t> within(const std::array<double, 3>& p, double radius) const;

private:
    struct Tree;
    std::vector<std::array<double, 3>> points_;
    std::unique_ptr<Tree> tree_;
};
