// A narrow bar that folds out from an 8-pixel handle strip and carries a logo
// button and a play/pause button. Every click on the bar goes on to the
// parent as a copy of the mouse event; the buttons post their clicks (ids 200
// and 201) to the bar.
#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>

class BitmapButton;

class MediaControlBar : public wxPanel {
public:
    MediaControlBar(wxWindow* parent, const wxSize& size);
    ~MediaControlBar() override;

    // Fold out to 32 x 72 / in to 32 x 8.
    void show();
    void hide();
    bool isCollapsed() const { return collapsed; }
    // The play/pause button shows the pause picture while playing.
    void setIsPlaying(bool playing);
    BitmapButton* getPlayPauseButton() const { return playPause; }

    void onEnter(wxMouseEvent& event);
    void onLeave(wxMouseEvent& event);

private:
    void onPaint(wxPaintEvent& event);
    void onClick(wxMouseEvent& event);

    wxWindow* parent;
    bool collapsed = true;
    wxBitmap* expandImage;
    wxBitmap* reduceImage;
    BitmapButton* logo = nullptr;
    BitmapButton* playPause = nullptr;
};
