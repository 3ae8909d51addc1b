#pragma once

#include "engine/CompareDecoder.h"
#include "engine/CompareTally.h"
#include "engine/TestRecord.h"
#include "engine/basetestinterface.h"

#include <cstdint>

// The first differing word of a differing LBN.
struct DifferingWord {
    uint64_t Lbn = 0;
    uint32_t Offset = 0; // bytes from the LBN's start
    uint32_t Expected = 0;
    uint32_t Found = 0;
};

// Reports the differing LBNs of a compare pass by runs: consecutive LBNs with the same content
// and, when they hold other LBNs' data, the same distance to it. The first LBN of a run gets the
// line of a single differing LBN, so scattered errors read as they always have; a run longer than
// one LBN closes with one line naming the whole run, so a counterfeit drive of millions of
// differing LBNs logs a few lines. With AllErrorLines every differing LBN gets its own line
// instead. Ends a pass with its verdict.
//
// It stands between the test thread and the thread's owner and passes everything on: any other
// log or error line closes the open run first, so a read error inside a run or the end of the
// pass never comes between a run's lines.
//
// With a record, every run an error line names goes into it as the line goes out: those of
// differing data and those of the transfers that failed, whose marks pass through here.
class CompareRuns final : public basetestinterface {
public:
    explicit CompareRuns(basetestinterface& owner, TestRecord* record = nullptr)
        : Owner(owner), Record(record) {}

    // At the start of every pass: forgets the previous pass's runs and tally.
    void Begin(const TestSettings& settings);
    // count LBNs from first on compared equal.
    void Kept(uint64_t first, uint32_t count);
    // How many of the count LBNs from lbn on (their data read back at data) continue the open
    // run, taken into it. Checks each against what the run predicts, without decoding.
    uint32_t Continue(const void* data, uint64_t lbn, uint32_t count);
    // The LBN of word.Lbn differs; data holds the LBN as read back.
    void Differs(const DifferingWord& word, const void* data);
    // After the pass's totals: the verdict, as MsgVerdict, when an LBN differed in the pass.
    void Verdict();
    // The LBNs the pass proved the drive stores, when fewer than it claims; else 0.
    uint64_t RealLbns() const { return Tally.RealLbns(); }
    bool Wraps() const { return Tally.Wraps(); }

    void ResetGoodClusters() override { Owner.ResetGoodClusters(); }
    int MarkCluster(uint64_t lbn, uint32_t count, ClusterState state) override {
        NoteTransferError(lbn, count, state);
        return Owner.MarkCluster(lbn, count, state);
    }
    int MarkClusterTimes(uint64_t lbn, uint32_t count, ClusterState state,
                         uint32_t times) override {
        NoteTransferError(lbn, count, state);
        return Owner.MarkClusterTimes(lbn, count, state, times);
    }
    void ShowMessage(MessageKind kind, lString text) override;
    int PassStarted(TestPass pass) override { return Owner.PassStarted(pass); }
    TestSettings& GetSettings(TestSettings& settings) override {
        return Owner.GetSettings(settings);
    }

private:
    // Sends the run's closing line if it holds more than one LBN.
    void Close();
    void NoteTransferError(uint64_t lbn, uint32_t count, ClusterState state);

    struct Run {
        uint64_t First = 0;
        uint64_t Last = 0;
        DecodedLbn FirstContent; // what the run's first LBN holds
    };

    basetestinterface& Owner;
    TestRecord* Record;
    uint64_t LbnCount = 0;
    uint32_t LbnSize = 0;
    bool AllErrorLines = false;
    bool RunOpen = false;
    Run Current;
    CompareTally Tally{0};
};
