#pragma once

#include <string>

#include <wx/app.h>

#include "ui/ColumnsTextBox.h"

// The program: opens the runtime library, reads the command-line keys, applies the
// single-instance guard, runs the main window modally and closes the library, which ends the
// process.
class CDrevantaApp : public wxApp {
public:
    // Runs the whole program; returns only when the library could not end the process.
    bool OnInit() override;
    // Closes the library with exit code 0, which ends the process.
    int OnExit() override;

private:
    int ExitInstance();
};

// Shows a start-up text (the keys' help, a key error with the help, a notice) in an OK box
// captioned with the program file's name; with a console the text goes to standard output
// instead, like the library's reports.
void ShowStartupText(const std::string& text, BoxIcon icon);
