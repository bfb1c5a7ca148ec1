#pragma once
// Frames saved as PNG files on worker threads: the game thread hands over
// the copied pixels and goes on, while the encoding, the slow part, runs
// beside it. The file is opened when the frame is handed in, so a folder
// that cannot be written is known at once; the files are written in the
// order they were handed in, and with exactly the bytes savePng writes.
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

class PngWriter {
public:
    // At most `workers` frames are encoded at once (at least one).
    explicit PngWriter(unsigned workers = 3);
    // Finishes every write handed in.
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // Opens the file and queues the frame for it; false, with nothing
    // queued, when the frame is empty or the file cannot be created. A frame
    // for a file still being written waits for that write first.
    bool save(Image frame, const std::string& path);
    // Waits for every write handed in so far and answers the files that
    // could not be written since the last call, in the order handed in.
    std::vector<std::string> finish();
    std::size_t pending() const;

private:
    struct Job {
        std::size_t ticket;
        Image frame;
        std::string path;
        std::string sameFile;  // the path made absolute and normal
        std::FILE* file;
    };
    void work();
    void write(Job& job, bool encoded, const std::vector<unsigned char>& png);

    const unsigned workerLimit_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    std::vector<std::string> inFlight_;  // every path handed in and not yet written
    std::vector<std::string> failed_;
    std::size_t nextTicket_ = 0, nextToWrite_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;  // started as frames come, up to the limit
};

}  // namespace engine
