/*
 * Carries a panel pointer through a drag as raw bytes, while the lifetime of the object made with
 * a panel sets and clears the single process-wide record that panelInFlight reads.
 */
#include "controls/PanelDropObject.h"

#include <cstring>

namespace {
wxPanel* flyingPanel = nullptr;
}

PanelDropObject::PanelDropObject(dropData data)
    : wxDataObjectSimple(panelFormat()), data(data), inFlight(data.panel != nullptr)
{
    if (inFlight)
        flyingPanel = data.panel;
}

PanelDropObject::~PanelDropObject()
{
    // A later drag's object may have taken over the record, so it is cleared only while it still
    // names this panel.
    if (inFlight && flyingPanel == data.panel)
        flyingPanel = nullptr;
}

size_t PanelDropObject::GetDataSize() const
{
    return sizeof(dropData);
}

bool PanelDropObject::GetDataHere(void* buf) const
{
    std::memcpy(buf, &data, sizeof(dropData));
    return true;
}

bool PanelDropObject::SetData(size_t len, const void* buf)
{
    if (!buf || len < sizeof(dropData))
        return false;
    std::memcpy(&data, buf, sizeof(dropData));
    return true;
}

wxPanel* PanelDropObject::panelInFlight()
{
    return flyingPanel;
}

const wxDataFormat& PanelDropObject::panelFormat()
{
    static const wxDataFormat format("application/x-mirel-panel");
    return format;
}
