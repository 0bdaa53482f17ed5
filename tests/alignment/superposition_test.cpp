/*
 * Fits moving points onto fixed ones with superpose and checks the result against known motions, a
 * stored fit and an RMSD found by a second method. The small helpers build a rotation and a shift,
 * apply them to points, and turn the 16 numbers of a Transform back into that form. superpose
 * fills the Transform and returns the RMSD first, followed by one distance per pair. Points are
 * paired by index, so both lists need the same length and order.
 */
#include "alignment/superposition.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

// First atoms of the active-site residues 8, 23, 25, 27-30, 32, 47-50, 80-82, 84
// of chains A and B of tests/data/hiv_A.pdb and hiv_B.pdb (as listed in expected.json).
const std::vector<Vector3> kHivA = {
    {6.339, 28.858, 15.18}, {4.787, 26.466, 6.09},  {10.51, 25.173, 5.951}, {14.44, 21.402, 7.007},
    {13.219, 19.883, 5.107}, {13.562, 18.498, 1.918}, {12.06, 18.856, -0.373}, {5.971, 20.294, -0.036},
    {6.946, 9.977, -0.87},  {9.264, 10.089, 1.839}, {8.941, 10.438, 5.214},  {8.981, 11.26, 8.715},
    {-0.019, 15.678, 3.392}, {0.421, 16.949, 6.747}, {0.888, 19.644, 7.282},  {4.484, 22.642, 3.602},
};
// Entry j here is the partner of entry j in kHivA; reordering one list alone changes the fit and
// the stored values it is compared with.
const std::vector<Vector3> kHivB = {
    {21.705, 19.984, 2.354}, {20.491, 17.421, 11.428}, {16.599, 21.787, 11.552}, {11.222, 23.28, 10.626},
    {10.659, 21.481, 12.55}, {9.35, 21.074, 15.654},   {10.267, 19.954, 17.94},  {14.519, 15.388, 17.739},
    {4.953, 11.19, 18.726},  {3.969, 12.946, 15.697},  {4.249, 13.206, 12.109},  {5.081, 13.616, 8.666},
    {13.689, 7.647, 13.927}, {14.539, 8.799, 10.668},  {16.566, 10.573, 10.183}, {17.322, 15.032, 14.089},
};

// The rotation acts first and the shift is added afterwards, so undoing a motion takes the
// transposed rotation and a rotated, negated shift.
struct Motion {
    Matrix3 rotation;
    Vector3 shift;
};

// Rotation by angle (degrees) about a unit axis.
Matrix3 rotationAbout(Vector3 axis, double degrees)
{
    const double angle = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const auto [x, y, z] = axis;
    // Rodrigues' formula, which gives a rotation only if the axis has length 1. For axis (0, 0.6,
    // 0.8) and 180 degrees, c is -1 and the middle element is -1 + 0.36 * 2 = -0.28.
    return {{{c + x * x * (1 - c), x * y * (1 - c) - z * s, x * z * (1 - c) + y * s},
             {y * x * (1 - c) + z * s, c + y * y * (1 - c), y * z * (1 - c) - x * s},
             {z * x * (1 - c) - y * s, z * y * (1 - c) + x * s, c + z * z * (1 - c)}}};
}

Vector3 move(const Motion& m, const Vector3& p)
{
    Vector3 out{};
    for (int r = 0; r < 3; ++r)
        out[r] = m.rotation[r][0] * p[0] + m.rotation[r][1] * p[1] + m.rotation[r][2] * p[2] + m.shift[r];
    return out;
}

std::vector<Vector3> moveAll(const Motion& m, const std::vector<Vector3>& points)
{
    std::vector<Vector3> out;
    for (const Vector3& p : points)
        out.push_back(move(m, p));
    return out;
}

