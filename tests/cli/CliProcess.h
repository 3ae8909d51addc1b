#pragma once
// Runs the built drevanta-cli through the shell with its output captured in files: standard
// input is /dev/null (no terminal) and standard output a file, as in a script.

#include "tests/support/ProgramCopy.h"
#include "tests/support/TempDir.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace clitest {

struct CliResult {
    int ExitCode = -1;
    std::string Out;
    std::string Err;

    // Output lines with the log pane's stamp "hh:mm:ss.cc - " removed; lines without a stamp
    // stay as they are.
    std::vector<std::string> LogLines() const {
        static const std::regex stamp(R"(^\d{2}:\d{2}:\d{2}\.\d{2} - )");
        std::vector<std::string> lines;
        std::istringstream in(Out);
        for (std::string line; std::getline(in, line);)
            lines.push_back(std::regex_replace(line, stamp, ""));
        return lines;
    }
};

using testsupport::ShellQuote;

// This test process's own copy of drevanta-cli.
inline const std::filesystem::path& CliProgram() {
    static const testsupport::ProgramCopy copy(DREVANTA_CLI_PATH, "drevanta-cli");
    return copy.Program();
}

// The program and its arguments, quoted for the shell.
inline std::string CliInvocation(const std::vector<std::string>& args) {
    std::string command = ShellQuote(CliProgram().string());
    for (const std::string& arg : args)
        command += " " + ShellQuote(arg);
    return command;
}

inline std::string CliCommand(const std::vector<std::string>& args) {
    return CliInvocation(args) + " < /dev/null";
}

// Shell commands that wait (up to 30 s) until a copy of this test's program holds the
// single-instance guard: its abstract socket, named after the upper-cased program file name,
// is listed in /proc/net/unix.
inline std::string WaitForGuardHeld() {
    std::string name = CliProgram().filename().string();
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "i=0; until awk -v n=\"@drevanta-instance.$(id -u)." + name +
           "\" '$NF == n { f = 1 } END { exit !f }' /proc/net/unix; do i=$((i + 1)); "
           "[ $i -le 600 ] || break; sleep 0.05; done; ";
}

// Shell commands that wait (up to 30 s) until file holds text.
inline std::string WaitForText(const std::string& file, const std::string& text) {
    return "i=0; until grep -qF -e " + ShellQuote(text) + " " + ShellQuote(file) +
           " 2>/dev/null; do i=$((i + 1)); [ $i -le 600 ] || break; sleep 0.05; done; ";
}

// Runs the program with args in dir. With interruptAt it is started in the background and sent
// SIGINT (Ctrl+C) once its output holds that text, so the signal comes where it matters however
// slow the machine is; it must then end by itself. With alongside, another copy runs with those
// arguments (in the background, from the moment it holds the single-instance guard until it is
// interrupted after the first has ended); its output is not kept.
inline CliResult RunCli(const testsupport::TempDir& dir, const std::vector<std::string>& args,
                        const std::string& interruptAt = {},
                        const std::vector<std::string>& alongside = {}) {
    const std::string command = CliCommand(args) + " > out.txt 2> err.txt";
    // The last run's output goes first: the wait below must not find its text before this run
    // has made its own file.
    std::string script =
        "cd " + ShellQuote(dir.Path().string()) + " || exit 1; rm -f out.txt err.txt rc.txt; ";
    if (!alongside.empty())
        script += CliCommand(alongside) + " > /dev/null 2>&1 & other=$!; " + WaitForGuardHeld();
    if (!interruptAt.empty())
        script += command + " & pid=$!; " + WaitForText("out.txt", interruptAt) +
                  "kill -INT $pid; wait $pid; echo $? > rc.txt";
    else
        script += command + "; echo $? > rc.txt";
    if (!alongside.empty())
        script += "; kill -INT $other; wait $other; exit 0";
    CliResult result;
    if (std::system(("sh -c " + ShellQuote(script)).c_str()) != 0)
        return result;
    result.ExitCode = std::stoi(dir.Read("rc.txt"));
    result.Out = dir.Read("out.txt");
    result.Err = dir.Read("err.txt");
    return result;
}

// Runs the program on a pseudo-terminal columns wide (util-linux `script`) that takes escape
// sequences, after the shell commands in setup (which may say otherwise); input is what the user
// types. Standard output and standard error both go to the terminal: Out holds its bytes as
// written, each "\n" sent as "\r\n".
inline CliResult RunCliOnTerminal(const testsupport::TempDir& dir,
                                  const std::vector<std::string>& args, int columns,
                                  const std::string& setup = {}, const std::string& input = {}) {
    dir.Write("input.txt", input);
    const std::string inner = "stty cols " + std::to_string(columns) +
                              " rows 24; export TERM=xterm; " + setup + " exec " +
                              CliInvocation(args);
    const std::string script = "cd " + ShellQuote(dir.Path().string()) +
                               " || exit 1; script -qec " + ShellQuote(inner) +
                               " /dev/null < input.txt > tty.txt; echo $? > rc.txt";
    CliResult result;
    if (std::system(("sh -c " + ShellQuote(script)).c_str()) != 0)
        return result;
    result.ExitCode = std::stoi(dir.Read("rc.txt"));
    result.Out = dir.Read("tty.txt");
    return result;
}

// Runs script with sh in dir, with $cli naming this test's program; rc.txt, out.txt and err.txt
// are read back when the script has written them. The script's own exit code is returned.
inline int RunScript(const testsupport::TempDir& dir, const std::string& script,
                     CliResult& result) {
    const std::string full = "cd " + ShellQuote(dir.Path().string()) +
                             " || exit 1; cli=" + ShellQuote(CliProgram().string()) + "; " + script;
    const int status = std::system(("sh -c " + ShellQuote(full)).c_str());
    const std::string rc = dir.Read("rc.txt");
    result.ExitCode = rc.empty() ? -1 : std::stoi(rc);
    result.Out = dir.Read("out.txt");
    result.Err = dir.Read("err.txt");
    return status;
}

} // namespace clitest
