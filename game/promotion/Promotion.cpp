/*
 * Turns two server answers, one for the big banner and one for the more-apps list, into settings
 * entries and image files. Both kinds take the same path: send() asks, onAnswer() filters the
 * reply, a handler parses and stores its fields, and startBatch() fetches the images. Each
 * download ends in onImageDownloaded() or onImageFailed(), and both close with finishImage(),
 * which takes up an answer held back meanwhile. The kind selects the key names in kLanes and the
 * running state in lanes_, and the ready flag in the settings decides whether a later request goes
 * out.
 */
#include "promotion/Promotion.h"

#include <algorithm>
#include <cctype>

#include "base/GameConfig.h"
#include "base/Keys.h"
#include "engine/base/Log.h"
#include "engine/base/OutsideText.h"
#include "engine/core/Director.h"
#include "engine/services/Http.h"
#include "engine/services/Settings.h"
#include "promotion/TagReader.h"

namespace {

constexpr const char* kRequestTag = "Get Response";
constexpr double kConnectTimeoutSeconds = 4;
// Two portrait and two landscape pictures, as handleBigBannerAnswer() lines them up.
constexpr int kBannerImages = 4;
constexpr int kBannerLinks = 2;
// Images 0 to 10 are fetched, while names and links are stored for up to kMaxApps apps.
constexpr int kAppImages = 11;
// What one answer may write: the host lists a few dozen apps at most, and an
// answer of that size is a few kilobytes. Anything beyond is ignored, so a
// runaway answer cannot bloat the settings file every flush rewrites.
constexpr std::size_t kMaxApps = 64;
constexpr std::size_t kMaxAnswerBytes = 32 * 1024;

// The settings keys of one kind of answer, as the host reads them.
struct LaneKeys {
    const char* label;        // for the log
    const char* answer;       // the whole answer text, "NULL" after a failed image
    const char* ready;        // every image of the batch is on disk
    const char* imagePrefix;  // "downloadComplete..." + i
    const char* pathPrefix;   // "ImagePath..." + i + pathSuffix
    // Belongs to the key, not to the file: banner image 0 has the key "ImagePathgameName0.png" but
    // is stored as gameName0.jpg.
    const char* pathSuffix;
    const char* fileBase;  // file i is fileBase + i + ".jpg"
};

// Indexed by Kind, so the rows must stay in the order of its values: BigBanner 0, MoreApps 1.
constexpr LaneKeys kLanes[2] = {
    {"big banner", keys::kBigBannerResponse, keys::kDownloadBigBanner, "downloadComplete1gameName", "ImagePathgameName",
     ".png", "gameName"},
    {"more apps", keys::kMoreAppsResponse, keys::kDownloadMoreApps, "downloadCompletemoregameName",
     "ImagePathmoregameName", ".jpg", "moregameName"},
};

std::string imageKey(const LaneKeys& keys, int image) {
    return keys.imagePrefix + std::to_string(image);
}
std::string pathKey(const LaneKeys& keys, int image) {
    return keys.pathPrefix + std::to_string(image) + keys.pathSuffix;
}
std::vector<std::string> fileNames(const LaneKeys& keys, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(keys.fileBase + std::to_string(i) + ".jpg");
    return names;
}

// Entry i of a list, or "" when the answer had fewer entries.
std::string entry(const std::vector<std::string>& list, std::size_t i) {
    return i < list.size() ? list[i] : "";
}

// Addresses come from the server's answer: only the web schemes are fetched.
bool isWebAddress(const std::string& address) {
    const std::size_t colon = address.find("://");
    if (colon == std::string::npos) return false;
    std::string scheme = address.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https";
}

engine::SettingsStore& store() {
    return engine::Director::instance().settings();
}

void say(const std::string& text) {
    engine::log(engine::LogLevel::Info, "promotion", text);
}

// The answer as it may be stored: clean text, at most kMaxAnswerBytes of it,
// cut where a character starts.
std::string storableAnswer(std::string_view body, const std::string& label) {
    // Cleaned before it is measured, so the limit applies to the text that is really stored.
    std::string text = engine::cleanOutsideText(body, "promotion", "the " + label + " answer");
    if (text.size() <= kMaxAnswerBytes) return text;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the loop steps back to one that
    // starts a character. If a three-byte character begins at byte 32767, text[32768] is its
    // second byte; the cut moves to 32767 and the whole character is left out.
    std::size_t cut = kMaxAnswerBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    say("the " + label + " answer has " + std::to_string(text.size()) + " bytes; only the first " +
        std::to_string(cut) + " are kept");
    text.resize(cut);
    return text;
}

}  // namespace

