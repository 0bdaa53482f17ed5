#pragma once
// A fresh viewer scene with its Controls window built headless, driven as a user
// would, in a scratch directory of its own; for tests that run without a display.

#include "controls/control_driver.hpp"
#include "controls/control_window.hpp"
#include "viewer/viewer_panel.hpp"
#include "viewer/viewer_state.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class HeadlessViewer : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "pv_viewer_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern;
        std::filesystem::current_path(scratch_);

        renderer_ = std::make_unique<Renderer>();
        controls::master.setHeadless(true);
        buildViewerPanel();
        // The viewer's idle handler talks to GLUT, which a headless test never starts.
        controls::master.set_glutIdleFunc(nullptr);
        driver_ = std::make_unique<controls::ControlDriver>(*controlsWindow);
    }

    void TearDown() override
    {
        std::filesystem::current_path(home_);
        std::filesystem::remove_all(scratch_);
    }

    // Types text into the labelled box (emptied first) and presses Enter; returns what was printed.
    std::string enter(std::string_view label, std::string_view text)
    {
        (label == "new protein" ? newProteinEditText : outputHeaderEditText)->set_text("");
        driver_->type(label, text);
        testing::internal::CaptureStdout();
        driver_->pressEnter();
        return testing::internal::GetCapturedStdout();
    }

    // Titles of the panels after the two fixed ones, in order.
    std::vector<std::string> objectPanelTitles() const
    {
        std::vector<std::string> titles;
        for (const controls::Control* control : controlsWindow->controls())
            if (std::string_view(control->kind()) == "panel")
                titles.push_back(control->label());
        titles.erase(titles.begin(), titles.begin() + 2);
        return titles;
    }

    static void writeFile(const std::filesystem::path& path, std::string_view text)
    {
        std::filesystem::create_directories(path.parent_path().empty() ? "." : path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    static std::string readFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path home_, scratch_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<controls::ControlDriver> driver_;
};
