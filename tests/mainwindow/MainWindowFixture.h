// A main window built in the test process on the test's display, over fresh
// preference stores with the program's defaults and English texts.
#pragma once

#include "mainwindow/MainFrame.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Settings laid over the defaults before the window is built.
    void seed(const std::map<wxString, wxString>& settings);
    // Builds, shows and lays out the window as the start-up does.
    MainFrame* build(const wxSize& size = wxSize(1000, 500));
    // Asks the window to close as its close box does; true when it went.
    bool closeWindow();
    // Fresh stores and no window, for the next case of a table.
    void restart();
    // Queues a command event on the frame as a child control does, and lets
    // it arrive.
    void post(wxEventType type, int id, const wxString& text = wxString());
    void click(int id) { post(wxEVT_BUTTON, id); }
    // Queues one of the children's messages on the frame and lets it arrive.
    void message(int id, const wxString& text, long extra = 0, int code = 0);
    // The frame's window, cast to its class, by window id.
    template <class T>
    T* find(int id) const
    {
        return dynamic_cast<T*>(wxWindow::FindWindowById(id, frame));
    }

    std::unique_ptr<mireltest::TempDir> dir;
    MainFrame* frame = nullptr;
};
