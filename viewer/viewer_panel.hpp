#pragma once
// The viewer's Controls window.

// Registers the reshape and idle handlers, creates the "Controls" window and its
// "Global Controls" panel. Call once, with the viewer window existing.
void buildViewerPanel();