// A Transform is stored column by column: column c starts at 4 * c and the shift sits in elements
// 12 to 14, so t[4] is row 0, column 1. The bottom row is dropped here; expectProperRotation
// checks it.
Motion motionOf(const Transform& t)
{
    Motion m{};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            m.rotation[r][c] = t[4 * c + r];
        m.shift[r] = t[12 + r];
    }
    return m;
}

// Works the RMSD out again from the transform alone, so a transform that does not belong to the
// returned distances shows up. The lists must not be empty, as the sum is divided by their length.
double rmsdAfter(const Transform& t, const std::vector<Vector3>& fixed, const std::vector<Vector3>& moving)
{
    double sum = 0.0;
    for (std::size_t j = 0; j < fixed.size(); ++j) {
        const Vector3 p = move(motionOf(t), moving[j]);
        for (int r = 0; r < 3; ++r)
            sum += (p[r] - fixed[j][r]) * (p[r] - fixed[j][r]);
    }
    return std::sqrt(sum / static_cast<double>(fixed.size()));
}

void expectProperRotation(const Transform& t)
{
    const Matrix3 r = motionOf(t).rotation;
    // The rows must have length 1 and be perpendicular to each other. A reflection passes this as
    // well, which is why the determinant is checked next: it is +1 for a rotation and -1 for a
    // reflection.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(r[i][0] * r[j][0] + r[i][1] * r[j][1] + r[i][2] * r[j][2], i == j ? 1.0 : 0.0, 1e-12);
    const double det = r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) -
                       r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
                       r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
    EXPECT_NEAR(det, 1.0, 1e-12);
    // The bottom row is compared exactly, without a tolerance.
    EXPECT_EQ(t[3], 0.0);
    EXPECT_EQ(t[7], 0.0);
    EXPECT_EQ(t[11], 0.0);
    EXPECT_EQ(t[15], 1.0);
}

// The least RMSD over all proper rotations, from the largest eigenvalue of the
// 4x4 quaternion matrix (found by Newton's method on its characteristic
// polynomial, from above). An independent check of the eigenvector fit.
double quaternionRmsd(const std::vector<Vector3>& fixed, const std::vector<Vector3>& moving)
{
    const auto n = static_cast<double>(fixed.size());
    // The best shift puts one centroid on the other, so both are subtracted first and only the
    // rotation is left to optimise.
    Vector3 ca{}, cb{};
    for (std::size_t j = 0; j < fixed.size(); ++j) {
        for (int r = 0; r < 3; ++r) {
            ca[r] += fixed[j][r] / n;
            cb[r] += moving[j][r] / n;
        }
    }
    // s sums the products of centred moving and fixed coordinates, and g sums the squared lengths
    // of both centred sets. Together they determine the least RMSD, without the rotation itself
    // being needed.
    double s[3][3] = {};
    double g = 0.0;
    for (std::size_t j = 0; j < fixed.size(); ++j) {
        for (int r = 0; r < 3; ++r) {
            g += (fixed[j][r] - ca[r]) * (fixed[j][r] - ca[r]) + (moving[j][r] - cb[r]) * (moving[j][r] - cb[r]);
            for (int c = 0; c < 3; ++c)
                s[r][c] += (moving[j][r] - cb[r]) * (fixed[j][c] - ca[c]);
        }
    }
    const double sxx = s[0][0], sxy = s[0][1], sxz = s[0][2], syx = s[1][0], syy = s[1][1], syz = s[1][2],
                 szx = s[2][0], szy = s[2][1], szz = s[2][2];
    // This symmetric matrix has trace 0, so its characteristic polynomial has no cubic term:
    // lambda^4 + c2 lambda^2 + c1 lambda + c0.
    const double nm[4][4] = {{sxx + syy + szz, syz - szy, szx - sxz, sxy - syx},
                             {syz - szy, sxx - syy - szz, sxy + syx, szx + sxz},
                             {szx - sxz, sxy + syx, -sxx + syy - szz, syz + szy},
                             {sxy - syx, szx + sxz, syz + szy, -sxx - syy + szz}};
    const auto det3 = [](double a, double b, double c, double d, double e, double f, double gg, double h, double i) {
        return a * (e * i - f * h) - b * (d * i - f * gg) + c * (d * h - e * gg);
    };
    // Expands the 4x4 determinant along row 0. For each column c, minor collects the nine entries
    // of rows 1 to 3 outside that column, row by row, and the sign alternates starting with plus.
    double detN = 0.0;
    for (int c = 0; c < 4; ++c) {
        double minor[9];
        int k = 0;
        for (int r = 1; r < 4; ++r)
            for (int cc = 0; cc < 4; ++cc)
                if (cc != c)
                    minor[k++] = nm[r][cc];
        detN += (c % 2 == 0 ? 1 : -1) * nm[0][c] *
                det3(minor[0], minor[1], minor[2], minor[3], minor[4], minor[5], minor[6], minor[7], minor[8]);
    }
    double frobenius = 0.0;
    for (auto& row : s)
        for (double x : row)
            frobenius += x * x;
    const double detS = det3(sxx, sxy, sxz, syx, syy, syz, szx, szy, szz);
    const double c2 = -2.0 * frobenius, c1 = -8.0 * detS, c0 = detN;
    // The squared error g - 2 lambda cannot be negative, so g / 2 is at or above the largest
    // eigenvalue. Starting there makes Newton's method descend to the largest root and not to
    // another one.
    double lambda = g / 2.0;
    for (int i = 0; i < 200; ++i) {
        const double p = ((lambda * lambda + c2) * lambda + c1) * lambda + c0;
        const double dp = (4.0 * lambda * lambda + 2.0 * c2) * lambda + c1;
        // With a single pair g and all coefficients are 0, so the slope is 0 at once and the
        // division would give NaN.
        if (dp == 0.0)
            break;
        lambda -= p / dp;
    }
    // Rounding can push an exact fit slightly below 0, which the square root would turn into NaN.
    // For two pairs 5 and 3 apart, g = 12.5 + 4.5 = 17 and lambda = 7.5, so the RMSD is sqrt((17 -
    // 15) / 2) = 1.
    return std::sqrt(std::max(0.0, (g - 2.0 * lambda) / n));
}

