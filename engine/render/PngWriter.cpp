/*
 * Frames are encoded in parallel but written one at a time, in ticket order. save opens the file,
 * takes a ticket and queues a job; a worker encodes it unlocked, then waits until nextToWrite_
 * reaches its ticket. One mutex guards the shared state, and one condition variable serves every
 * kind of wait, so each change wakes all waiters.
 */
#include "engine/render/PngWriter.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "engine/render/ImageCodec.h"

namespace engine {
namespace {

// The same file however it is named, so a second frame for it waits for
// the first rather than truncating it under the first one's writer.
std::string sameFileKey(const std::string& path) {
    // "out/../a.png" and "a.png" give the same key. If no absolute path can be formed, the text as
    // given serves.
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

bool wellFormed(const Image& frame) {
    return !frame.empty() && frame.rgba.size() == static_cast<std::size_t>(frame.width) * frame.height * 4;
}

}  // namespace

PngWriter::PngWriter(unsigned workers) : workerLimit_(std::max(1u, workers)) {}

PngWriter::~PngWriter() {
    // Must come before stopping_ is set and the workers are joined. Failures it returns here are
    // dropped.
    finish();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (auto& w : workers_) w.join();
}

bool PngWriter::save(Image frame, const std::string& path) {
    if (!wellFormed(frame)) return false;
    const std::string key = sameFileKey(path);
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return std::find(inFlight_.begin(), inFlight_.end(), key) == inFlight_.end(); });
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    inFlight_.push_back(key);
    queue_.push_back({nextTicket_++, std::move(frame), path, key, file});
    // Starts a thread only while there are fewer than unwritten frames: with a limit of 3, a
    // second save adds one only if the first frame is still unwritten.
    if (workers_.size() < std::min<std::size_t>(workerLimit_, nextTicket_ - nextToWrite_))
        workers_.emplace_back([this] { work(); });
    lock.unlock();
    changed_.notify_all();
    return true;
}

void PngWriter::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        // Reached with an empty queue only when stopping, so queued jobs are still taken first.
        if (queue_.empty()) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        auto png = imageCodec().encodePng(job.frame);
        // Frees the pixels before what may be a long wait for its turn.
        job.frame = {};
        lock.lock();
        // Tickets are taken in order, so the oldest unwritten frame is always
        // in some worker's hands and this wait ends.
        changed_.wait(lock, [&] { return nextToWrite_ == job.ticket; });
        lock.unlock();
        // Called unlocked because write takes the mutex itself to record a failure. The key is
        // erased only afterwards, once the file is closed and may be reopened.
        write(job, png.has_value(), png ? *png : std::vector<unsigned char>{});
        lock.lock();
        inFlight_.erase(std::find(inFlight_.begin(), inFlight_.end(), job.sameFile));
        ++nextToWrite_;
        changed_.notify_all();
    }
}

void PngWriter::write(Job& job, bool encoded, const std::vector<unsigned char>& png) {
    // A failed encoding skips the write, but the file is still closed and its path reported.
    const bool written = encoded && std::fwrite(png.data(), 1, png.size(), job.file) == png.size();
    const bool closed = std::fclose(job.file) == 0;
    if (!written || !closed) {
        std::lock_guard lock(mutex_);
        failed_.push_back(job.path);
    }
}

std::vector<std::string> PngWriter::finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return nextToWrite_ == nextTicket_; });
    // Empties the list, so each failure is reported once.
    return std::exchange(failed_, {});
}

std::size_t PngWriter::pending() const {
    std::lock_guard lock(mutex_);
    return nextTicket_ - nextToWrite_;
}

}  // namespace engine
