// The format bar on its own: its messages, loading a format, enabling, the
// two forms and what the floating one draws.
#include "TextPanelTestKit.h"
#include "app/Ids.h"
#include "app/Message.h"
#include "app/Util.h"
#include "controls/BitmapButton.h"
#include "controls/DropDownCtrl.h"
#include "controls/SpinCtrl.h"
#include "editor/TextCtrlPanel.h"
#include "support/DialogCatcher.h"
#include "support/ScreenGrab.h"

#include <gtest/gtest.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

using namespace editortest;

namespace {

// A fixture with a floating bar on a shown frame that records events. The tests click the bar's
// controls by id, then compare the messages that reached the frame with what the bar reports about
// itself.
class FormatBar : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new RecordingFrame();
        // The last argument chooses the form: false gives the floating bar, true the embedded row
        // without clipboard buttons.
        bar = new TextCtrlPanel(frame->panel, ID_FORMAT_BAR, wxNullColour, false);
        bar->Move(40, 20);
        // The size field reports when it loses the focus: it starts without.
        auto* other = new wxTextCtrl(frame->panel, wxID_ANY, "", wxPoint(40, 200));
        showAndSettle(frame);
        other->SetFocus();
        frame->settle();
        // Cleared last, so that events from showing the window and moving the focus are not taken
        // for the test's own.
        frame->events.clear();
    }
    void TearDown() override
    {
        // A top-level window is deleted later, from the event loop. Pumping lets that happen
        // before the next test builds its frame; the bar goes with it as a descendant.
        frame->Destroy();
        mireltest::pumpFor(50);
    }
    template <class T> T* child(int id) { return dynamic_cast<T*>(bar->FindWindow(id)); }
    void click(int id)
    {
        clickAt(bar->FindWindow(id), wxPoint(12, 12));
        // The click's events have to be handled before the caller reads the bar or the record.
        frame->settle();
    }
    // The texts of the bar's own messages in order of arrival. Other events, such as the clipboard
    // buttons' clicks, are left out by type and id.
    std::vector<wxString> messages()
    {
        std::vector<wxString> out;
        for (const auto& event : frame->events)
            if (event.type == MIREL_EVT_MESSAGE && event.id == ID_FORMAT_BAR)
                out.push_back(event.text);
        return out;
    }

    EditorSettings settings;
    RecordingFrame* frame = nullptr;
    TextCtrlPanel* bar = nullptr;
};

TEST_F(FormatBar, EachChangeIsOneMessageAndTheBarIsReadBack)
{
    click(ID_FONT_BOLD);
    EXPECT_EQ(bar->getFont().GetWeight(), wxFONTWEIGHT_BOLD);
    click(ID_FONT_BOLD);
    EXPECT_EQ(bar->getFont().GetWeight(), wxFONTWEIGHT_NORMAL);
    click(ID_FONT_ITALIC);
    click(ID_FONT_UNDERLINE);
    // Switching bold on and off sends the same text, so a receiver learns the new state from
    // getFont() and not from the message.
    EXPECT_EQ(messages(), (std::vector<wxString>{"Bold Changed", "Bold Changed", "Italic Changed",
                                                 "Underline Changed"}));
    const wxFont font = bar->getFont();
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_TRUE(font.GetUnderlined());
    EXPECT_EQ(font.GetPointSize(), 12);

    // The face list and the size field report through the bar as well.
    postCommand(bar->GetEventHandler(), wxEVT_TEXT, ID_FONT_FACE);
    postCommand(bar->GetEventHandler(), wxEVT_SPINCTRL, ID_FONT_SIZE);
    frame->settle();
    // Positions 4 and 5 follow the four clicks above. at() throws if a message is missing instead
    // of reading past the end.
    EXPECT_EQ(messages().at(4), "Font Changed");
    EXPECT_EQ(messages().at(5), "Size Changed");
}

TEST_F(FormatBar, ColourDialogClosedByCancelStillReports)
{
    // Has to exist before the click, because the colour dialog is modal and would otherwise wait
    // for a user.
    mireltest::DialogCatcher catcher(wxID_CANCEL);
    click(ID_FONT_COLOUR);
    ASSERT_EQ(catcher.seen.size(), 1u);
    EXPECT_EQ(messages(), (std::vector<wxString>{"Colour Changed"}));
    // Cancelling keeps the colour though the message is sent, so a message does not prove that the
    // colour differs.
    EXPECT_EQ(bar->getColour(), *wxBLACK);
}

TEST_F(FormatBar, ClipboardButtonsArePassedOn)
{
    click(ID_COPY);
    click(ID_CUT);
    click(ID_PASTE);
    // The clicks travel up to the frame as plain button events and are not turned into a message
    // of the bar.
    EXPECT_EQ(frame->count(wxEVT_BUTTON, ID_COPY), 1);
    EXPECT_EQ(frame->count(wxEVT_BUTTON, ID_CUT), 1);
    EXPECT_EQ(frame->count(wxEVT_BUTTON, ID_PASTE), 1);
    EXPECT_TRUE(messages().empty());
}

