#include "cli/ConsoleStation.h"

#include "cli/ConsoleChoice.h"
#include "cli/ConsoleDrives.h"
#include "cli/ConsoleFrontEnd.h"
#include "cli/ConsoleLog.h"
#include "cli/ConsoleQuestions.h"
#include "cli/ConsoleTester.h"
#include "cli/EraseConfirmation.h"
#include "cli/InterruptStop.h"
#include "cli/StationLive.h"
#include "cli/StationReport.h"
#include "cli/StationView.h"
#include "engine/DriveShortName.h"
#include "engine/ExitCode.h"
#include "engine/PlainAnswer.h"
#include "engine/SizeText.h"
#include "engine/TestRun.h"
#include "engine/TestType.h"
#include "lmlib/LmHelpers.h"
#include "platform/device_access.h"
#include "platform/drive_watch.h"
#include "platform/files.h"
#include "platform/terminal.h"
#include "platform/threads.h"
#include "startup/DrivePreparation.h"
#include "startup/TesterStart.h"
#include "startup/UndoFileCommands.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* NoRemovableText = "No removable drive found.";
constexpr const char* NoneConfirmedText = "Test cancelled: the drives were not erased.";
constexpr const char* WatchInactiveText =
    "Drives that are plugged in cannot be watched: the system gives no word of them.";
// On standard error, which scripts read for such notes: standard output keeps to the drives' lines.
constexpr const char* WatchingText =
    "Watching for drives that are plugged in; Ctrl+C ends the tests and the program.";
constexpr const char* LogFileKey = "/Log:";
constexpr const char* LogDirKey = "/LogDir:";
constexpr const char* SimTransport = "sim";
// How often the main thread looks for ended tests and plugged-in drives; a test's own lines never
// wait for it.
constexpr uint32_t PollMs = 50;

// A drive chosen for a test, before it is prepared.
struct Chosen {
    DriveListEntry Entry;
    std::string Short;
};

// One drive under test. Its parts refer to each other, so it never moves.
struct StationDrive {
    explicit StationDrive(Chosen chosen) : Entry(std::move(chosen.Entry)), Short(chosen.Short) {}
    StationDrive(const StationDrive&) = delete;
    StationDrive& operator=(const StationDrive&) = delete;

    std::string Prefix() const { return "[" + Short + "] "; }

    const DriveListEntry Entry;
    const std::string Short;
    std::string Test; // the /TestMode: word
    std::unique_ptr<ConsoleLog> Log;
    // Held until the test ends: every reopen of the drive reuses the access it gives.
    std::unique_ptr<platform::DeviceGrant> Grant;
    TestRun Run;
    std::unique_ptr<ConsoleTester> Tester;
    std::size_t LiveIndex = 0;
    bool Running = false;
    uint32_t StartTicks = 0;
    uint32_t EndTicks = 0;
};

// What tells one drive of the drive list from another, whatever name it is reached by; a card
// swapped in a reader (or a stick in a socket) between two looks at the list is another drive,
// when the system gives it the same name and device.
std::string KeyOf(const DriveListEntry& entry) {
    const platform::DriveIdentity& id = entry.Identification;
    return std::string(entry.DriveName.CStr()) + "#" + std::to_string(entry.Identity) + "#" +
           std::to_string(entry.LbnCount) + "#" + id.Vendor + "#" + id.Product + "#" + id.Serial +
           "#" + id.Usb.Serial;
}

bool SameDrive(const DriveListEntry& a, const DriveListEntry& b) {
    return (a.Identity != 0 && a.Identity == b.Identity) ||
           std::string_view(a.DriveName.CStr()) == std::string_view(b.DriveName.CStr());
}

std::string IdentityText(const platform::DriveIdentity& identity) {
    std::string text = identity.Vendor;
    if (!identity.Product.empty())
        text += (text.empty() ? "" : " ") + identity.Product;
    return text;
}

// The drive as the erase question lists it: name, size and model as the drive list shows them,
// then the port.
std::string QuestionLine(const DriveListEntry& entry) {
    std::string line =
        DriveListShownText(entry.Text.CStr(), entry.LbnCount * uint64_t{entry.LbnSize});
    if (!entry.Identification.Port.empty())
        line += ", port " + entry.Identification.Port;
    return line;
}

class Station {
public:
    Station(ConsoleOutput& output, const StartupFlags& flags, const ConsoleOptions& options)
        : Output(output), Flags(flags), Options(options), TraceLog(output), Live(output),
          Type(static_cast<TestType>(flags.AutoTestMode - 1)) {}

