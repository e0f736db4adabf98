// Every control of the kit in one window on the program's grey background,
// saved as controls.png in the build's screens folder so that the look can
// be checked by eye.
#include <gtest/gtest.h>

#include <wx/dcbuffer.h>
#include <wx/sizer.h>

#include "ControlTestKit.h"
#include "support/ScreenGrab.h"
#include "app/Drawing.h"
#include "app/Ids.h"
#include "app/PreferenceManager.h"
#include "app/images.h"
#include "controls/BitmapButton.h"
#include "controls/ColourChooserButton.h"
#include "controls/DropDownCtrl.h"
#include "controls/InputCtrl.h"
#include "controls/KeyPicker.h"
#include "controls/MirelAutoToolTip.h"
#include "controls/MirelButton.h"
#include "controls/Slider.h"
#include "controls/SpinCtrl.h"
#include "support/TestSupport.h"

using namespace controltest;

namespace {

// A settings panel as the main window paints it: the grey tile.
class GreyPanel : public wxPanel, public BackgroundPainter {
public:
    explicit GreyPanel(wxWindow* parent) : wxPanel(parent)
    {
        // Tells the toolkit not to erase the background itself, as buffered painting needs: the
        // paint handler covers the whole client area.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetBackgroundColour(wxColour(207, 207, 207));
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            BufferedPaintDC dc(this);
            paintBackground(dc, wxRect(GetClientSize()));
        });
    }
    // Serves both the panel's own paint handler, with the whole client area, and controls that ask
    // for the background behind them.
    void paintBackground(wxDC& dc, const wxRect& area) override
    {
        // Aligned to the panel's origin, so every child sees its own part.
        wxBitmap tile(*images->grey_bg);
        // Steps back to the tile edge at or before the area. With a tile 50 wide and an area from
        // x 130, 20 wide, x0 is 130 - 30 = 100 and the width 149 - 100 + 1 = 50; the 1 is there
        // because GetRight() is the last pixel inside. The area must not start at a negative
        // position: the remainder would be negative too, and tiling would start at 0, to the right
        // of the area's edge.
        int x0 = area.x - area.x % tile.GetWidth();
        int y0 = area.y - area.y % tile.GetHeight();
        tileBitmap(dc, wxRect(x0, y0, area.GetRight() - x0 + 1, area.GetBottom() - y0 + 1), tile);
    }
};

// Makes a new bitmap on each call, so no two controls share one. The image must not be null, as it
// is dereferenced.
wxBitmap* picture(const wxImage* image)
{
    return new wxBitmap(*image);
}

}  // namespace

