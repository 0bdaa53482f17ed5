#include "viewer/viewer_picture.hpp"

#include "picture/frame_capture.hpp"
#include "picture/picture_file.hpp"
#include "viewer/viewer_display.hpp"
#include "viewer/viewer_state.hpp"

void saveViewerPicture() { savePicture(nextPictureName(outputHeader), captureSettledFrame(drawViewerFrame)); }