    uint32_t Run();

private:
    DriveTrace* Trace() { return Flags.DebugMode != 0 ? &TraceLog : nullptr; }
    // The drives of the /Drive: keys that can be reached, each once, with their short names.
    std::vector<Chosen> ChosenDrives();
    // Whether a drive of the drive list (not named by /Drive:) is tested: not one with mounted
    // file systems, unless /Unmount. False after the sentence that leaves it out.
    bool Testable(const DriveListEntry& entry);
    // The drive's short name, made unlike those in taken (drives tested at the same time: they
    // must not share a prefix or a file; a drive plugged in again gets its name again).
    std::string NewShortName(const DriveListEntry& entry, std::vector<std::string> taken);
    // The one question before any of the drives is touched.
    bool EraseAllowedForAll(const std::vector<Chosen>& drives);
    // Files, access and the last questions of one drive; nullptr after the sentence that leaves
    // it out.
    StationDrive* Admit(Chosen chosen);
    void Start(StationDrive& drive);
    // Ends the tests that have ended; whether any still runs.
    bool PollDrives();
    void Finish(StationDrive& drive);
    // Tests the drives that appeared since present was taken, and takes it anew.
    void TestAppeared(std::vector<std::string>& present);
    std::vector<std::string> NamesUnderTest() const;
    void PrintSummary();
    uint32_t ExitCode() const;

    ConsoleOutput& Output;
    const StartupFlags& Flags;
    const ConsoleOptions& Options;
    ConsoleLog TraceLog; // the probe's trace (/Debug), on standard error
    StationLive Live;
    const TestType Type;
    unsigned SimDrives = 0;
    bool AnyLeftOut = false;
    std::deque<StationDrive> Drives;
    // Made once the questions are over, so Ctrl+C still ends the program at a question; the
    // drives outlive it.
    std::optional<InterruptStop> Stops;
};

bool Station::Testable(const DriveListEntry& entry) {
    const std::string name = entry.DriveName.CStr();
    const std::vector<std::string> mounted = platform::MountedFileSystems(name);
    if (mounted.empty() || Options.Unmount)
        return true;
    PrintError("Left out " + name + ": it has mounted partitions (" + JoinedMountPoints(mounted) +
               "); give /Unmount to unmount and test it.");
    AnyLeftOut = true;
    return false;
}

std::string Station::NewShortName(const DriveListEntry& entry, std::vector<std::string> taken) {
    const bool simulated = entry.Identification.Transport == SimTransport;
    if (simulated)
        ++SimDrives;
    taken.push_back(ShortDriveName(entry.DriveName.CStr(), simulated, SimDrives));
    return UniqueNames(std::move(taken)).back();
}

std::vector<Chosen> Station::ChosenDrives() {
    std::vector<std::string> names = Flags.MoreDriveNames;
    if (!Flags.CmdLineDriveName.empty())
        names.insert(names.begin(), Flags.CmdLineDriveName);
    std::vector<DriveListEntry> entries;
    bool noRemovable = false;
    for (const std::string& name : names) {
        if (NamesRemovableDrives(name)) {
            bool found = false;
            for (DriveListEntry& entry : ListMachineDrives(Flags, Trace()))
                if (Testable(entry)) {
                    entries.push_back(std::move(entry));
                    found = true;
                }
            noRemovable = noRemovable || !found;
            continue;
        }
        std::string refusal;
        if (std::optional<DriveListEntry> entry = FindNamedDrive(name, Flags, Trace(), refusal)) {
            entries.push_back(std::move(*entry));
        } else {
            PrintError(refusal);
            AnyLeftOut = true;
        }
    }
    std::vector<Chosen> chosen;
    for (DriveListEntry& entry : entries) {
        // /Drive:removable and a /Drive: key may name the same drive: it is tested once.
        if (std::any_of(chosen.begin(), chosen.end(),
                        [&entry](const Chosen& c) { return SameDrive(c.Entry, entry); }))
            continue;
        if (!UnmountAllowed(Options, entry.DriveName.CStr())) {
            AnyLeftOut = true;
            continue;
        }
        chosen.push_back({std::move(entry), {}});
    }
    // Names in the order given, so "sim2" is the second simulated drive on the command line.
    std::vector<std::string> taken;
    taken.reserve(chosen.size());
    for (Chosen& drive : chosen)
        taken.push_back(drive.Short = NewShortName(drive.Entry, taken));
    if (chosen.empty() && noRemovable)
        PrintError(NoRemovableText);
    return chosen;
}