// Passes when the window appears and the picture is saved; no pixel is compared, so a change in
// the look does not fail it.
TEST(Gallery, EveryControlInOneWindow)
{
    // Has to come first: the pictures below and the panel's painting read through the images
    // pointer.
    ensureImages();
    // A global that is filled before the key pickers with the same preference names are built. One
    // entry has modifiers and the other has none, so the picture covers both forms.
    hotKeyPrefs = new PreferenceManager("");
    hotKeyPrefs->Add("PLAY_HOTKEY", "CTRL+SHIFT+83");
    hotKeyPrefs->Add("REWIND_HOTKEY", "348");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "controls", wxPoint(0, 0), wxSize(560, 420));
    auto* panel = new GreyPanel(frame);
    const wxColour grey(207, 207, 207);
    const wxFont caption(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // The buttons in this row differ in their arguments on purpose: with and without a second
    // picture, and with different pairs of flags.
    buttons->Add(new BitmapButton(panel, ID_REWIND, wxDefaultPosition, wxDefaultSize,
                                  picture(images->rew), nullptr, false, true),
                 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    auto* play = new BitmapButton(panel, ID_PLAYPAUSE, wxDefaultPosition, wxDefaultSize,
                                  picture(images->play), picture(images->pause), true, false);
    buttons->Add(play, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    buttons->Add(new BitmapButton(panel, ID_FORWARD, wxDefaultPosition, wxDefaultSize,
                                  picture(images->forw), nullptr, false, true),
                 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    buttons->Add(new BitmapButton(panel, ID_ZOOM_IN, wxDefaultPosition, wxDefaultSize,
                                  picture(images->zoom_in), picture(images->zoom_in_active),
                                  false, false),
                 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    auto* bold = new BitmapButton(panel, ID_FONT_BOLD, wxDefaultPosition, wxDefaultSize,
                                  picture(images->bold_normal), picture(images->bold_active), true,
                                  false);
    // Shown selected, beside the play button, which stays in its initial state.
    bold->setSelected(true);
    buttons->Add(bold, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    auto* colour = new ColourChooserButton(panel, ID_FONT_COLOUR, wxDefaultPosition,
                                           wxDefaultSize, picture(images->button_normal),
                                           picture(images->button_active), wxNullColour);
    colour->setColour(wxColour(200, 30, 30));
    buttons->Add(colour, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    buttons->Add(new MirelButton(panel, ID_MARK_ALL, wxDefaultPosition, wxSize(-1, 24), "Mark all",
                                 false, grey),
                 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);

    auto* fields = new wxBoxSizer(wxHORIZONTAL);
    fields->Add(new InputCtrl(panel, ID_SEARCH_TEXT, "search text", wxDefaultPosition,
                              wxSize(140, -1), grey, picture(images->grey_bg), 0),
                0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    // The two spin controls differ in their background: this one gets no colour and no picture,
    // the next one the grey and the tile.
    fields->Add(new SpinCtrl(panel, ID_FONT_SIZE, wxDefaultPosition, wxSize(25, 18), wxNullColour,
                             nullptr, 6, 40, 12),
                0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    fields->Add(new SpinCtrl(panel, ID_AUTOSAVE_TIME, wxDefaultPosition, wxSize(25, 18), grey,
                             picture(images->grey_bg), 1, 60, 5),
                0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    // A fixed list, so the open drop-down has the same entries whatever fonts the machine has
    // installed.
    wxArrayString faces;
    for (const char* face : {"DejaVu Sans", "DejaVu Serif", "Liberation Mono", "Liberation Sans"})
        faces.Add(face);
    auto* drop = new DropDownCtrl(panel, ID_FONT_FACE, "DejaVu Sans", faces, wxDefaultPosition,
                                  wxSize(130, -1));
    fields->Add(drop, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);

    auto* keys = new wxBoxSizer(wxHORIZONTAL);
    auto* playKey = new KeyPicker(panel, "PLAY_HOTKEY", wxDefaultPosition, wxSize(130, 20), -1);
    playKey->setLabel("Play / pause", caption, wxColour(112, 112, 112), 90);
    keys->Add(playKey, 0, wxALL, 4);
    auto* rewindKey = new KeyPicker(panel, "REWIND_HOTKEY", wxDefaultPosition, wxSize(75, 20), -1);
    rewindKey->setLabel("Rewind", caption, wxColour(112, 112, 112), 90);
    keys->Add(rewindKey, 0, wxALL, 4);

    auto* seek = new Slider("Seek time", grey, ID_SLIDER_SEEK, panel, wxDefaultPosition,
                            wxSize(400, 28), 90, true);
    seek->setRange(0, 10000);
    // Gives 21 ticks, of which only the multiples of 2000 carry text: 0, 2000 and 4000 read "0",
    // "2" and "4", while 500 % 2000 is not zero and leaves the tick at 500 bare.
    for (long t = 0; t <= 10000; t += 500)
        seek->AddTick(t, t % 2000 ? wxString() : wxString::Format("%ld", t / 1000));
    seek->setValue(3000);
    // Builds a slider on the panel in the same order as the seek slider above: the range first,
    // then the ticks and the value that lie within it.
    auto ticked = [&](const wxString& label, int id, long min, long max,
                      std::vector<std::pair<long, wxString>> ticks, long value) {
        auto* slider = new Slider(label, grey, id, panel, wxDefaultPosition, wxSize(400, 28), 90,
                                  false);
        slider->setRange(min, max);
        for (const auto& tick : ticks)
            slider->AddTick(tick.first, tick.second);
        slider->setValue(value);
        return slider;
    };
    Slider* volume = ticked("Volume", ID_SLIDER_VOLUME, 0, 100,
                            {{0, "0"}, {50, "50"}, {100, "100"}}, 80);
    // The values are hundredths of the factor on the label, so 50 reads "0.5" and the value 100
    // stands at the tick "1".
    Slider* rate = ticked("Rate", ID_SLIDER_RATE, 50, 200, {{50, "0.5"}, {100, "1"}, {200, "2"}},
                          100);
    // The plain form: no label, no ticks and a height of 12 instead of 28. The value 21000 of
    // 60000 puts it 35 percent along.
    auto* position = new Slider("", grey, ID_PLAYER_SLIDER, panel, wxDefaultPosition,
                                wxSize(400, 12), 0, false);
    position->setRange(0, 60000);
    position->setValue(21000);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(buttons, 0, wxALL, 6);
    column->Add(keys, 0, wxALL, 6);
    column->Add(fields, 0, wxALL, 6);
    for (Slider* slider : {seek, volume, rate})
        column->Add(slider, 0, wxLEFT | wxTOP, 10);
    column->Add(position, 0, wxLEFT | wxTOP, 10);
    // The panel takes over the column and the row sizers nested in it, and frees them with itself.
    panel->SetSizer(column);
    // Left out of the sizer, so it keeps this place: x 300 to 540 and y 330 to 390, near the lower
    // right corner of the window.
    auto* bubbleParent = new wxPanel(panel, wxID_ANY, wxPoint(300, 330), wxSize(240, 60));
    bubbleParent->SetBackgroundColour(wxColour(255, 255, 255));
    auto* bubble = new MirelAutoToolTip(bubbleParent);

    frame->Show();
    frame->Layout();
    // Without a window on the screen there would be nothing to grab, so the test stops here in
    // that case.
    ASSERT_TRUE(mireltest::pumpUntil([&] { return frame->IsShownOnScreen(); }));
    mireltest::pumpFor(200);
    bubble->ShowMsg("Saved");
    clickAt(drop, wxPoint(20, 9));  // the list open below its face
    moveTo(drop, wxPoint(20, 9));
    // Lets the open list and the message be painted before the picture is taken.
    mireltest::pumpFor(300);

    wxImage shot = grab(frame);
    EXPECT_TRUE(mireltest::saveScreen(shot, "controls.png"));

    frame->Destroy();
    // The queued deletion of the window runs here, so the key pickers are gone before the
    // preferences they were built on are deleted.
    mireltest::pumpFor(30);
    delete hotKeyPrefs;
    // Cleared so that a later test in the same program does not find a pointer to deleted
    // preferences.
    hotKeyPrefs = nullptr;
}