// One batch of image downloads, shared by the callbacks of its own tasks.
struct Promotion::Batch {
    Kind kind;
    int outstanding = 0;    // downloads not finished yet
    int notDownloaded = 0;  // images of the batch without their file yet
};

Promotion* Promotion::getInstance() {
    return &GameSession::current().part<Promotion>();
}

// Holds a reference, so an address changed in the session later is used by the next request. The
// session destroys its parts before its config, which keeps the reference valid.
Promotion::Promotion(GameSession& session) : config_(session.config()) {}

std::vector<std::string> Promotion::getData(const std::string& text, const std::string& name) {
    return readTagValues(text, name);
}

// --- requests ----------------------------------------------------------------------

void Promotion::callForLinks() {
    send(BigBanner);
}
void Promotion::callforMoreApps() {
    send(MoreApps);
}

void Promotion::send(Kind kind) {
    const LaneKeys& keys = kLanes[kind];
    // The flag is still false while images are downloading, so a call made then does send;
    // onAnswer() holds that answer back.
    if (store().getBool(keys.ready, false)) {
        engine::logDebug(std::string("promotion: ") + keys.label + " already downloaded, nothing sent");
        return;
    }
    const std::string& address = kind == BigBanner ? config_.promoBannerUrl : config_.promoMoreAppsUrl;
    if (address.empty()) {
        say(std::string("no ") + keys.label + " address is set; the request is not sent");
        return;
    }
    auto& http = engine::Director::instance().http();
    // Set before sending so that this request is bounded too.
    http.setConnectTimeout(kConnectTimeoutSeconds);
    engine::HttpRequest request;
    request.url = address;
    request.tag = kRequestTag;
    if (kind == BigBanner)
        request.onResponse = [](const engine::HttpResponse& r) { getInstance()->onHttpRequestCompletedBigBanner(r); };
    else
        request.onResponse = [](const engine::HttpResponse& r) { getInstance()->onHttpRequestCompletedMoreApps(r); };
    http.send(std::move(request));
}

void Promotion::onHttpRequestCompletedBigBanner(const engine::HttpResponse& response) {
    onAnswer(BigBanner, response);
}
void Promotion::onHttpRequestCompletedMoreApps(const engine::HttpResponse& response) {
    onAnswer(MoreApps, response);
}

void Promotion::onAnswer(Kind kind, const engine::HttpResponse& response) {
    const LaneKeys& keys = kLanes[kind];
    // The answer is text: whatever follows a NUL byte is not part of it.
    const std::string text =
        storableAnswer(std::string_view(response.body).substr(0, response.body.find('\0')), keys.label);
    // Returns before anything is written, so a failed or empty reply leaves the stored answer, the
    // lists and a waiting answer as they were.
    if (!response.succeeded || text.empty()) {
        engine::logDebug(std::string("promotion: no usable ") + keys.label + " answer (status " +
                         std::to_string(response.status) + ")");
        return;
    }
    Lane& lane = lanes_[kind];
    if (isDownloading(kind)) {
        engine::logDebug(std::string("promotion: ") + keys.label + " answer kept until the running downloads end");
        // One slot per kind: a newer answer replaces one that is still waiting.
        lane.waitingAnswer = text;
        return;
    }
    // An answer can still be waiting here if its batch went away before all downloads had
    // reported; the newer one supersedes it.
    lane.waitingAnswer.reset();
    handleAnswer(kind, text);
}

void Promotion::handleAnswer(Kind kind, const std::string& text) {
    if (kind == BigBanner)
        handleBigBannerAnswer(text);
    else
        handleMoreAppsAnswer(text);
}