bool Station::EraseAllowedForAll(const std::vector<Chosen>& drives) {
    // /Watch runs unattended: the keys let it start only a test that needs no answer.
    if (Flags.NoWriteWarning != 0 || Options.Watch || !TestTypeWritesToDrive(Type) ||
        drives.empty())
        return true;
    if (!platform::StdInIsTerminal()) {
        PrintError(std::string(NoTerminalToConfirmText));
        return false;
    }
    std::vector<std::string> lines;
    lines.reserve(drives.size());
    for (const Chosen& drive : drives)
        lines.push_back(QuestionLine(drive.Entry));
    const bool keepsData = QuickCheckKeepsData(Type, Options.Destructive);
    const std::string question =
        drives.size() == 1
            ? (keepsData ? QuickCheckDriveWarningText(lines[0]) : EraseDriveWarningText(lines[0]))
            : SeveralDrivesWarningText(keepsData, lines);
    if (AskYesNo(std::cin, QuestionStream(), question))
        return true;
    PrintError(drives.size() == 1 ? NotConfirmedText : NoneConfirmedText);
    return false;
}

StationDrive* Station::Admit(Chosen chosen) {
    StationDrive& drive = Drives.emplace_back(std::move(chosen));
    const auto leaveOut = [this](const std::string& sentence) {
        if (!sentence.empty())
            PrintError(Drives.back().Prefix() + sentence);
        Drives.pop_back();
        AnyLeftOut = true;
        return nullptr;
    };
    const std::string stem = DriveFileStem(drive.Short, drive.Entry.Identification.Port);
    const std::string report =
        Flags.ReportFile.empty() ? std::string() : PerDriveFileName(Flags.ReportFile, stem);
    if (!ReportFileUsable(report))
        return leaveOut({});
    drive.Log = std::make_unique<ConsoleLog>(
        Output, drive.Prefix(),
        [this, &drive](std::string_view status) { Live.Status(drive.LiveIndex, status); });
    if (!Options.LogDir.empty() &&
        !OpenLogFile(*drive.Log, LogDirFileName(Options.LogDir, stem), LogDirKey))
        return leaveOut({});
    if (!Options.LogFile.empty() &&
        !OpenLogFile(*drive.Log, PerDriveFileName(Options.LogFile, stem), LogFileKey))
        return leaveOut({});
    ConsoleTestChoice choice = TestChoiceOf(Flags, Options, drive.Entry, report);
    choice.OneOfSeveral = true;
    const std::string name = drive.Entry.DriveName.CStr();
    if (const std::string failure = PrepareDrive(name, drive.Grant); !failure.empty())
        return leaveOut(failure);
    if (const std::string kept = UndoFileRefusal(name, choice.DriveText.CStr(), choice.Type);
        !kept.empty())
        return leaveOut(kept);
    if (!ThoroughAllowed(Flags, choice))
        return leaveOut({});
    drive.Test = TestTypeRows[Type].ModeWord;
    drive.Tester = std::make_unique<ConsoleTester>(*drive.Log, drive.Run, std::move(choice));
    return &drive;
}

void Station::Start(StationDrive& drive) {
    LiveDrive live;
    live.Port = drive.Entry.Identification.Port;
    live.Short = drive.Short;
    live.Bytes = drive.Entry.LbnCount * uint64_t{drive.Entry.LbnSize};
    drive.LiveIndex = Live.Add(std::move(live));
    drive.Log->Append(NewTestBanner);
    Stops->Add(drive.Run);
    drive.StartTicks = LmTicks();
    drive.Running = true;
    drive.Run.Start(*drive.Tester);
    // A Ctrl+C before the test was known to the handler: it ends at once with its answer.
    if (Stops->Raised())
        drive.Run.RequestStop();
}

void Station::Finish(StationDrive& drive) {
    drive.Running = false;
    drive.EndTicks = LmTicks();
    const PlainAnswer answer = drive.Run.LastAnswer();
    // The answer in plain words comes last, after every detail of the drive's log.
    for (const std::string& line : AnswerLines(answer))
        drive.Log->Append(line.c_str());
    drive.Log->CloseFile();
    drive.Grant.reset();
    Live.Done(drive.LiveIndex, answer.Headline);
    if (Options.Watch)
        Output.Line(drive.Prefix() + answer.Headline);
}

bool Station::PollDrives() {
    bool running = false;
    for (StationDrive& drive : Drives) {
        if (!drive.Running)
            continue;
        if (drive.Run.PollEnded())
            Finish(drive);
        else
            running = true;
    }
    return running;
}

std::vector<std::string> Station::NamesUnderTest() const {
    std::vector<std::string> names;
    for (const StationDrive& drive : Drives)
        if (drive.Running)
            names.emplace_back(drive.Entry.DriveName.CStr());
    return names;
}

