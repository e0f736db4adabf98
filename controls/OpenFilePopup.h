// The popup under a file button: a few command rows and, optionally, the
// entries of a recent-file list (four settings "<prefix>1" to "<prefix>4" in
// mainPrefs, the most recent first). A click on a row is posted to the owner
// as a button-clicked command.
#pragma once

#include <wx/arrstr.h>
#include <wx/popupwin.h>
#include <wx/timer.h>

#include <functional>
#include <vector>

struct popupCommand {
    wxString label;
    long id;
};

class OpenFilePopup : public wxPopupWindow {
public:
    static const int WIDTH = 230;
    // Widest entry text, in the entry font.
    static const int ENTRY_LIMIT = WIDTH - 41;
    static const int ENTRY_COUNT = 4;

    OpenFilePopup(wxWindow* owner, int id, wxString prefix);
    ~OpenFilePopup() override;

    // Puts the path at the head of the list under the prefix, removing its
    // earlier place; the list keeps four entries.
    static void sortFileList(wxString path, wxString prefix);
    // The stored entries that are not empty, most recent first.
    static wxArrayString recentEntries(const wxString& prefix);

    void addCommand(wxString label, long id);
    void Assign(wxWindow* anchor);

    bool Show(bool show = true) override;
    virtual bool Hide() { return Show(false); }

    void recalcSize();
    void setBackground();
    void drawBackground(wxDC& dc);

    // Geometry shared by sizing, painting and clicking (popup pixels).
    static int popupHeight(int commandCount, int entryCount, bool withList);
    static int commandTop(int k) { return 25 + 22 * k; }
    static int separatorY(int commandCount) { return 22 * commandCount + 34; }
    static int titleTop(int commandCount) { return 22 * commandCount + 43; }
    static int entryTop(int commandCount, int k) { return 22 * commandCount + 61 + 18 * (k - 1); }
    // What a click at height y selects: a command row (0 and up), an entry
    // (ENTRY_BASE + 1 to + 4) or nothing (-1).
    static const int ENTRY_BASE = 1000;
    static int rowAt(int y, int commandCount, int entryCount, bool withList);
    // The entry as shown in its row: the path, else its file name, else the
    // name's beginning, "(...)" and its extension.
    static wxString fitEntry(const wxString& path, int limit,
                             const std::function<int(const wxString&)>& textWidth);

    const wxString& getPrefix() const { return prefix; }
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
    void onHideTimer(wxTimerEvent& event);

    bool showsList() const { return !prefix.empty(); }
    int pointerX() const;
    bool pointerOver(wxWindow* window) const;
    void applyShape();
    void post(long id, const wxString& text);

    wxWindow* owner;
    wxWindow* anchor;
    wxBitmap* background;
    wxString prefix;
    int rowCount;
    std::vector<popupCommand> commands;
    wxTimer hideTimer;

    wxDECLARE_EVENT_TABLE();
};
