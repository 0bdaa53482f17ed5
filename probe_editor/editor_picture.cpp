/*
 * Saves the settled frame that drawEditorFrame draws, under a name derived from the output header
 * text.
 */
#include "probe_editor/editor_picture.hpp"

#include "picture/frame_capture.hpp"
#include "picture/picture_file.hpp"
#include "probe_editor/editor_display.hpp"
#include "probe_editor/editor_state.hpp"

void saveEditorPicture()
{
    savePicture(nextPictureName(editorOutputHeader.data()), captureSettledFrame(drawEditorFrame));
}