void Station::TestAppeared(std::vector<std::string>& present) {
    // A drive under test is not probed (it may not answer for a while): it stays present.
    const std::vector<std::string> underTest = NamesUnderTest();
    std::vector<std::string> now;
    for (const StationDrive& drive : Drives)
        if (drive.Running)
            now.push_back(KeyOf(drive.Entry));
    for (DriveListEntry& entry : ListMachineDrives(Flags, Trace(), underTest)) {
        const std::string key = KeyOf(entry);
        now.push_back(key);
        if (std::find(present.begin(), present.end(), key) != present.end() || !Testable(entry))
            continue;
        Chosen chosen{std::move(entry), {}};
        std::vector<std::string> taken;
        for (const StationDrive& drive : Drives)
            if (drive.Running)
                taken.push_back(drive.Short);
        chosen.Short = NewShortName(chosen.Entry, std::move(taken));
        if (StationDrive* drive = Admit(std::move(chosen)))
            Start(*drive);
    }
    present = std::move(now);
}

void Station::PrintSummary() {
    std::vector<ControllerSpan> spans;
    for (const StationDrive& drive : Drives)
        spans.push_back(
            {drive.Entry.Identification.Usb.Controller, drive.StartTicks, drive.EndTicks});
    const std::vector<unsigned> others = OthersOnController(spans);
    std::vector<SummaryRow> rows;
    for (std::size_t i = 0; i < Drives.size(); ++i) {
        const StationDrive& drive = Drives[i];
        SummaryRow row;
        row.Short = drive.Short;
        row.Port = drive.Entry.Identification.Port;
        row.Identity = IdentityText(drive.Entry.Identification);
        row.Test = drive.Test;
        row.Seconds = (drive.EndTicks - drive.StartTicks) / 100;
        row.Verdict = drive.Run.LastAnswer().Headline;
        row.Controller = drive.Entry.Identification.Usb.Controller;
        row.OthersRan = others[i];
        TakeReportFigures(drive.Run.LastReport(), row);
        rows.push_back(row);
    }
    Live.Clear();
    if (rows.empty())
        return;
    for (const std::string& line : SummaryLines(rows))
        Output.Line(line);
}

uint32_t Station::ExitCode() const {
    if (Drives.empty())
        return AnyLeftOut ? ExitTestFailed : ExitTestPassed;
    VerdictClass worst = VerdictClass::Good;
    bool outputFailed = false;
    for (const StationDrive& drive : Drives) {
        worst = WorseClass(worst, drive.Run.LastClass());
        // A report or log asked for and not written is output that failed.
        outputFailed = outputFailed || !drive.Run.ReportWritten() || drive.Log->FileFailed();
    }
    return outputFailed ? ExitTestFailed : ExitCodeOfClass(worst);
}

uint32_t Station::Run() {
    RefuseSecondInstance(Flags);
    std::vector<Chosen> chosen = ChosenDrives();
    if (chosen.empty() && !Options.Watch)
        return ExitTestFailed;
    if (!EraseAllowedForAll(chosen))
        return ExitTestFailed;
    // A folder for the logs of this run may be new; one that cannot be made fails at its first
    // file, with the system's sentence.
    if (!Options.LogDir.empty())
        platform::CreateDirectory(Options.LogDir);
    for (Chosen& drive : chosen)
        Admit(std::move(drive));
    if (Drives.empty() && !Options.Watch)
        return ExitTestFailed;

    // Watched before the first look at the list, so that no drive plugged in between is missed.
    std::atomic<bool> changed{false};
    std::unique_ptr<platform::DriveWatch> watch;
    std::vector<std::string> present;
    if (Options.Watch) {
        watch = std::make_unique<platform::DriveWatch>([&changed] { changed.store(true); });
        if (!watch->Active()) {
            PrintError(WatchInactiveText);
            watch.reset();
            if (Drives.empty())
                return ExitTestFailed;
        }
        for (const DriveListEntry& entry : ListMachineDrives(Flags, Trace()))
            present.push_back(KeyOf(entry));
        if (watch)
            Output.ErrorLine(WatchingText);
    }
    RegisterSingleInstance(Flags);
    Stops.emplace();
    for (StationDrive& drive : Drives)
        Start(drive);
    while (true) {
        const bool running = PollDrives();
        if (watch && !Stops->Raised()) {
            if (changed.exchange(false))
                TestAppeared(present);
        } else if (!running) {
            break;
        }
        platform::SleepMs(PollMs);
    }
    watch.reset();
    Stops.reset();
    PrintSummary();
    return ExitCode();
}

} // namespace

uint32_t RunStation(ConsoleOutput& output, const StartupFlags& flags,
                    const ConsoleOptions& options) {
    Station station(output, flags, options);
    return station.Run();
}
