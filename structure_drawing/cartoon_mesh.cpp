/*
 * Builds one triangle mesh for a whole protein by cutting the residues into peptide-bonded
 * stretches and sweeping an elliptical ring along each. For a stretch, centreLine first lays
 * stations along a spline, each with a tangent and a side at right angles to it. appendTube then
 * places a ring of vertices at every station and joins neighbouring rings with triangles. Stations
 * carry indices into the full residue list, so the structure assignments must cover that whole
 * list, not just the stretch.
 */
#include "structure_drawing/cartoon_mesh.hpp"

#include <cmath>
#include <numbers>

namespace {

using Vec = std::array<double, 3>;

Vec operator+(const Vec& a, const Vec& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec operator-(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec operator*(double s, const Vec& a) { return {s * a[0], s * a[1], s * a[2]}; }
double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec cross(const Vec& a, const Vec& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vec unit(const Vec& a)
{
    const double length = std::sqrt(dot(a, a));
    return length > 0 ? (1 / length) * a : Vec{0, 0, 0};
}

// A point of the centre line: where it is, where it heads, which way the ribbon's
// width lies, and the residue whose shape it takes.
struct Station {
    // tangent and side are unit vectors at right angles; appendTube relies on this to get its
    // third axis from a plain cross product.
    Vec at, tangent, side;
    std::size_t residue;
};

// Catmull-Rom through the CAs of residues first..last: kCartoonStepsPerResidue points per
// gap and the last CA; the ribbon's side follows the C=O directions, blended along
// the gap and kept from flipping between neighbours.
std::vector<Station> centreLine(std::span<const BackboneResidue> residues, std::size_t first, std::size_t last)
{
    const auto ca = [&](std::ptrdiff_t k) {
        // The spline needs a neighbour beyond each end of the stretch; clamping repeats the end CA
        // there instead of reaching into another stretch.
        const std::ptrdiff_t clamped = std::clamp<std::ptrdiff_t>(k, static_cast<std::ptrdiff_t>(first),
                                                                  static_cast<std::ptrdiff_t>(last));
        return residues[static_cast<std::size_t>(clamped)].ca;
    };
    std::vector<Station> stations;
    Vec previousSide{0, 0, 0};
    for (std::size_t k = first; k <= last; ++k) {
        // The last residue has no gap after it and adds only its own CA, so n residues give 4 * (n
        // - 1) + 1 stations: 9 for three residues.
        const int steps = k == last ? 1 : kCartoonStepsPerResidue;
        const auto i = static_cast<std::ptrdiff_t>(k);
        const Vec p0 = ca(i - 1), p1 = ca(i), p2 = ca(i + 1), p3 = ca(i + 2);
        const Vec o1 = residues[k].o - residues[k].c;
        const Vec o2 = k == last ? o1 : residues[k + 1].o - residues[k + 1].c;
        for (int s = 0; s < steps; ++s) {
            const double t = static_cast<double>(s) / kCartoonStepsPerResidue;
            const double t2 = t * t, t3 = t2 * t;
            // At t = 0 all terms but 2 * p1 vanish, so the curve goes exactly through the CA.
            const Vec at = 0.5 * ((2 * p1) + t * (p2 - p0) + t2 * (2 * p0 - 5 * p1 + 4 * p2 - p3) +
                                  t3 * (3 * p1 - p0 - 3 * p2 + p3));
            const Vec velocity = 0.5 * ((p2 - p0) + (2 * t) * (2 * p0 - 5 * p1 + 4 * p2 - p3) +
                                        (3 * t2) * (3 * p1 - p0 - 3 * p2 + p3));
            Vec tangent = unit(velocity);
            // Coinciding CAs can leave no velocity; a fixed direction keeps the ring from
            // collapsing.
            if (dot(tangent, tangent) == 0)
                tangent = {1, 0, 0};
            Vec carbonyl = unit((1 - t) * o1 + t * o2);
            // Taking away the part along the tangent leaves the C=O direction square to the curve.
            Vec side = unit(carbonyl - dot(carbonyl, tangent) * tangent);
            // With no usable C=O direction, any perpendicular will do. The x axis is crossed with
            // the tangent unless the two are nearly parallel, when the y axis avoids a zero
            // result.
            if (dot(side, side) == 0)
                side = unit(cross(tangent, std::abs(tangent[0]) < 0.9 ? Vec{1, 0, 0} : Vec{0, 1, 0}));
            // An ellipse looks the same after half a turn, so the side may be negated freely.
            // Without this, vertices with the same number in neighbouring rings could lie on
            // opposite sides and the ribbon would twist through itself. The first station compares
            // with a zero vector and keeps its side.
            if (dot(side, previousSide) < 0)
                side = -1 * side;
            previousSide = side;
            // The shape changes halfway between CAs: steps 0 and 0.25 take residue k, 0.5 and 0.75
            // take k + 1. The last residue has only t = 0, so the index never passes the stretch's
            // end.
            stations.push_back({at, tangent, side, t < 0.5 ? k : k + 1});
        }
    }
    return stations;
}

void appendTube(ColouredMesh& mesh, const std::vector<Station>& stations, std::span<const SecondaryStructure> structure)
{
    // Earlier stretches already fill the mesh, so this tube's indices start after their vertices.
    const auto firstVertex = static_cast<std::uint32_t>(mesh.vertexCount());
    for (const Station& station : stations) {
        const CartoonShape& shape = cartoonShape(structure[station.residue]);
        const Vec across = cross(station.tangent, station.side);
        for (int j = 0; j < kCartoonSides; ++j) {
            const double angle = 2 * std::numbers::pi * j / kCartoonSides;
            const double c = std::cos(angle), s = std::sin(angle);
            const Vec point = station.at + (shape.halfWidth * c) * station.side + (shape.halfThickness * s) * across;
            // The normal of an ellipse at this angle.
            const Vec normal = unit((c / shape.halfWidth) * station.side + (s / shape.halfThickness) * across);
            for (int d = 0; d < 3; ++d) {
                mesh.positions.push_back(static_cast<float>(point[d]));
                mesh.normals.push_back(static_cast<float>(normal[d]));
                mesh.colours.push_back(shape.colour[d]);
            }
        }
    }
    for (std::uint32_t ring = 0; ring + 1 < stations.size(); ++ring)
        for (std::uint32_t j = 0; j < kCartoonSides; ++j) {
            // The remainder closes the ring: in the first ring of a mesh, j = 7 gives a = 7, b =
            // 0, c = 15 and d = 8.
            const std::uint32_t a = firstVertex + ring * kCartoonSides + j;
            const std::uint32_t b = firstVertex + ring * kCartoonSides + (j + 1) % kCartoonSides;
            const std::uint32_t c = a + kCartoonSides, d = b + kCartoonSides;
            // Both triangles run counter-clockwise seen from outside, in agreement with the
            // outward normals; keep the order if faces are to be culled.
            mesh.triangles.insert(mesh.triangles.end(), {a, b, d, a, d, c});
        }
}

}  // namespace

const CartoonShape& cartoonShape(SecondaryStructure structure)
{
    return isHelix(structure) ? kHelixShape : isStrand(structure) ? kStrandShape : kCoilShape;
}

ColouredMesh cartoonMesh(std::span<const BackboneResidue> residues, std::span<const SecondaryStructure> structure)
{
    ColouredMesh mesh;
    for (std::size_t first = 0, last = 0; first < residues.size(); first = last + 1) {
        last = first;
        while (last + 1 < residues.size() && peptideBonded(residues[last], residues[last + 1]))
            ++last;
        // A lone residue yields a single ring with nothing to join it to, so it is left out.
        if (last > first)
            appendTube(mesh, centreLine(residues, first, last), structure);
    }
    return mesh;
}
