/*
 * Places a point by its object's rotation and translation, and supplies the centre to subtract
 * afterwards. Unlike placePoint, fittedPosition leaves out rotation[12] to [14].
 */
#include "viewer/scene_placement.hpp"

#include "viewer/viewer_state.hpp"

std::array<double, 3> fittedPosition(const std::array<double, 3>& p, const float* rotation, const float* translation)
{
    std::array<double, 3> out{};
    for (int row = 0; row < 3; ++row)
        out[row] = rotation[row] * p[0] + rotation[4 + row] * p[1] + rotation[8 + row] * p[2] + translation[row];
    return out;
}

std::array<double, 3> frameCentre()
{
    if (*centering == 1)
        return {sceneCenter[0], sceneCenter[1], sceneCenter[2]};
    return {0, 0, 0};
}
