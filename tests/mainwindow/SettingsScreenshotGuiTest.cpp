// Each settings panel as it shows in the open settings bar, saved as a PNG
// file for a person to look at, with checks that its controls are all in
// sight, inside the panel and clear of each other.
#include "MainWindowFixture.h"

#include "controls/HidingBar.h"
#include "controls/HidingPanel.h"
#include "controls/KeyPicker.h"
#include "editor/TextPanel.h"
#include "support/ScreenGrab.h"

#include <wx/filename.h>

namespace {

using mireltest::pumpFor;

// Class, position and size, to tell the controls apart in a failure message. The string is copied
// before the temporary UTF-8 buffer goes.
std::string name(wxWindow* window)
{
    const wxRect r = window->GetRect();
    return wxString::Format("%s(%d,%d %dx%d)", window->GetClassInfo()->GetClassName(), r.x, r.y, r.width, r.height)
        .utf8_str()
        .data();
}

// The rectangles of the panel's visible children that do not fit inside it
// or overlap another child.
std::vector<std::string> misplacedChildren(wxWindow* panel)
{
    std::vector<std::string> wrong;
    // Built from a size alone, the rectangle starts at (0, 0), the origin that the children's own
    // positions count from.
    const wxRect inside(panel->GetClientSize());
    std::vector<std::pair<wxRect, wxWindow*>> shown;
    for (wxWindow* child : panel->GetChildren()) {
        // Hidden children take no room in sight, and top-level ones are windows of their own,
        // placed on the screen and not in the panel.
        if (!child->IsShown() || child->IsTopLevel())
            continue;
        const wxRect place = child->GetRect();
        if (!inside.Contains(place))
            wrong.push_back(name(child) + " outside");
        // Comparing only with the children already passed reports each overlapping pair once.
        // Touching edges are no overlap: beside a child at x 0 and 100 wide, one at x 100 is
        // clear, one at x 99 is reported.
        for (const auto& other : shown)
            if (other.first.Intersects(place))
                wrong.push_back(name(child) + " over " + name(other.second));
        shown.push_back({place, child});
    }
    return wrong;
}

TEST_F(MainWindowTest, ScreenshotsOfEachSettingsPanel)
{
    // Settings and preset file are in place before the window is built.
    seed({{"SHOW_BAR_LEFT", "1"},
          {"SHOW_PANEL_CONTROL", "0"},
          {"SHOW_PANEL_HOTKEYPANEL", "1"},
          {"SHOW_PANEL_TEXT_AUTOTEXTPANEL", "1"},
          {"SHOW_PANEL_TEXT_SPEAKERCHANGEPANEL", "1"}});
    // A preset a transcriber uses, in its fonts and colours.
    ASSERT_TRUE(wxFileName::Mkdir(dir->file("presets")));
    ASSERT_TRUE(mireltest::writeBytes(dir->file("presets/Interviews.pre"),
                                      "AUTOTEXT_0=Interviewer: \r\nAUTOTEXT_FONT_0=DejaVu Sans:11:1:0:0\r\n"
                                      "AUTOTEXT_1=Respondent: \r\nAUTOTEXT_FONT_1=DejaVu Sans:11:1:0:0\r\n"
                                      "AUTOTEXT_COLOUR_1=0,0,160\r\nAUTOTEXT_2=(laughs)\r\n"
                                      "AUTOTEXT_FONT_2=DejaVu Serif:11:0:0:1\r\nAUTOTEXT_COLOUR_2=128,128,128\r\n"
                                      "AUTOTEXT_3=(inaudible)\r\nAUTOTEXT_COLOUR_3=200,0,0\r\n"));
    build(wxSize(1200, 1000));

    // One picture: its file name, the outer panel to grab and the nested panels to open within it.
    struct Shot {
        const char* file;
        HidingPanel* panel;
        std::vector<HidingPanel*> nested;
    };
    // The text settings panel comes twice with different nested panels open, so that the autotexts
    // get a picture of their own.
    const Shot shots[] = {
        {"settings-control.png",
         frame->getControlPanel(),
         {frame->getControlPanel()->getPlaybackPanel(), frame->getControlPanel()->getHotkeyPanel()}},
        {"settings-general.png", frame->getGeneralPanel(), {}},
        {"settings-search.png", frame->getSearchPanel(), {}},
        {"settings-autosave.png", frame->getAutosavePanel(), {}},
        {"settings-text.png",
         frame->getTextSettingsPanel(),
         {frame->getTextSettingsPanel()->getTimestampPanel(), frame->getTextSettingsPanel()->getSpeakerChangePanel()}},
        {"settings-autotexts.png", frame->getTextSettingsPanel(), {frame->getTextSettingsPanel()->getAutotextPanel()}},
    };
    for (const Shot& shot : shots) {
        // Each shot starts from the same state, with the outer panels hidden, so what the previous
        // shot opened neither takes room in the bar nor gets into the picture.
        for (HidingPanel* panel : std::initializer_list<HidingPanel*>{
                 frame->getControlPanel(), frame->getGeneralPanel(), frame->getSearchPanel(), frame->getAutosavePanel(),
                 frame->getTextSettingsPanel()})
            panel->Hide();
        for (HidingPanel* nested : std::initializer_list<HidingPanel*>{
                 frame->getTextSettingsPanel()->getTimestampPanel(), frame->getTextSettingsPanel()->getAutotextPanel(),
                 frame->getTextSettingsPanel()->getSpeakerChangePanel(), frame->getControlPanel()->getHotkeyPanel()})
            nested->Hide();
        // The nested panels are opened while the outer one is still hidden, so it appears with its
        // contents already chosen.
        for (HidingPanel* nested : shot.nested)
            nested->Show(true);
        shot.panel->Show(true);
        frame->Refresh();
        pumpFor(400);
        // The bar may widen for the panel; the transparent controls take
        // their backgrounds anew after that.
        pumpFor(600);
        // Grabbed only after both waits, since an earlier picture could show the old width or
        // stale backgrounds.
        const wxImage image = mireltest::grabWindow(shot.panel);
        // A picture that cannot be saved ends the test, while a misplaced control only adds a
        // failure and the remaining pictures are still made.
        ASSERT_TRUE(mireltest::saveScreen(image, shot.file)) << shot.file;
        EXPECT_EQ(misplacedChildren(shot.panel), std::vector<std::string>()) << shot.file;
        // The check looks at direct children only, so the controls inside a nested panel need a
        // call of their own.
        for (HidingPanel* nested : shot.nested)
            EXPECT_EQ(misplacedChildren(nested), std::vector<std::string>()) << shot.file;
        // Screen coordinates, because bar, panel and editor area are not placed relative to one
        // common parent.
        const wxRect bar(frame->getBar(EdgeBar::Left)->GetScreenRect());
        EXPECT_TRUE(bar.Contains(shot.panel->GetScreenRect())) << shot.file << " sticks out of the bar";
        const wxRect editorArea(frame->getEditor()->GetParent()->GetScreenRect());
        EXPECT_FALSE(editorArea.Intersects(shot.panel->GetScreenRect())) << shot.file << " under the editor area";
    }
}

}  // namespace
