// The program's entry point.
#include "app/main.h"

#include <cstdlib>

wxIMPLEMENT_APP_NO_MAIN(MirelApp);

int main(int argc, char** argv)
{
    // The system-wide hot keys are an X11 layer: GTK must run on X11, also
    // under a Wayland session (through XWayland).
    setenv("GDK_BACKEND", "x11", 1);
    return wxEntry(argc, argv);
}