TEST_F(FormatBar, LoadingAFormatPostsNothingAndKeepsAFaceTheListLacks)
{
    bar->setFont(textToFont("No Such Face Anywhere:18:1:1:0"), wxColour(10, 20, 30), 0);
    bar->setFont(textToFont("Liberation Serif:50:0:0:1"), wxColour(40, 50, 60), 0);
    // A message posted by one of the controls would arrive only now, so the check for none has to
    // come after this.
    frame->settle();
    EXPECT_TRUE(messages().empty());
    const wxFont font = bar->getFont();
    EXPECT_EQ(font.GetFaceName(), "Liberation Serif");
    EXPECT_EQ(font.GetPointSize(), 40);  // held within 6 .. 40
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_NORMAL);
    EXPECT_EQ(bar->getColour(), wxColour(40, 50, 60));
    bar->setFont(textToFont("No Such Face Anywhere:8:1:1:0"), *wxRED, 0);
    // A face that the list does not hold is still given back by name, so reading the bar does not
    // swap the text's font for another.
    EXPECT_EQ(bar->getFont().GetFaceName(), "No Such Face Anywhere");
    EXPECT_TRUE(bar->getFont().GetUnderlined());
}

TEST_F(FormatBar, DisablingGreysTheFormatControlsOnly)
{
    bar->Enable(false);
    for (int id : {ID_FONT_FACE, ID_FONT_BOLD, ID_FONT_ITALIC, ID_FONT_UNDERLINE, ID_FONT_COLOUR, ID_FONT_SIZE})
        EXPECT_FALSE(bar->FindWindow(id)->IsEnabled()) << id;
    for (int id : {ID_COPY, ID_CUT, ID_PASTE})
        EXPECT_TRUE(bar->FindWindow(id)->IsEnabled()) << id;
    // The disabled button has to stay silent while the copy button still gets through to the
    // frame.
    click(ID_FONT_BOLD);
    click(ID_COPY);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(frame->count(wxEVT_BUTTON, ID_COPY), 1);
}

TEST_F(FormatBar, FloatingBubbleAndEmbeddedRow)
{
    const wxSize floating = bar->GetSize();
    EXPECT_EQ(floating.x, 225);
    // The height is two rows: the buttons plus a gap of 8, then the taller of size field and face
    // list. With buttons of 24, a size field of 28 and a face list of 26 that makes 60, and the
    // bubble adds 30, so 90.
    const int rows = bar->FindWindow(ID_FONT_BOLD)->GetSize().y + 8
                     + std::max(bar->FindWindow(ID_FONT_SIZE)->GetSize().y, bar->FindWindow(ID_FONT_FACE)->GetSize().y);
    EXPECT_EQ(floating.y, rows + 30);

    // The pointer at the top edge, centred: pale fill below its tip.
    // Beside the pointer the parent shows through. The bar is grabbed until
    // both show (or the time is up), as a busy X server paints late. The
    // mouse pointer stays just above the tip, where a selection ends, or the
    // bar hides itself before a slow first paint is grabbed.
    mireltest::moveTo(frame->panel, wxPoint(150, 4));
    bar->ShowOn(wxPoint(150, 10), 0, false);
    // For a width of 225 this is 112, the column of the tip.
    const int cx = bar->GetSize().x / 2;
    // Kept outside the lambda so that, when the time runs out, the checks below print the colours
    // of the last grab.
    wxColour belowTip, beside;
    mireltest::pumpUntil(
        [&] {
            const wxImage face = mireltest::grabWindow(bar);
            belowTip = wxColour(face.GetRed(cx, 8), face.GetGreen(cx, 8), face.GetBlue(cx, 8));
            beside = wxColour(face.GetRed(4, 3), face.GetGreen(4, 3), face.GetBlue(4, 3));
            return belowTip == wxColour(245, 245, 245) && beside == wxColour(90, 140, 200);
        },
        15000);
    const auto rgb = [](const wxColour& c) { return c.GetAsString(wxC2S_CSS_SYNTAX).ToStdString(); };
    EXPECT_EQ(rgb(belowTip), "rgb(245, 245, 245)") << "shown: " << bar->IsShown();
    EXPECT_EQ(rgb(beside), "rgb(90, 140, 200)");

    auto* row = new TextCtrlPanel(frame->panel, wxID_ANY, wxColour(223, 223, 223), true);
    EXPECT_FALSE(row->FindWindow(ID_COPY));
    EXPECT_LT(row->GetSize().y, floating.y);
}

}  // namespace
