#include "app/main.h"

wxIMPLEMENT_APP(MirelApp);
