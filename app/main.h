// The application object: start-up, the application-wide key filter and
// shut-down.
#pragma once

#include <wx/app.h>

class MirelApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;
};

wxDECLARE_APP(MirelApp);
