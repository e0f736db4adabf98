#include "MainWindowFixture.h"

#include "controls/HidingBar.h"

#include <iostream>

TEST_F(MainWindowTest, Diagnose)
{
    build();
    mireltest::pumpFor(1000);
    auto dump = [](const char* name, wxWindow* w) {
        std::cerr << name << " pos " << w->GetPosition().x << "," << w->GetPosition().y << " size " << w->GetSize().x << "x" << w->GetSize().y
                  << " min " << w->GetMinSize().x << "x" << w->GetMinSize().y << " best " << w->GetBestSize().x << "x" << w->GetBestSize().y << "\n";
    };
    for (wxWindow* c : frame->GetChildren()) std::cerr << "child " << c->GetClassInfo()->GetClassName() << " top " << c->IsTopLevel() << "\n";
    dump("frame", frame);
    dump("main", frame->getMainPanel());
    dump("top", frame->getBar(EdgeBar::Top));
    dump("bottom", frame->getBar(EdgeBar::Bottom));
    dump("left", frame->getBar(EdgeBar::Left));
    dump("wavepanel", wxWindow::FindWindowById(150, frame));
    dump("editor", (wxWindow*)frame->getEditor());
}
