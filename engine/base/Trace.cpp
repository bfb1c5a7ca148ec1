#include "engine/base/Trace.h"

#include <cmath>

namespace engine {

void Trace::emit(const std::string& ev, nlohmann::json fields) {
    if (sinks_.empty()) return;
    nlohmann::json line = nlohmann::json::object();
    // Rounded so the same run prints the same text on every machine.
    double t = time_ ? time_() : 0.0;
    line["t"] = std::round(t * 1e6) / 1e6;
    line["frame"] = frame_ ? frame_() : 0;
    line["ev"] = ev;
    for (auto& [k, v] : fields.items()) line[k] = v;
    for (auto& sink : sinks_) sink(line);
}

}  // namespace engine
