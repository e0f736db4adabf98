#include "app/UpdateDlg.h"

#include "app/LoadingTimer.h"
#include "app/PreferenceManager.h"
#include "app/SettingKeys.h"
#include "app/Util.h"

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stdpaths.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

const char* const UPDATE_VERSION = MIREL_VERSION;

namespace {

wxString updateFolder()
{
    const wxString programFolder = wxPathOnly(wxStandardPaths::Get().GetExecutablePath());
    return checkAndCreateDir(setting(keys::PREFERENCE_PATH), programFolder, "update");
}

}  // namespace

UpdateDlg::UpdateDlg(const wxString& title)
    : wxDialog(nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(250, 200), wxSTAY_ON_TOP),
      loader(std::make_unique<Loader>(this))
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &UpdateDlg::onPaint, this);
    // A sizer keeps the button at the foot; a sole child would be stretched
    // over the whole window.
    auto* cancel = new wxButton(this, wxID_CANCEL, textOrKey("LOAD_CANCEL"));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddStretchSpacer();
    column->Add(cancel, wxSizerFlags().Centre().Border(wxALL, 8));
    SetSizer(column);
    Layout();
    // The dialog's Esc presses this button too.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { cancelled = true; }, wxID_CANCEL);
    Centre(wxBOTH);
}

UpdateDlg::~UpdateDlg() = default;

int UpdateDlg::getUpdate(wxString version)
{
    UpdateConnection connection;
    connection.server = setting(keys::UPDATE_SERVER);
    connection.proxy = setting(keys::PROXY);
    connection.timeoutSeconds = timeoutSeconds;
    connection.checkSeconds = checkDeadline;
    connection.downloadSeconds = downloadDeadline;
    if (connection.server.empty())
        return UPDATE_CHECK_FAILED;

    wxString identifier;
    const VersionAnswer answer = askForNewVersion(connection, version, identifier);
    if (answer == VersionAnswer::Failed)
        return UPDATE_CHECK_FAILED;
    wxLogMessage("NO ERROR WHILE UPDATE-CHECK");
    if (answer == VersionAnswer::NoUpdate)
        return UPDATE_NONE;

    wxLogMessage("NEW VERSION AVAILABLE");
    // Without a key no installer can be checked, so none would be started:
    // a Yes would lead nowhere. The user learns of the new version from the
    // message that asks to update by hand instead.
    std::vector<unsigned char> key;
    if (!decodePublicKey(setting(keys::UPDATE_PUBLIC_KEY), key)) {
        wxLogMessage("Update not offered: no usable key in UPDATE_PUBLIC_KEY to check it");
        return UPDATE_DOWNLOAD_FAILED;
    }
    wxMessageDialog question(this, text("LOAD_UPDATE"), text("QUESTION_TITLE"),
                             wxYES_NO | wxCENTRE | wxICON_QUESTION | wxSTAY_ON_TOP);
    if (question.ShowModal() != wxID_YES)
        return UPDATE_DECLINED;

    cancelled = false;
    Show();
    showProgress(0);
    paintFor(500);
    connection.keepGoing = [this] {
        handleWindowEvents();
        return !cancelled;
    };
    if (!cancelled)
        installer = fetchInstaller(connection, identifier, setting(keys::UPDATE_PUBLIC_KEY), updateFolder(),
                                   [this](long long received, long long total) {
                                       const int now = static_cast<int>(100.0 / total * received);
                                       if (now == percent)
                                           return;
                                       showProgress(now);
                                       paintFor(40);
                                   });
    Hide();
    if (cancelled) {
        // The user chose to go on without the update: no message about it.
        wxLogMessage("Update download cancelled");
        installer.clear();
        return UPDATE_DECLINED;
    }
    return installer.empty() ? UPDATE_DOWNLOAD_FAILED : UPDATE_DOWNLOADED;
}

void UpdateDlg::showProgress(int newPercent)
{
    percent = newPercent;
    caption = text("UPDATE_IS_LOADING");
    Refresh();
}

void UpdateDlg::handleWindowEvents()
{
    // No event loop runs yet during the start-up: a passing one serves the
    // paint events and the clicks and keys of this window, the only one
    // there is while it shows.
    const long categories = wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT;
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
        loop->YieldFor(categories);
    } else {
        wxGUIEventLoop passing;
        wxEventLoopActivator active(&passing);
        passing.YieldFor(categories);
    }
}

void UpdateDlg::paintFor(int ms)
{
    wxStopWatch watch;
    do {
        handleWindowEvents();
        wxMilliSleep(5);
    } while (watch.Time() < ms && !cancelled);
}

void UpdateDlg::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    // The animation fills the window above its button.
    const wxWindow* cancel = FindWindow(wxID_CANCEL);
    const int height = cancel ? cancel->GetPosition().y - 8 : GetSize().y;
    loader->draw(dc, percent, wxRect(0, 0, GetSize().x, height), caption);
}

bool runUpdateStep(UpdateDlg& dialog, const wxString& programFolder)
{
    const int result = dialog.getUpdate(UPDATE_VERSION);
    bool running = false;
    if (result == UPDATE_DOWNLOADED)
        running = installerRuns(startInstaller(dialog.installerPath(), programFolder));
    if (result == UPDATE_DOWNLOAD_FAILED || (result == UPDATE_DOWNLOADED && !running))
        showErrorMessage(text("ERROR_START_UPDATE"));
    wxLogMessage("UPDATE-CHECK PASSED");
    return running;
}
