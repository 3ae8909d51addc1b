#pragma once

#include "engine/ClusterState.h"
#include "engine/TestPass.h"
#include "engine/TestSettings.h"
#include "lmlib/lString.h"

#include <cstdint>

enum MessageKind : uint32_t {
    MsgLog = 0,        // a log line
    MsgStatus = 1,     // the next "Current operation" text
    MsgError = 3,      // an error: logged with "! " and shown as the last error
    MsgErrorCount = 4, // the new error-count text
    MsgVerdict = 5,    // what a compare pass found: logged
};

// Everything the test thread needs from its owner and everything it reports passes through
// here; the window, the console front-end and the tests implement it. All operations are called
// on the test thread.
class basetestinterface {
public:
    virtual ~basetestinterface() = default;

    // At the start of every pass: every Good cluster becomes Untested again.
    virtual void ResetGoodClusters() = 0;
    // The block of count LBNs starting at lbn reached state: every cluster it touches does.
    // Returns 0.
    virtual int MarkCluster(uint64_t lbn, uint32_t count, ClusterState state) = 0;
    // The same as `times` calls of MarkCluster (the counters count every one), for the
    // comparison's runs of differing LBNs; an owner should do it at the cost of one. Returns 0.
    virtual int MarkClusterTimes(uint64_t lbn, uint32_t count, ClusterState state, uint32_t times) {
        for (uint32_t i = 0; i < times; ++i)
            MarkCluster(lbn, count, state);
        return 0;
    }
    virtual void ShowMessage(MessageKind kind, lString text) = 0;
    // Returns 0.
    virtual int PassStarted(TestPass pass) = 0;
    // Fills settings for the chosen drive and sizes the cluster map; returns settings.
    virtual TestSettings& GetSettings(TestSettings& settings) = 0;
};
