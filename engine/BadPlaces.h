#pragma once

#include "engine/basetestinterface.h"

#include <cstdint>
#include <map>

// Where a test found errors, for its plain answer: the LBN ranges marked with an error state,
// merged where they touch, and the LBNs they count. It stands between the test thread and the
// thread's owner and passes everything on.
class BadPlaces final : public basetestinterface {
public:
    explicit BadPlaces(basetestinterface& owner) : Owner(owner) {}

    // Separate ranges with errors.
    uint64_t Count() const { return Places; }
    // LBNs in those ranges: a pass marks whole blocks, so a place is never smaller than a block.
    uint64_t Lbns() const { return ErrorLbns; }
    // Every error was one a retry recovered.
    bool OnlyRecovered() const { return !Lost; }
    // Every error was one of writing: nothing failed to be read or read back differently.
    bool OnlyWrites() const { return Writes && !Reads; }

    void ResetGoodClusters() override { Owner.ResetGoodClusters(); }
    int MarkCluster(uint64_t lbn, uint32_t count, ClusterState state) override {
        Note(lbn, count, state);
        return Owner.MarkCluster(lbn, count, state);
    }
    int MarkClusterTimes(uint64_t lbn, uint32_t count, ClusterState state,
                         uint32_t times) override {
        Note(lbn, count, state);
        return Owner.MarkClusterTimes(lbn, count, state, times);
    }
    void ShowMessage(MessageKind kind, lString text) override { Owner.ShowMessage(kind, text); }
    int PassStarted(TestPass pass) override { return Owner.PassStarted(pass); }
    TestSettings& GetSettings(TestSettings& settings) override {
        return Owner.GetSettings(settings);
    }

private:
    void Note(uint64_t lbn, uint32_t count, ClusterState state);

    basetestinterface& Owner;
    // The ranges seen, first LBN to one past the last; beyond a bound a new range is only
    // counted, so a drive bad at every other block cannot fill the memory.
    std::map<uint64_t, uint64_t> Ranges;
    uint64_t Places = 0;
    uint64_t ErrorLbns = 0;
    bool Lost = false;
    bool Writes = false;
    bool Reads = false;
};
