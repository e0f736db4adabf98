// The drag data of a collapsible panel: the panel itself, meaningful only in
// the process that started the drag.
#pragma once

#include <wx/dataobj.h>
#include <wx/panel.h>

struct dropData {
    wxPanel* panel;
};

class PanelDropObject : public wxDataObjectSimple {
public:
    // A data object made with a panel is the drag's own: for its lifetime
    // that panel is the panel in flight of this process. A drop target's
    // receiving object is made with a null panel.
    explicit PanelDropObject(dropData data);
    ~PanelDropObject() override;

    using wxDataObjectSimple::GetDataHere;
    using wxDataObjectSimple::GetDataSize;
    using wxDataObjectSimple::SetData;
    size_t GetDataSize() const override;
    bool GetDataHere(void* buf) const override;
    bool SetData(size_t len, const void* buf) override;

    wxPanel* getPanel() const { return data.panel; }

    // The panel of the drag this process is running, or null.
    static wxPanel* panelInFlight();
    // A named private format: the toolkit has no unnamed one here.
    static const wxDataFormat& panelFormat();

private:
    dropData data;
    bool inFlight;
};