TEST(Superpose, RecoversTheInverseOfAKnownMotionOfARealPocket)
{
    // Thirds make axes such as (1/3, 2/3, 2/3) of length 1, since 1 + 4 + 4 = 9.
    const double third = 1.0 / 3.0;
    const std::vector<std::pair<std::string, Motion>> motions = {
        {"shift only", {rotationAbout({1, 0, 0}, 0), {5.5, -3.25, 12.0}}},
        {"40 degrees", {rotationAbout({third, 2 * third, 2 * third}, 40), {5.5, -3.25, 12.0}}},
        {"half turn", {rotationAbout({0, 0.6, 0.8}, 180), {-20, 0, 7}}},
        {"-120 degrees", {rotationAbout({2 * third, -2 * third, third}, -120), {0, 0, 0}}},
    };
    for (const auto& [name, motion] : motions) {
        SCOPED_TRACE(name);
        // The moved copy is the moving set and the original stays fixed, so the fit has to undo
        // the motion.
        const std::vector<Vector3> moving = moveAll(motion, kHivA);
        Transform t{};
        const std::vector<double> distances = superpose(kHivA, moving, t);
        ASSERT_EQ(distances.size(), kHivA.size() + 1);
        EXPECT_LT(distances[0], 1e-9);
        for (std::size_t j = 1; j < distances.size(); ++j)
            EXPECT_LT(distances[j], 1e-9);
        expectProperRotation(t);
        // The fit is the inverse motion: R = R0', t = -R0' t0.
        const Motion fit = motionOf(t);
        for (int r = 0; r < 3; ++r) {
            double back = 0.0;
            for (int c = 0; c < 3; ++c) {
                // The indices are swapped on purpose: the inverse of a rotation is its transpose.
                EXPECT_NEAR(fit.rotation[r][c], motion.rotation[c][r], 1e-12);
                back -= motion.rotation[c][r] * motion.shift[c];
            }
            EXPECT_NEAR(fit.shift[r], back, 1e-9);
        }
    }
}

