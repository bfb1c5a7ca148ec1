#pragma once
// The trace: one JSON object per notable event, stamped with virtual time and
// frame. The desktop host writes it as JSON lines; tests read it in memory.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class Trace {
public:
    using Sink = std::function<void(const nlohmann::json&)>;
    // ev is one of the trace kinds (switch, ready, music, effect, store, host,
    // url, webview, http, download, capture, log, exit); fields are added to it.
    void emit(const std::string& ev, nlohmann::json fields = nlohmann::json::object());
    void addSink(Sink sink) { sinks_.push_back(std::move(sink)); }
    void clearSinks() { sinks_.clear(); }
    // Where the stamps come from (the director).
    void setClock(std::function<double()> time, std::function<long()> frame) {
        time_ = std::move(time);
        frame_ = std::move(frame);
    }

private:
    std::vector<Sink> sinks_;
    std::function<double()> time_;
    std::function<long()> frame_;
};

}  // namespace engine
