// The update check at start-up: asks the update server, asks the user, and
// shows the installer's download in a small borderless window, whose Cancel
// button (or Esc) ends the download; nothing downloaded is left behind.
#pragma once

#include "app/UpdateCheck.h"

#include <wx/dialog.h>

#include <memory>

class Loader;
class wxPaintEvent;

// The program's version number as the update server knows it: the
// project's version in the build (MIREL_VERSION).
extern const char* const UPDATE_VERSION;

class UpdateDlg : public wxDialog {
public:
    explicit UpdateDlg(const wxString& title);
    ~UpdateDlg() override;

    // Runs the check, the question and the download; one of UpdateResult.
    // The settings read: UPDATE_SERVER (empty: no check), PROXY,
    // UPDATE_PUBLIC_KEY and PREFERENCE_PATH. A new version without a usable
    // key gives UPDATE_DOWNLOAD_FAILED at once, without the question.
    int getUpdate(wxString version);

    // The verified installer after a result of UPDATE_DOWNLOADED.
    const wxString& installerPath() const { return installer; }

    // The wait for connecting and for each piece of data (5 s).
    void setTimeout(long seconds) { timeoutSeconds = seconds; }
    // The longest the version request and the download may take as a whole.
    void setDeadlines(long checkSeconds, long downloadSeconds)
    {
        checkDeadline = checkSeconds;
        downloadDeadline = downloadSeconds;
    }
    // The progress shown (0 to 100).
    int shownPercent() const { return percent; }

private:
    void onPaint(wxPaintEvent& event);
    void showProgress(int newPercent);
    // Lets the window paint and its Cancel button work for the given time,
    // or until the download is cancelled.
    void paintFor(int ms);
    // Handles what waits for the window once.
    void handleWindowEvents();

    std::unique_ptr<Loader> loader;
    int percent = 0;
    wxString caption;
    wxString installer;
    long timeoutSeconds = 5;
    long checkDeadline = 10;
    long downloadDeadline = 600;
    bool cancelled = false;  // the user pressed Cancel during the download
};

// The start-up's update step: runs the dialog's check and starts a downloaded
// installer. True when the installer runs, so the program must end; when it
// cannot be had or started, the user is told to update by hand.
bool runUpdateStep(UpdateDlg& dialog, const wxString& programFolder);
