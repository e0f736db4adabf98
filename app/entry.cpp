// The program's entry point.
#include "app/main.h"

#include <csignal>
#include <cstdlib>

wxIMPLEMENT_APP_NO_MAIN(MirelApp);

int main(int argc, char** argv)
{
    // The system-wide hot keys are an X11 layer: GTK must run on X11, also
    // under a Wayland session (through XWayland).
    setenv("GDK_BACKEND", "x11", 1);
    // Under a file-size limit (ulimit -f) a write past it would end the
    // process with the unsaved text; ignored, the write fails with its error
    // and the save says so, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    return wxEntry(argc, argv);
}
