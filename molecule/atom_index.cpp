/*
 * Answers nearest-point and radius queries with a nanoflann k-d tree. The constructor moves the
 * points into points_, and the tree reads them there through a pointer held by PointCloud, so that
 * vector must stay unchanged while the tree exists. Distances inside the tree are squared.
 */
#include "molecule/atom_index.hpp"

#include <nanoflann.hpp>

namespace {

struct PointCloud {
    const std::vector<std::array<double, 3>>* points;
    std::size_t kdtree_get_point_count() const { return points->size(); }
    double kdtree_get_pt(std::size_t i, std::size_t k) const { return (*points)[i][k]; }
    template <class Box>
    bool kdtree_get_bbox(Box&) const
    {
        // False tells nanoflann to work out the bounding box from the points itself.
        return false;
    }
};

} // namespace

struct AtomIndex::Tree {
    using KdTree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<double, PointCloud>, PointCloud,
                                                       3, std::size_t>;
    explicit Tree(const std::vector<std::array<double, 3>>& points)
        : cloud{&points}, index(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10))
    {
    }
    // Declared before index, which keeps a reference to it and so must be constructed after it.
    PointCloud cloud;
    KdTree index;
};

AtomIndex::AtomIndex(std::vector<std::array<double, 3>> points)
    : points_(std::move(points)), tree_(std::make_unique<Tree>(points_))
{
}

// Defined here because unique_ptr needs the complete Tree to delete it.
AtomIndex::~AtomIndex() = default;

std::size_t AtomIndex::nearest(const std::array<double, 3>& p, double* squaredDistance) const
{
    std::size_t index = 0;
    double distance = 0;
    tree_->index.knnSearch(p.data(), 1, &index, &distance);
    if (squaredDistance)
        *squaredDistance = distance;
    return index;
}

std::vector<std::size_t> AtomIndex::nearest(const std::array<double, 3>& p, std::size_t k) const
{
    // Asking for 5 neighbours among 3 points gives room for 3.
    std::vector<std::size_t> indices(std::min(k, points_.size()));
    std::vector<double> distances(indices.size());
    indices.resize(tree_->index.knnSearch(p.data(), indices.size(), indices.data(), distances.data()));
    return indices;
}

std::vector<std::size_t> AtomIndex::within(const std::array<double, 3>& p, double radius) const
{
    std::vector<std::pair<std::size_t, double>> found;
    // The metric is squared distance, so a radius of 3 is passed as 9; the final false skips
    // sorting by distance.
    tree_->index.radiusSearch(p.data(), radius * radius, found, nanoflann::SearchParams(32, 0, false));
    std::vector<std::size_t> indices;
    indices.reserve(found.size());
    for (const auto& item : found)
        indices.push_back(item.first);
    return indices;
}
