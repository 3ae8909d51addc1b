#pragma once

#include "engine/CluStt.h"
#include "engine/ClusterMarking.h"
#include "engine/ErrorCounters.h"
#include "engine/basetestinterface.h"

#include <functional>
#include <string>
#include <vector>

// The engine's owner in tests: keeps a cluster map and counters as the window does, and records
// what the test thread tells it. Read only after the thread has ended.
class RecordingTester : public basetestinterface {
public:
    struct Mark {
        uint64_t Lbn;
        ClusterState State;
    };

    explicit RecordingTester(ErrorCounters* counters = nullptr)
        : Counters(counters ? *counters : OwnCounters) {}

    void ResetGoodClusters() override {
        Map.ResetGood();
        Record("ResetGoodClusters");
    }
    int MarkCluster(uint64_t lbn, uint32_t count, ClusterState state) override {
        const int result = MarkClusterOn(*this, Map, Counters, lbn, count, state);
        if (!Recording)
            return result;
        Marks.push_back({lbn, state});
        const std::string event =
            std::string("mark ") + ClusterStateCode(state) + " " + std::to_string(lbn);
        if (state != ClusterState::Good)
            Record(event);
        else if (OnEvent)
            OnEvent(event);
        return result;
    }
    void ShowMessage(MessageKind kind, lString text) override {
        if (!Recording)
            return;
        Messages.push_back({kind, text.CStr()});
        if (kind != MsgStatus && kind != MsgErrorCount)
            Record((kind == MsgError ? "! " : "") + std::string(text.CStr()));
        else if (kind == MsgStatus && OnEvent)
            OnEvent("status:" + std::string(text.CStr()));
    }
    int PassStarted(TestPass pass) override {
        Record("PassStarted " + std::to_string(pass));
        return 0;
    }
    TestSettings& GetSettings(TestSettings& settings) override {
        ++GetSettingsCalls;
        settings = Settings;
        Map.Size(settings.LbnCount, settings.LbnSize);
        return settings;
    }

    std::vector<std::string> MessagesOf(MessageKind kind) const {
        std::vector<std::string> texts;
        for (const auto& m : Messages)
            if (m.Kind == kind)
                texts.push_back(m.Text);
        return texts;
    }

    void Record(const std::string& event) {
        if (!Recording)
            return;
        Events.push_back(event);
        if (OnEvent)
            OnEvent(event);
    }

    struct Message {
        MessageKind Kind;
        std::string Text;
    };

    TestSettings Settings;
    // Off: the tester keeps its map and counters but records nothing (and allocates nothing).
    bool Recording = true;
    // Called with every event, Good marks included, as it happens (on the test thread).
    std::function<void(const std::string& event)> OnEvent;
    CluStt Map;
    ErrorCounters OwnCounters;
    ErrorCounters& Counters;
    std::vector<Message> Messages;
    // Log and error lines, non-Good marks, pass starts and resets, in the order they came.
    std::vector<std::string> Events;
    std::vector<Mark> Marks;
    int GetSettingsCalls = 0;
};