void Promotion::handleBigBannerAnswer(const std::string& text) {
    const LaneKeys& keys = kLanes[BigBanner];
    auto& settings = store();
    settings.setString(keys.answer, text);
    // The lists are parsed from the text read back from the store, not from the argument.
    const std::string answer = settings.getString(keys.answer);
    bannerPortrait_ = getData(answer, "portrait");
    bannerLandscape_ = getData(answer, "landscape");
    bannerLinks_ = getData(answer, "link");
    bannerShowFlags_ = getData(answer, "showAd");
    // By now the stored answer and the lists have been replaced. Stopping here leaves the link
    // keys, the ready flag and the images alone. Missing showAd entries do not stop the handling.
    if (bannerPortrait_.empty() || bannerLandscape_.empty() || bannerLinks_.empty()) {
        engine::logDebug("promotion: the big-banner answer lacks portrait, landscape or link entries");
        return;
    }
    for (std::size_t i = 0; i < std::min<std::size_t>(kBannerLinks, bannerLinks_.size()); ++i)
        settings.setString("BiggBannerlinkget" + std::to_string(i), bannerLinks_[i]);

    // Portrait and landscape alternate: images 0 and 2 are portrait, 1 and 3 landscape. With one
    // portrait and two landscape entries, image 2 gets an empty address and is skipped, while
    // image 3 keeps its number.
    const std::vector<std::string> addresses = {entry(bannerPortrait_, 0), entry(bannerLandscape_, 0),
                                                entry(bannerPortrait_, 1), entry(bannerLandscape_, 1)};
    // Lowered before the batch starts, because onImageDownloaded() raises it again with the
    // batch's last missing image.
    settings.setBool(keys.ready, false);
    downloadImageFromUrlForNewClient(addresses, fileNames(keys, kBannerImages));
}

void Promotion::handleMoreAppsAnswer(const std::string& text) {
    const LaneKeys& keys = kLanes[MoreApps];
    auto& settings = store();
    settings.setString(keys.answer, text);
    const std::string answer = settings.getString(keys.answer);
    appNames_ = getData(answer, "name");
    appImages_ = getData(answer, "image");
    appLinks_ = getData(answer, "link");
    appShowFlags_ = getData(answer, "showAd");
    if (appNames_.empty() || appImages_.empty() || appLinks_.empty()) {
        engine::logDebug("promotion: the more-apps answer lacks name, image or link entries");
        return;
    }
    if (appNames_.size() > kMaxApps) {
        say("the more-apps answer lists " + std::to_string(appNames_.size()) + " apps; only the first " +
            std::to_string(kMaxApps) + " are kept");
        // Shortening the names also bounds the loop below, and with it the links written;
        // appImages_ and appLinks_ keep their full length.
        appNames_.resize(kMaxApps);
    }
    for (std::size_t i = 0; i < appNames_.size(); ++i) {
        settings.setString("moregameName" + std::to_string(i), appNames_[i]);
        if (i < appLinks_.size()) settings.setString("moregamelinkget" + std::to_string(i), appLinks_[i]);
    }

    std::vector<std::string> addresses;
    // The list has eleven positions whatever the answer held. With three images, positions 3 to 10
    // are empty, and startBatch() only clears their flags.
    for (std::size_t i = 0; i < kAppImages; ++i) addresses.push_back(entry(appImages_, i));
    settings.setBool(keys.ready, false);
    downloadImageMoreAppFromUrl(addresses, fileNames(keys, kAppImages));
}

// --- image downloads -----------------------------------------------------------------

void Promotion::downloadImageFromUrlForNewClient(const std::vector<std::string>& addresses,
                                                 const std::vector<std::string>& fileNames) {
    startBatch(BigBanner, addresses, fileNames);
}

void Promotion::downloadImageMoreAppFromUrl(const std::vector<std::string>& addresses,
                                            const std::vector<std::string>& fileNames) {
    startBatch(MoreApps, addresses, fileNames);
}

bool Promotion::isDownloading(Kind kind) const {
    // The lane does not own the batch: once the last callback is released, lock() yields null and
    // the lane counts as idle. The count is checked as well because a finished batch can live on
    // while a callback still holds it.
    const auto batch = lanes_[kind].running.lock();
    return batch && batch->outstanding > 0;
}

