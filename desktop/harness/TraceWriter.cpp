/*
 * Writes trace events to a file, one JSON object a line, dropping them while no file is open.
 */
#include "desktop/harness/TraceWriter.h"

#include "engine/base/Log.h"

namespace harness {

// Truncates, so an earlier trace at the same path is lost.
TraceWriter::TraceWriter(const std::string& path) : path_(path), out_(path, std::ios::out | std::ios::trunc) {
    if (!out_) engine::log(engine::LogLevel::Error, "trace", "cannot write the trace file " + path);
}

TraceWriter::~TraceWriter() {
    close();
}

// Copies the leading keys that exist, then the others in the event's sorted order:
// {"a":1,"ev":"x","t":2} becomes t, ev, a.
std::string TraceWriter::format(const nlohmann::json& event) {
    nlohmann::ordered_json line;
    for (const char* first : {"t", "frame", "ev"})
        if (event.contains(first)) line[first] = event[first];
    for (auto& [key, value] : event.items())
        if (!line.contains(key)) line[key] = value;
    // Replacement of broken UTF-8 keeps one bad byte from losing the line.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void TraceWriter::write(const nlohmann::json& event) {
    // Covers both a failed open and a write after close().
    if (!out_.is_open()) return;
    out_ << format(event) << '\n';
}

void TraceWriter::flush() {
    if (out_.is_open()) out_.flush();
}

void TraceWriter::close() {
    if (out_.is_open()) out_.close();
}

}  // namespace harness
