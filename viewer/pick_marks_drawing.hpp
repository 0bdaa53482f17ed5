#pragma once
// The marks of picked atoms in the viewer's frame: each label beside its atom and each
// measurement as a dashed line with its distance at the middle, drawn over the scene
// (they are never hidden behind atoms), in a colour that shows on either background.
// Positions are in the fitted frame: call inside the frame, after the scene centre is
// taken off.

void drawPickMarks();
