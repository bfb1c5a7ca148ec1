#pragma once
// The cross-promotion client: fetches the maker's big banner and more-apps
// list, keeps the answers and the local image paths in the settings store and
// downloads the images into the writable folder, where the host activity
// picks them up. Nothing in the game shows them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/GameSession.h"

namespace engine {
struct HttpResponse;
}

class Promotion : public GameSession::Part {
public:
    // The running session's client, made on first use. Completions find the
    // client through it, so one that arrives after a new run began lands in
    // the new run's client, never in a destroyed one.
    static Promotion* getInstance();
    // Sends to the request addresses the session holds when a request goes
    // out; an empty address sends nothing.
    explicit Promotion(GameSession& session);

    // The big-banner request; sends nothing while "downloadBigBanner" is true.
    void callForLinks();
    // The more-apps request; sends nothing while "downloadmoreapps" is true.
    void callforMoreApps();

    // Every value of the field `name` in `text`, in document order.
    static std::vector<std::string> getData(const std::string& text, const std::string& name);

    // One download per non-empty address into the writable folder under the
    // file name at the same position; position i is image i of its batch. An
    // empty address means the answer had no image for that position.
    void downloadImageFromUrlForNewClient(const std::vector<std::string>& addresses,
                                          const std::vector<std::string>& fileNames);
    void downloadImageMoreAppFromUrl(const std::vector<std::string>& addresses,
                                     const std::vector<std::string>& fileNames);

    void onHttpRequestCompletedBigBanner(const engine::HttpResponse& response);
    void onHttpRequestCompletedMoreApps(const engine::HttpResponse& response);

    // What the last answers held.
    const std::vector<std::string>& bannerPortrait() const { return bannerPortrait_; }
    const std::vector<std::string>& bannerLandscape() const { return bannerLandscape_; }
    const std::vector<std::string>& bannerLinks() const { return bannerLinks_; }
    const std::vector<std::string>& bannerShowFlags() const { return bannerShowFlags_; }
    const std::vector<std::string>& appNames() const { return appNames_; }
    const std::vector<std::string>& appImages() const { return appImages_; }
    const std::vector<std::string>& appLinks() const { return appLinks_; }
    const std::vector<std::string>& appShowFlags() const { return appShowFlags_; }
    // Image downloads finished so far, success or error, in either batch.
    int completionCount() const { return completionCount_; }

private:
    enum Kind { BigBanner = 0, MoreApps = 1 };
    struct Batch;
    // What each kind of answer keeps between its answer and its downloads.
    struct Lane {
        // The batch whose downloads are still running; it lives as long as
        // the HTTP client holds its callbacks.
        std::weak_ptr<Batch> running;
        // An answer that came while the batch was still downloading: handled
        // when that batch is done, so two transfers never write one file.
        std::optional<std::string> waitingAnswer;
    };

    void send(Kind kind);
    void onAnswer(Kind kind, const engine::HttpResponse& response);
    void handleAnswer(Kind kind, const std::string& text);
    void handleBigBannerAnswer(const std::string& text);
    void handleMoreAppsAnswer(const std::string& text);
    void startBatch(Kind kind, const std::vector<std::string>& addresses, const std::vector<std::string>& fileNames);
    bool isDownloading(Kind kind) const;
    void onImageDownloaded(const std::shared_ptr<Batch>& batch, int image, const std::string& path);
    void onImageFailed(const std::shared_ptr<Batch>& batch, int image, const std::string& why);
    void finishImage(const std::shared_ptr<Batch>& batch);

    int completionCount_ = 0;
    std::vector<std::string> bannerPortrait_;
    std::vector<std::string> bannerLandscape_;
    std::vector<std::string> bannerLinks_;
    std::vector<std::string> bannerShowFlags_;
    std::vector<std::string> appNames_;
    std::vector<std::string> appImages_;
    std::vector<std::string> appLinks_;
    std::vector<std::string> appShowFlags_;
    Lane lanes_[2];
    const GameConfig& config_;
};
