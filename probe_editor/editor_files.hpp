#pragma once
// The files the probe editor starts with: -addVolumeProbes FILE.QELM [STRUCTURE] [PROBES.PRIMS].

#include <optional>
#include <span>
#include <string>
#include <string_view>

struct EditorFiles {
    std::string surface;
    std::string structure;  // empty: none
    std::string probes;     // empty: none
};

// The words after -addVolumeProbes: one to three paths. A lone second path is the
// probes when its name ends in ".PRIMS" (any case), else the structure. No value
// for any other number of words.
std::optional<EditorFiles> editorFiles(std::span<const std::string_view> words);
