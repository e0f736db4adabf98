#include "app/main.h"

bool MirelApp::OnInit()
{
    return false;
}

int MirelApp::OnExit()
{
    return 0;
}
