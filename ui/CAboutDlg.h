#pragma once
// The About box: program name, version and build date, the project's notices, links to the
// documentation and to the folder of the log file, and a picture. Run modally, closed with "OK".

#include <wx/dialog.h>

#include "lmlib/lString.h"

class CStaticLink;

class CAboutDlg : public wxDialog {
public:
    // Control ids.
    static constexpr int VersionId = 1044;
    static constexpr int BuildDateId = 1045;
    static constexpr int DocumentationLinkId = 1046;
    static constexpr int LogFolderLinkId = 1047;

    // captionSuffix: the text that follows the version in the main window's caption;
    // logFileName: the log file's name (empty: the default one), whose folder the box links to.
    CAboutDlg(wxWindow* parent, const lString& captionSuffix, const lString& logFileName);

    // "(" + the build date as "Mmm dd yyyy", the day right-aligned in two characters + ")".
    static lString BuildDateText();

private:
    void OnInitDialog(const lString& captionSuffix);
};
