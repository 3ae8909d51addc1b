#pragma once

#include "device/DriveDiscovery.h"
#include "engine/CluStt.h"
#include "engine/PlainAnswer.h"
#include "engine/StatusHandOver.h"
#include "engine/TestRun.h"
#include "engine/basetestinterface.h"
#include "platform/device_access.h"
#include "ui/logic/PendingReports.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

class lLog;

// One of several drives the window tests at once: its own test thread, cluster map, log lines,
// log file and field texts, so that a drive that hangs or goes away holds up nothing but itself.
// The test thread calls it through basetestinterface and never waits for the window; the window
// takes what came in at each timer tick (Tick) and shows it when this drive's row is selected.
class StationDrive : public basetestinterface {
public:
    // base: the test's settings as the window's controls chose them, without the drive's size.
    StationDrive(DriveListEntry entry, std::string shortName, TestSettings base);
    // Stops a test still running and waits for its thread (Test goes first).
    ~StationDrive() override;
    StationDrive(const StationDrive&) = delete;
    StationDrive& operator=(const StationDrive&) = delete;

    const DriveListEntry& Entry() const { return Drive; }
    const std::string& ShortName() const { return Short; }
    const std::string& Port() const { return Drive.Identification.Port; }

    // Opens the drive's log file (appended to); false with the library's reason when it cannot.
    bool OpenLog(const lString& name, lString& reason);
    void CloseLog();
    bool LogOpen() const;
    // Access to the drive for a user who may not open it, held until the test ends.
    void HoldGrant(std::unique_ptr<platform::DeviceGrant> grant) { Grant = std::move(grant); }

    // Logs the banner and starts the test thread.
    void Start();
    // Stop for this drive alone; a second Stop during the write-back of the user's data asks
    // through the caller (see HoldsKeptData).
    void RequestStop() { Test.RequestStop(); }
    bool Running() const { return Test.HasThread(); }

    // What came in since the last tick, taken on the window's thread: the new log lines (already
    // added to LogText), and whether the fields or the status changed. Ends the drive's test once
    // its thread has ended: the answer's lines close its log, the file and the grant are let go.
    struct Tick {
        PendingReports::Batch Reports;
        bool StatusChanged = false;
        bool JustEnded = false;
    };
    Tick TakeTick();

    // The texts the window shows for this drive, kept on the window's thread.
    const std::string& LogText() const { return Log; }
    // The length of the kept text's last line, which the pane keeps whole.
    size_t LogLastLineLength() const { return LastLineLength; }
    const std::string& LastError() const { return ErrorText; }
    const std::string& ErrorCount() const { return CountText; }
    const std::string& Status() const { return StatusText; }
    // How far the whole test is (0 to 100), and the speed of the pass, -1 when not known.
    int Percent() const { return ShownPercent; }
    double MbPerSecond() const { return ShownSpeed; }
    // The pass's phase, its own percentage (-1 when not known) and the time it has left.
    const std::string& Phase() const { return ShownPhase; }
    int PassPercent() const { return ShownPassPercent; }
    const std::string& Remaining() const { return ShownRemaining; }
    bool Ended() const { return Finished; }
    const PlainAnswer& Answer() const { return Answered; }
    bool Sampled() const { return (Base.PassMask & (1u << PassQuick)) != 0; }

    const CluStt& ClusterMap() const { return Map; }
    const TestRun& Run() const { return Test; }
    TestRun& Run() { return Test; }

    // basetestinterface, called on the test thread.
    void ResetGoodClusters() override;
    int MarkCluster(uint64_t lbn, uint32_t count, ClusterState state) override;
    int MarkClusterTimes(uint64_t lbn, uint32_t count, ClusterState state, uint32_t times) override;
    void ShowMessage(MessageKind kind, lString text) override;
    int PassStarted(TestPass pass) override;
    TestSettings& GetSettings(TestSettings& settings) override;

private:
    // Stamps the line, writes it to the log file and queues it for the window.
    void AppendLogLine(const lString& text);
    void KeepLines(const PendingReports::Batch& batch);
    void Finish();

    DriveListEntry Drive;
    std::string Short;
    const TestSettings Base;
    std::unique_ptr<platform::DeviceGrant> Grant;
    std::unique_ptr<lLog> LogFile;
    // Guards LogFile against its release while the test thread writes a line to it.
    mutable std::mutex LogFileLock;
    PendingReports Pending;
    StatusHandOver HandOver;
    uint32_t ShownStatusVersion = 0;
    std::atomic<uint32_t> CurrentPass{0};
    CluStt Map;

    std::string Log;
    size_t LastLineLength = 0;
    std::string ErrorText;
    std::string CountText;
    std::string StatusText;
    std::string ShownPhase;
    int ShownPercent = -1;
    int ShownPassPercent = -1;
    std::string ShownRemaining;
    double ShownSpeed = -1;
    bool Finished = false;
    PlainAnswer Answered;

    // Last, so that it is destroyed first: its thread reports to everything above until it ends.
    TestRun Test;
};
