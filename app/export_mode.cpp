#include "app/export_mode.hpp"

#include "alignment/pocket_alignment.hpp"
#include "app/usage.hpp"
#include "viewer/alignment_import.hpp"
#include "viewer/scene_export.hpp"
#include "viewer/viewer_state.hpp"

int exportMode(int argc, char** argv)
{
    if (argc != 4)
        return refuseCommandLine("-export takes an alignment file and a base name for the files it writes.");
    Renderer renderer;
    PocketAlignment alignment(argv[2]);
    importAlignmentHeadless(alignment);
    return exportScene(argv[3]) ? 0 : 1;
}
