#include "viewer/viewer_control.hpp"

#include "controls/control_window.hpp"
#include "viewer/add_protein_command.hpp"
#include "viewer/drawing_input.hpp"
#include "viewer/gl_state.hpp"
#include "viewer/scene_export.hpp"
#include "viewer/viewer_picture.hpp"
#include "viewer/viewer_state.hpp"

void viewerControl(int id)
{
    switch (id) {
    case drawAxesButtonId:
        *drawAxes = *drawAxes == 0 ? 1 : 0;
        break;
    case outputHeaderId:
        if (idTableSize(sceneStructures) > 0)
            exportStructures();
        if (idTableSize(sceneSurfaces) > 0)
            exportSurfaces();
        outputHeaderEditText->set_text("");
        break;
    case newProteinId:
        addProteinCommand();
        break;
    case backgroundButtonId:
        toggleBackground();
        break;
    case centeringButtonId:
        *centering = *centering == 0 ? 1 : 0;
        break;
    case fitButtonId:
        fitDrawing();
        break;
    case pictureButtonId:
        saveViewerPicture();
        break;
    default:
        break;
    }
}

void toggleBackground() { switchBackground(backgroundState); }
