// The popup under a file button: a few command rows and, optionally, the
// entries of a recent-file list (four settings "<prefix>1" to "<prefix>4" in
// mainPrefs, the most recent first). A click on a row is posted to the owner
// as a button-clicked command.
#pragma once

#include "controls/RecentFiles.h"

#include <wx/bitmap.h>
#include <wx/popupwin.h>
#include <wx/timer.h>

#include <vector>

struct popupCommand {
    wxString label;
    long id;
};

class OpenFilePopup : public wxPopupWindow {
public:
    static const int WIDTH = popupRows::WIDTH;

    OpenFilePopup(wxWindow* owner, int id, wxString prefix);
    ~OpenFilePopup() override;

    // Puts the path at the head of the list under the prefix in mainPrefs
    // (putFirstInRecentList).
    static void sortFileList(wxString path, wxString prefix);

    void addCommand(wxString label, long id);
    void Assign(wxWindow* anchor);

    // Hide() is the toolkit's: Show(false).
    bool Show(bool show = true) override;

    void recalcSize();
    void setBackground();
    void drawBackground(wxDC& dc);

    const wxString& getPrefix() const { return prefix; }
    wxWindow* getAnchor() const { return anchor; }
    int getRowCount() const { return rowCount; }
    const std::vector<popupCommand>& getCommands() const { return commands; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnErase(wxEraseEvent& event);
    void OnClick(wxMouseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnObjectEnter(wxMouseEvent& event);
    void OnObjectLeave(wxMouseEvent& event);
    void OnObjectClick(wxMouseEvent& event);
    void OnObjectMotion(wxMouseEvent& event);
    void onHideTimer(wxTimerEvent& event);

    bool showsList() const { return !prefix.empty(); }
    int pointerX() const;
    bool pointerOver(wxWindow* window) const;
    void applyShape();
    void post(long id, const wxString& text);

    wxWindow* owner;
    wxWindow* anchor;
    wxBitmap background;
    wxString prefix;
    int rowCount;
    std::vector<popupCommand> commands;
    wxTimer hideTimer;
    // After a click on the anchor, until the pointer moves: no showing.
    bool heldBack = false;
    wxPoint heldBackAt;
};