void Promotion::startBatch(Kind kind, const std::vector<std::string>& addresses,
                           const std::vector<std::string>& fileNames) {
    const LaneKeys& keys = kLanes[kind];
    auto& settings = store();
    settings.setBool(keys::kLoadingImages, true);
    const std::string folder = engine::Director::instance().files().writablePath();

    auto batch = std::make_shared<Batch>();
    batch->kind = kind;
    std::vector<std::pair<int, engine::DownloadTask>> fetches;
    std::vector<std::pair<int, std::string>> refused;
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        const int image = static_cast<int>(i);
        // Cleared for positions without an address too, so a flag left by an earlier batch cannot
        // vouch for an image this one does not fetch.
        settings.setBool(imageKey(keys, image), false);
        if (addresses[i].empty() || i >= fileNames.size()) continue;
        const std::string path = folder + fileNames[i];
        // The path is stored before the file exists; the image flag tells when the download is
        // complete.
        settings.setString(pathKey(keys, image), path);
        if (isWebAddress(addresses[i]))
            fetches.push_back({image, engine::DownloadTask{addresses[i], path, ""}});
        else
            refused.push_back({image, addresses[i]});
    }
    // Both counts must cover the whole batch before the first result is reported, or an early
    // failure would bring outstanding to zero and end the batch too soon. Example: two good
    // addresses and one refused start both at 3. The refusal takes outstanding to 2, the two
    // downloads take it to 0, and notDownloaded ends at 1.
    batch->outstanding = batch->notDownloaded = static_cast<int>(fetches.size() + refused.size());
    // Recorded before any download starts, so an answer that arrives from then on finds the lane
    // busy.
    lanes_[kind].running = batch;
    engine::logDebug(std::string("promotion: ") + keys.label +
                     " downloads start: " + std::to_string(batch->outstanding));

    // A refused address takes the same path as a failed download, so it also keeps the batch from
    // becoming ready.
    for (const auto& [image, address] : refused)
        onImageFailed(batch, image, "not an http or https address: " + address);
    auto& http = engine::Director::instance().http();
    // Each callback shares ownership of the batch, which keeps it alive after this function
    // returns. The image number needs "image = image" because C++17 lambdas cannot capture a
    // structured binding by name.
    for (auto& [image, task] : fetches) {
        http.download(
            std::move(task),
            [batch, image = image](const engine::DownloadTask& done) {
                getInstance()->onImageDownloaded(batch, image, done.path);
            },
            [batch, image = image](const engine::DownloadTask&, const std::string& why) {
                getInstance()->onImageFailed(batch, image, why);
            });
    }
}

void Promotion::onImageDownloaded(const std::shared_ptr<Batch>& batch, int image, const std::string& path) {
    const LaneKeys& keys = kLanes[batch->kind];
    auto& settings = store();
    ++completionCount_;
    engine::logDebug(" __ " + std::to_string(completionCount_) + "  __ stored " + path);
    settings.setBool(imageKey(keys, image), true);
    settings.setBool(keys::kInternetOff, true);
    // Failures do not lower notDownloaded, so it reaches zero only if the whole batch succeeded.
    // The image's own flag is set first, so ready is not raised ahead of it.
    if (--batch->notDownloaded == 0) settings.setBool(keys.ready, true);
    finishImage(batch);
}

void Promotion::onImageFailed(const std::shared_ptr<Batch>& batch, int image, const std::string& why) {
    const LaneKeys& keys = kLanes[batch->kind];
    auto& settings = store();
    ++completionCount_;
    say(std::string(keys.label) + " image " + std::to_string(image) + " not downloaded: " + why);
    // One failed image discards the whole stored answer, and with ready false the next call sends
    // a new request. The lists in memory and the other images' flags stay.
    settings.setString(keys.answer, "NULL");
    settings.setBool(keys.ready, false);
    finishImage(batch);
}

void Promotion::finishImage(const std::shared_ptr<Batch>& batch) {
    // Has to be the last step of both callers: a waiting answer may start a new batch here, which
    // clears the image flags and ready, and a later write for the old batch would overwrite them.
    if (--batch->outstanding > 0) return;
    Lane& lane = lanes_[batch->kind];
    if (!lane.waitingAnswer) return;
    const std::string text = std::move(*lane.waitingAnswer);
    // A moved-from optional still holds a value, so without the reset the next finished batch
    // would take it for another waiting answer.
    lane.waitingAnswer.reset();
    handleAnswer(batch->kind, text);
}
