#pragma once
// Writes trace events as JSON lines: one event a line, "t", "frame" and "ev"
// first, then the event's own fields. Lines are flushed when the writer
// closes (at the latest when it is destroyed), and whenever flush() is called.
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace harness {

class TraceWriter {
public:
    // A file that cannot be opened logs one line; the writer then drops events.
    explicit TraceWriter(const std::string& path);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    bool isOpen() const { return out_.is_open(); }
    const std::string& path() const { return path_; }
    void write(const nlohmann::json& event);
    void flush();
    void close();

    // The line for one event, without the newline.
    static std::string format(const nlohmann::json& event);

private:
    std::string path_;
    std::ofstream out_;
};

}  // namespace harness
