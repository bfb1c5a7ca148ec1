#pragma once
// Records every event a trace emits from now on, for a test to read back.
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/base/Trace.h"

namespace engine::test {

class TraceRecorder {
public:
    // A trace cannot drop a sink: once the recorder is gone its sink writes
    // nowhere, so a trace that lives on (the director's) stays safe to use.
    explicit TraceRecorder(Trace& trace) : events_(std::make_shared<std::vector<nlohmann::json>>()) {
        trace.addSink([events = std::weak_ptr(events_)](const nlohmann::json& event) {
            if (auto kept = events.lock()) kept->push_back(event);
        });
    }

    // The events in order. Mutable like the list they were, so a test may ask
    // an event for a field it lacks (which reads as null).
    std::vector<nlohmann::json>& events() { return *events_; }
    std::size_t size() const { return events_->size(); }
    bool empty() const { return events_->empty(); }
    nlohmann::json& operator[](std::size_t index) { return (*events_)[index]; }
    auto begin() { return events_->begin(); }
    auto end() { return events_->end(); }

private:
    std::shared_ptr<std::vector<nlohmann::json>> events_;
};

}  // namespace engine::test
