// A titled panel that folds up to its 22-pixel title bar and unfolds again
// when its title is clicked; unless fixed, it can be dragged by the grip to
// the right of its title into another edge bar. "Hidden" means collapsed:
// the window itself stays shown, so callers ask isHiding(), not IsShown().
#pragma once

#include "controls/MouseSaver.h"
#include "controls/PanelRules.h"
#include "controls/TransparentPanel.h"

#include <wx/dnd.h>

class HidingPanel : public MouseSavePanel, public BackgroundPainter {
public:
    static const int TITLE_HEIGHT = 22;

    HidingPanel(const wxString& title, wxPanel* parent, bool fixed,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~HidingPanel() override;

    bool isHiding() const { return hiding; }
    void setStatic(bool isStatic) { staticPanel = isStatic; }
    bool isStatic() const { return staticPanel; }
    bool isFixed() const { return fixedPanel; }
    int getTitleZoneWidth() const { return titleZoneWidth; }
    bool isMouseOverTitle() const { return mouseOverTitle; }
    const wxString& getTitle() const { return title; }
    int getExpandedWidth() const { return expandedWidth; }
    // The width the panel takes when expanded; an expanded panel takes it
    // at once.
    void setExpandedWidth(int width);

    // Show(true) expands, Show(false) collapses (collapse); neither hides
    // the window. The toolkit's Hide() is Show(false), so it collapses too,
    // whatever the pointer it is called through.
    bool Show(bool show = true) override;
    // An unfolded panel lays its contents out only once it has the room
    // they need: until its new size is taken, GTK's check boxes would be
    // squeezed below their own sizes.
    bool Layout() override;
    // Collapses to the title bar (a bar: to its handle). Always true.
    virtual bool collapse();

    // Children that draw no background of their own show the tile.
    void paintBackground(wxDC& dc, const wxRect& area) override;

    virtual void OnClick(wxMouseEvent& event);
    virtual void OnMotion(wxMouseEvent& event);
    virtual void OnPaint(wxPaintEvent& event);
    void onErase(wxEraseEvent&) {}
    void OnLeave(wxMouseEvent& event);

    // Whether a panel is being dragged, from the press on its grip until it
    // has its place (the bars it opened on the way closed again).
    static bool isDragRunning() { return dragRunning; }

    // The log text of a drag's result.
    static wxString dragResultText(wxDragResult result);

protected:
    // True for a point of the title bar's rows (0 < y <= 21).
    static bool inTitleRows(int y) { return y > 0 && y < TITLE_HEIGHT; }
    void tileBackground(wxDC& dc, const wxRect& area);
    void applySize(const wxSize& size);
    // The size the panel takes when expanded.
    virtual wxSize expandedSize() const { return wxSize(expandedWidth, expandedHeight); }

    bool hiding;
    wxPanel* parentPanel;
    int expandedHeight;
    int expandedWidth;
    bool staticPanel;
    bool fixedPanel;
    int titleZoneWidth;
    bool mouseOverTitle;
    wxString title;

private:
    static bool dragRunning;
    void runDrag();
    // The grip's marks over the width, one picture drawn in one step: the
    // marks one by one took a drawing call every few pixels.
    const wxBitmap& gripOfWidth(int width);
    wxBitmap grip;
    void onPaintEvent(wxPaintEvent& event) { OnPaint(event); }
    void onLeftUp(wxMouseEvent& event) { OnClick(event); }
    void onMotionEvent(wxMouseEvent& event) { OnMotion(event); }
};