TEST(Superpose, ShiftedCopySnapsToTheExactIdentityRotation)
{
    const std::vector<Vector3> moving = moveAll({rotationAbout({1, 0, 0}, 0), {1, 2, 3}}, kHivA);
    Transform t{};
    superpose(kHivA, moving, t);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (r != c) {
                // Off-diagonal elements must be exactly 0, not merely tiny, for a copy that was
                // only shifted.
                EXPECT_EQ(t[4 * c + r], 0.0);
            }
        }
        // 5 * r picks the diagonal elements 0, 5 and 10.
        EXPECT_NEAR(t[5 * r], 1.0, 1e-15);
    }
    EXPECT_NEAR(t[12], -1.0, 1e-12);
    EXPECT_NEAR(t[13], -2.0, 1e-12);
    EXPECT_NEAR(t[14], -3.0, 1e-12);
}

TEST(Superpose, RealHivPocketsMatchTheIndependentFit)
{
    // transform_column_major and rmsd_proper of entry 1 of hiv.aln in tests/data/expected.json.
    const Transform expected = {-0.49297720907082676, 0.8700399869892177,  -0.001972910677091322, 0.0,
                                0.869995085194707,    0.49297283679472986, 0.009291604792032324,  0.0,
                                0.009056659085597163, 0.002864126805567635, -0.9999548858342804, 0.0,
                                -0.32944051692790577, 0.05000659558748666, 17.41841158297847,    1.0};
    Transform t{};
    const std::vector<double> distances = superpose(kHivA, kHivB, t);
    EXPECT_NEAR(distances[0], 0.206539110759914, 1e-9);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(t[i], expected[i], 1e-9) << "element " << i;
    // Element 0 must be the root mean square of the 16 distances after it; the loop therefore
    // starts at 1.
    double sum = 0.0;
    for (std::size_t j = 1; j < distances.size(); ++j)
        sum += distances[j] * distances[j];
    EXPECT_NEAR(std::sqrt(sum / 16.0), distances[0], 1e-15);
    EXPECT_NEAR(rmsdAfter(t, kHivA, kHivB), distances[0], 1e-12);
}

TEST(Superpose, MirrorImageGetsTheBestProperRotationNotAReflection)
{
    std::vector<Vector3> mirrored;
    // Negating x turns the pocket into its mirror image, which no proper rotation can lay exactly
    // on the original.
    for (const Vector3& p : kHivA)
        mirrored.push_back({-p[0], p[1], p[2]});
    const std::vector<Vector3> moving = moveAll({rotationAbout({0.6, 0, 0.8}, 75), {3, 4, -5}}, mirrored);
    Transform t{};
    const std::vector<double> distances = superpose(kHivA, moving, t);
    expectProperRotation(t);
    const double best = quaternionRmsd(kHivA, moving);
    // Guards the test itself: were the best proper fit close to 0, a reflection could not be told
    // from it.
    EXPECT_GT(best, 1.0);  // a reflection would fit exactly
    EXPECT_NEAR(distances[0], best, 1e-9);
    EXPECT_NEAR(rmsdAfter(t, kHivA, moving), best, 1e-9);
}

