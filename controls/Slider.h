// The program's owner-drawn horizontal slider for an integer value in a
// range: an optional caption, a rounded track filled in orange up to the
// value, a knob and optional ticks with short labels. A value that the user
// sets by clicking or dragging is reported to the parent as a queued
// "Value changed by User" message with the slider's id and the value as its
// extra long; values the owner sets are never reported back.
#pragma once

#include <map>

#include <wx/string.h>

#include "controls/MouseSaver.h"

// Tick value to tick label, in ascending order of value.
typedef std::map<long, wxString> tickMap;

class Slider : public MouseSavePanel {
public:
    Slider(const wxString& label, wxColour colour, int id, wxWindow* parent, const wxPoint& pos,
           const wxSize& size, int labelWidth, bool snapToTicksOnly);

    // Adds a tick or replaces the label of the tick at that value.
    void AddTick(long value, wxString label);
    // The value is not brought into the new range; owners call setValue.
    void setRange(long min, long max);
    // Snaps (when snapping to ticks only), brings into the range, repaints.
    // Posts nothing.
    void setValue(long v);
    long getValue() const { return value; }
    void validate();

    // The track in window coordinates.
    wxRect GetSliderRect();
    // The value under a horizontal position (not repainted, not posted).
    void setValFromPos(int x);
    void notifyUserEvent();
    // Repaints at once.
    void redraw();

    const tickMap& getTicks() const { return ticks; }
    // The tick nearest to v (of two equally near, the lower); v when there
    // are no ticks.
    long nearestTick(long v) const;

protected:
    wxSize DoGetBestSize() const override { return GetSize(); }

private:
    void Paint(wxDC& dc);
    void OnPaint(wxPaintEvent& event);
    void OnClick(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void onErase(wxEraseEvent&) {}
    void takeFromPointer(wxMouseEvent& event);
    long clampToRange(long v) const;
    bool hasRange() const { return maxValue > minValue; }
    static wxFont captionFont();

    wxWindow* parent;
    long minValue = 0;
    long maxValue = 0;
    long value = 0;
    bool snapToTicksOnly;
    wxColour colour;
    tickMap ticks;
    wxString label;
    int labelWidth;
    int id;
};
