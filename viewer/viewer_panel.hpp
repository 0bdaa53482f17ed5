#pragma once
// The viewer's Controls window.

// Registers the reshape and idle handlers, creates the "Controls" window with its
// "Global Controls" and "Add a new Protein:" panels. Call once, with the viewer
// window existing.
void buildViewerPanel();