// Too few pairs, or pairs in one plane or on one line, leave part of the
// rotation undetermined; the fit must still be a proper rotation and optimal.
TEST(Superpose, DegeneratePairSetsGiveProperOptimalRotations)
{
    const Motion motion = {rotationAbout({0.48, 0.6, 0.64}, 130), {-4, 9, 2}};
    // These points all have z = 0. Those of the line below differ by (2, 1, -1) and (4, 2, -2),
    // multiples of one direction.
    const std::vector<Vector3> plane = {{1, 2, 0}, {4, -1, 0}, {-2, 3, 0}, {0, 0, 0}};
    const std::vector<Vector3> line = {{1, 1, 1}, {3, 2, 0}, {7, 4, -2}};
    struct Case {
        std::string name;
        std::vector<Vector3> fixed;
        std::vector<Vector3> moving;
        double rmsd;  // the least RMSD over proper rotations
    };
    // Flipping x inside the plane z = 0 equals a half turn about the y axis, so even the mirrored
    // triangle can be reached by a proper rotation.
    const std::vector<Case> cases = {
        {"three coplanar, exact", {kHivA.begin(), kHivA.begin() + 3},
         moveAll(motion, {kHivA.begin(), kHivA.begin() + 3}), 0.0},
        {"four coplanar, exact", plane, moveAll(motion, plane), 0.0},
        {"three coplanar, mirrored in the plane",
         {plane.begin(), plane.begin() + 3},
         moveAll(motion, {{-1, 2, 0}, {-4, -1, 0}, {2, 3, 0}}),
         quaternionRmsd({plane.begin(), plane.begin() + 3}, moveAll(motion, {{-1, 2, 0}, {-4, -1, 0}, {2, 3, 0}}))},
        {"three collinear, exact", line, moveAll(motion, line), 0.0},
        {"two, exact", {kHivA[0], kHivA[5]}, moveAll(motion, {kHivA[0], kHivA[5]}), 0.0},
        // Lengths 5 and 3 along one line: each end is 1 away after the best fit.
        {"two, different lengths", {{0, 0, 0}, {3, 4, 0}}, moveAll(motion, {{1, 1, 1}, {1, 1, 4}}), 1.0},
        {"one", {{1, 2, 3}}, {{-7, 5, 0.5}}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform t{};
        const std::vector<double> distances = superpose(c.fixed, c.moving, t);
        // Several rotations can be equally good here, so only properness and RMSD are checked, not
        // particular matrix elements.
        expectProperRotation(t);
        EXPECT_NEAR(distances[0], c.rmsd, 1e-9);
        EXPECT_NEAR(rmsdAfter(t, c.fixed, c.moving), c.rmsd, 1e-9);
    }
}

TEST(Superpose, OnePairGivesTheIdentityAndTheShiftBetweenThePoints)
{
    Transform t{};
    const std::vector<Vector3> fixed = {{1, 2, 3}};
    const std::vector<Vector3> moving = {{-7, 5, 0.5}};
    const std::vector<double> distances = superpose(fixed, moving, t);
    // The shift is fixed minus moving: 1 + 7 = 8, 2 - 5 = -3 and 3 - 0.5 = 2.5. These values are
    // exact in binary, so plain equality works.
    const Transform expected = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 8, -3, 2.5, 1};
    EXPECT_EQ(t, expected);
    EXPECT_EQ(distances, (std::vector<double>{0.0, 0.0}));
}

TEST(MultiplyMatrix4, RowTimesColumnAlsoIntoAnOperand)
{
    Matrix4 a = {{{1, 2, 0, 0}, {0, 1, 3, 0}, {0, 0, 1, 4}, {5, 0, 0, 1}}};
    const Matrix4 b = {{{2, 0, 0, 1}, {0, 3, 0, 0}, {1, 0, 1, 0}, {0, 0, 2, 1}}};
    const Matrix4 expected = {{{2, 6, 0, 1}, {3, 3, 3, 0}, {1, 0, 9, 4}, {10, 0, 2, 6}}};
    Matrix4 out{};
    multiplyMatrix4(a, b, out);
    EXPECT_EQ(out, expected);
    // The result overwrites the left operand, so no element may be stored while it is still
    // needed. Writing 2 into a[0][0] too early would turn the last element of row 0 from 1 * 1 = 1
    // into 2 * 1 = 2.
    multiplyMatrix4(a, b, a);
    EXPECT_EQ(a, expected);
}

} // namespace
