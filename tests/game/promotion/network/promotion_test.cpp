// The cross-promotion client against a promotion server on 127.0.0.1: what the
// host finds in the settings store and the writable folder afterwards.
#include "promotion/Promotion.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/backends/settingsfile/SettingsXml.h"
#include "engine/core/Director.h"
#include "engine/services/Http.h"
#include "promotion_test_support.h"
#include "support/StrictXml.h"

namespace promotion_test {
namespace {

using namespace std::string_literals;
using Clock = std::chrono::steady_clock;

// The image slots of one batch. The checks loop over all of them even when an answer lists fewer,
// so the slots left over are checked too.
constexpr int kBannerImages = 4;
constexpr int kAppImages = 11;

// The big-banner images in file order: portrait 0, landscape 0, portrait 1, landscape 1.
const std::vector<std::string> kBannerPictures = {"p0", "l0", "p1", "l1"};

std::string bannerFile(int i) {
    return "gameName" + std::to_string(i) + ".jpg";
}
std::string appFile(int i) {
    return "moregameName" + std::to_string(i) + ".jpg";
}
// The banner's key has a "1" before the file name and the app's key below has none. The helpers
// keep these spellings apart, since a wrong key would read as missing.
std::string bannerImageKey(int i) {
    return "downloadComplete1gameName" + std::to_string(i);
}
std::string appImageKey(int i) {
    return "downloadCompletemoregameName" + std::to_string(i);
}
// This key ends in .png although the path stored under it ends in .jpg; the app key below ends in
// .jpg like its file. The ending belongs to the key's name and says nothing about the picture.
std::string bannerPathKey(int i) {
    return "ImagePathgameName" + std::to_string(i) + ".png";
}
std::string appPathKey(int i) {
    return "ImagePathmoregameName" + std::to_string(i) + ".jpg";
}

class PromotionTest : public PromotionFixture {
protected:
    // Serves the four banner pictures (with `delayMs`) and returns a full answer.
    std::string serveBanner(int delayMs = 0) {
        // The bytes are made from the picture's name, so a picture saved under another slot's file
        // name is noticed when the contents are compared.
        for (const auto& picture : kBannerPictures)
            server.serve("/banner/" + picture + ".jpg", imageBytes(picture), delayMs);
        // Portraits and landscapes alternate and the landscape tag carries an attribute, so the
        // client has to match tags with and without one. The addresses hold the server's own
        // address, so the answer has to be built at run time.
        return "<bigbanner>\n"
               "  <portrait>" +
               server.url("/banner/p0.jpg") +
               "</portrait>\n"
               "  <landscape orientation=\"wide\">" +
               server.url("/banner/l0.jpg") +
               "</landscape>\n"
               "  <portrait>" +
               server.url("/banner/p1.jpg") +
               "</portrait>\n"
               "  <landscape orientation=\"wide\">" +
               server.url("/banner/l1.jpg") +
               "</landscape>\n"
               "  <link>market://details?id=org.maker.first</link>\n"
               "  <link>market://details?id=org.maker.second</link>\n"
               "  <showAd>true</showAd>\n"
               "</bigbanner>\n";
    }

    // Serves `images` app pictures and returns an answer with `names` apps
    // (and as many links as `links`).
    std::string serveApps(int names, int images, int links, int delayMs = 0, const std::string& namePrefix = "App ") {
        // The three counts are independent, so a caller can make lists of unequal length:
        // serveApps(3, 4, 1) gives three names, four images and one link. Image i is served with
        // the bytes of "app" plus i, which expectAppImage() compares later.
        std::string answer = "<moreapps>\n";
        for (int i = 0; i < names; ++i) answer += "<app><name>" + namePrefix + std::to_string(i) + "</name></app>\n";
        for (int i = 0; i < images; ++i) {
            const std::string path = "/apps/" + std::to_string(i) + ".jpg";
            server.serve(path, imageBytes("app" + std::to_string(i)), delayMs);
            answer += "<image>" + server.url(path) + "</image>\n";
        }
        for (int i = 0; i < links; ++i)
            answer += "<link>market://details?id=org.maker.app" + std::to_string(i) + "</link>\n";
        return answer + "<showAd>false</showAd>\n</moreapps>\n";
    }

    // The banner address comes first and the more-apps address second. Tests that use one path for
    // both can tell the two calls apart by the keys they write, not by the server's hits.
    void pointAt(const std::string& bannerPath, const std::string& appsPath) {
        setRequestAddresses(server.url(bannerPath), server.url(appsPath));
    }

    void expectBannerImage(int i, bool downloaded) {
        // The fallback is the opposite of what is expected, so a missing key fails in both
        // directions. For an image that was not downloaded the key must therefore exist and hold
        // false; it is not enough that nothing was stored.
        EXPECT_EQ(settings().getBool(bannerImageKey(i), !downloaded), downloaded) << bannerFile(i);
        EXPECT_EQ(fileExists(bannerFile(i)), downloaded) << bannerFile(i);
        if (downloaded) {
            EXPECT_EQ(readFile(writable() + bannerFile(i)), imageBytes(kBannerPictures[i]));
        }
    }

    void expectAppImage(int i, bool downloaded) {
        EXPECT_EQ(settings().getBool(appImageKey(i), !downloaded), downloaded) << appFile(i);
        EXPECT_EQ(fileExists(appFile(i)), downloaded) << appFile(i);
        if (downloaded) {
            EXPECT_EQ(readFile(writable() + appFile(i)), imageBytes("app" + std::to_string(i)));
        }
    }

    // No temporary download file is left next to the images.
    void expectNoPartialFiles() {
        // A download cut off or failed must not leave its partial file behind, so every name in
        // the folder is searched for the marker, wherever it stands in the name.
        for (const auto& name : filesInFolder()) EXPECT_EQ(name.find(".part"), std::string::npos) << name;
    }

    // GoogleTest builds a new fixture object for each test, so each one has its own server with
    // its own routes and hit counts.
    PromoServer server;
};

TEST_F(PromotionTest, FullBigBannerAnswerStoresLinksPathsAndImages) {
    const std::string answer = serveBanner();
    server.serve("/bigbanner", answer);
    pointAt("/bigbanner", "/moreapps");

    Promotion::getInstance()->callForLinks();
    // The call before this starts work that goes on in later frames. Nothing in the store or the
    // folder may be checked until settle() has returned true.
    ASSERT_TRUE(settle());

    EXPECT_EQ(server.hits("/bigbanner"), 1);
    EXPECT_EQ(server.hits("/moreapps"), 0);
    EXPECT_EQ(settings().getString("rulesloadBiggerBannerResponce"), answer);
    EXPECT_EQ(settings().getString("BiggBannerlinkget0"), "market://details?id=org.maker.first");
    EXPECT_EQ(settings().getString("BiggBannerlinkget1"), "market://details?id=org.maker.second");
    for (int i = 0; i < kBannerImages; ++i) {
        expectBannerImage(i, true);
        // The slot number follows the mixed order of kBannerPictures and not the order within one
        // list: gameName2.jpg holds p1, the second portrait, and gameName3.jpg holds l1, the
        // second landscape.
        EXPECT_EQ(settings().getString(bannerPathKey(i)), writable() + bannerFile(i));
    }
    EXPECT_TRUE(settings().getBool("downloadBigBanner"));
    EXPECT_TRUE(settings().getBool("laodingImages"));
    EXPECT_TRUE(settings().getBool("internetoff"));
    // has() is used because a fallback could not tell a missing key from a stored false: this
    // batch must not touch the other one's flag at all.
    EXPECT_FALSE(settings().has("downloadmoreapps"));
    EXPECT_EQ(Promotion::getInstance()->bannerShowFlags(), std::vector<std::string>{"true"});
    expectNoPartialFiles();
}

TEST_F(PromotionTest, FullMoreAppsAnswerStoresNamesLinksPathsAndImages) {
    // Three names against eleven images: the image list is not cut to the number of apps, so all
    // eleven slots are expected to be filled.
    const std::string answer = serveApps(3, kAppImages, 3);
    server.serve("/moreapps", answer);
    pointAt("/bigbanner", "/moreapps");

    Promotion::getInstance()->callforMoreApps();
    ASSERT_TRUE(settle());

    EXPECT_EQ(server.hits("/bigbanner"), 0);
    EXPECT_EQ(settings().getString("rulesloadMoreAppResponce"), answer);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(settings().getString("moregameName" + std::to_string(i)), "App " + std::to_string(i));
        EXPECT_EQ(settings().getString("moregamelinkget" + std::to_string(i)),
                  "market://details?id=org.maker.app" + std::to_string(i));
    }
    EXPECT_FALSE(settings().has("moregameName3"));
    for (int i = 0; i < kAppImages; ++i) {
        expectAppImage(i, true);
        EXPECT_EQ(settings().getString(appPathKey(i)), writable() + appFile(i));
    }
    EXPECT_TRUE(settings().getBool("downloadmoreapps"));
    EXPECT_TRUE(settings().getBool("laodingImages"));
    EXPECT_TRUE(settings().getBool("internetoff"));
    EXPECT_FALSE(settings().has("downloadBigBanner"));
    expectNoPartialFiles();
}

// An answer without one of the fields a batch needs keeps its text and
// nothing else: no links, paths, flags or files.
// "listener that never accepts" -> "listener_that_never_accepts", a test name.
std::string caseName(const char* what) {
    // GoogleTest takes only letters, digits and underscores in the name of a parameterised test,
    // and the names within a suite must differ. Two descriptions that differ just in punctuation
    // would collide here.
    std::string name;
    // isalnum() is undefined for a negative value, and plain char may be signed, hence the cast.
    for (const char* c = what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

struct IncompleteCase {
    const char* what;
    bool bigBanner;
    std::string answer;
};
// GoogleTest finds this function through the argument's namespace and uses it to print the
// parameter. Without it a failure would show the raw bytes of the struct.
void PrintTo(const IncompleteCase& c, std::ostream* os) {
    *os << c.what;
}

class IncompleteAnswerTest : public PromotionTest, public ::testing::WithParamInterface<IncompleteCase> {};

TEST_P(IncompleteAnswerTest, KeepsOnlyTheAnswerText) {
    const IncompleteCase& c = GetParam();
    server.serve("/answer", c.answer);
    pointAt("/answer", "/answer");
    // The snapshot is taken after the set-up and before the call. Comparing whole maps afterwards
    // catches any key the client adds, changes or removes, including ones this test does not know
    // of.
    const engine::SettingsMap before = settings().values();

    if (c.bigBanner)
        Promotion::getInstance()->callForLinks();
    else
        Promotion::getInstance()->callforMoreApps();
    ASSERT_TRUE(settle());

    engine::SettingsMap expected = before;
    expected[c.bigBanner ? "rulesloadBiggerBannerResponce" : "rulesloadMoreAppResponce"] = c.answer;
    EXPECT_EQ(settings().values(), expected) << c.what;
    EXPECT_TRUE(filesInFolder().empty()) << c.what;
    // The single hit is the request for the answer itself, so the client did not ask this server
    // for anything more.
    EXPECT_EQ(server.totalHits(), 1) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, IncompleteAnswerTest,
    ::testing::Values(
        IncompleteCase{"banner with an empty landscape list", true,
                       "<portrait>http://127.0.0.1:9/p0.jpg</portrait><portrait>http://127.0.0.1:9/p1.jpg</portrait>"
                       "<link>a</link><link>b</link>"},
        IncompleteCase{"banner without links", true,
                       "<portrait>http://127.0.0.1:9/p.jpg</portrait><landscape>http://127.0.0.1:9/l.jpg</landscape>"},
        IncompleteCase{"apps without images", false, "<name>A</name><link>a</link>"},
        IncompleteCase{"apps without names", false, "<image>http://127.0.0.1:9/i.jpg</image><link>a</link>"}),
    [](const auto& info) { return caseName(info.param.what); });

TEST_F(PromotionTest, TextAfterANulByteIsNotPartOfTheAnswer) {
    // Called for its side effect, which is to serve the four pictures. The answer it returns is
    // dropped, as this test builds its own.
    serveBanner();
    server.serve("/banner/late.jpg", imageBytes("late"));
    // Everything but the second portrait comes before the NUL.
    const std::string head = "<portrait>" + server.url("/banner/p0.jpg") + "</portrait>" + "<landscape>" +
                             server.url("/banner/l0.jpg") + "</landscape>" + "<landscape>" +
                             server.url("/banner/l1.jpg") + "</landscape>" + "<link>first</link><link>second</link>";
    // The s suffix makes a string of one NUL character. A plain "\0" would be read as an empty C
    // string and add nothing, and the late portrait would then belong to the answer.
    server.serve("/bigbanner", head + "\0"s + "<portrait>" + server.url("/banner/late.jpg") + "</portrait>");
    pointAt("/bigbanner", "/moreapps");

    Promotion::getInstance()->callForLinks();
    ASSERT_TRUE(settle());

    EXPECT_EQ(settings().getString("rulesloadBiggerBannerResponce"), head);
    EXPECT_EQ(server.hits("/banner/late.jpg"), 0);
    // The answer had one portrait: image 2 (portrait 1) is not there, the rest is.
    expectBannerImage(0, true);
    expectBannerImage(1, true);
    // Portrait n goes to slot 2n and landscape n to slot 2n + 1. With portrait 1 missing, slot 2
    // stays empty and landscape 1 still goes to slot 3; it does not move up.
    expectBannerImage(2, false);
    expectBannerImage(3, true);
    EXPECT_FALSE(settings().has(bannerPathKey(2)));
    // A slot without an address does not hold back the batch. That differs from a listed image
    // whose download fails, which leaves the flag false.
    EXPECT_TRUE(settings().getBool("downloadBigBanner"));
}

TEST_F(PromotionTest, ShortMoreAppsAnswerStoresWhatIsThere) {
    // Three names, one link, four images: never past the end of a list.
    server.serve("/moreapps", serveApps(3, 4, 1));
    pointAt("/bigbanner", "/moreapps");

    Promotion::getInstance()->callforMoreApps();
    ASSERT_TRUE(settle());

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(settings().getString("moregameName" + std::to_string(i)), "App " + std::to_string(i));
    EXPECT_EQ(settings().getString("moregamelinkget0"), "market://details?id=org.maker.app0");
    EXPECT_FALSE(settings().has("moregamelinkget1"));
    // Slots 0 to 3 are downloaded and 4 to 10 must hold a stored false, without a file. Slot 4,
    // the first past the list, also gets no path key.
    for (int i = 0; i < kAppImages; ++i) expectAppImage(i, i < 4);
    EXPECT_FALSE(settings().has(appPathKey(4)));
    EXPECT_TRUE(settings().getBool("downloadmoreapps"));
    // "NULL" is what a batch with a failed download leaves in place of its answer, so any other
    // text here shows that a short list is not taken for a failure.
    EXPECT_NE(settings().getString("rulesloadMoreAppResponce"), "NULL");
}

TEST_F(PromotionTest, ShortBigBannerAnswerStoresWhatIsThere) {
    serveBanner();
    server.serve("/bigbanner", "<portrait>" + server.url("/banner/p0.jpg") + "</portrait><landscape>" +
                                   server.url("/banner/l0.jpg") + "</landscape><link>only</link>");
    pointAt("/bigbanner", "/moreapps");

    Promotion::getInstance()->callForLinks();
    ASSERT_TRUE(settle());

    EXPECT_EQ(settings().getString("BiggBannerlinkget0"), "only");
    EXPECT_FALSE(settings().has("BiggBannerlinkget1"));
    // One portrait and one landscape fill slots 0 and 1. The other two pictures are served as
    // well, but the answer does not name them.
    for (int i = 0; i < kBannerImages; ++i) expectBannerImage(i, i < 2);
    EXPECT_TRUE(settings().getBool("downloadBigBanner"));
}

// A request that gets no answer changes no key and fetches nothing.
enum class Failure { NotFound, Refused, NeverAccepts, NeverAnswers };

struct FailureCase {
    const char* what;
    Failure failure;
};
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.what;
}

class FailedRequestTest : public PromotionTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedRequestTest, ChangesNothing) {
    const FailureCase& c = GetParam();
    // All three helpers are made for every case and live to the end of the test, though each case
    // uses one at most. An address taken from a helper must not outlive it, or the port would
    // behave differently.
    RefusingPort refusing;
    SilentListener full(0);
    SilentListener mute;
    std::string address;
    switch (c.failure) {
        case Failure::NotFound:
            address = server.url("/missing");
            break;
        case Failure::Refused:
            address = refusing.url("/promo");
            break;
        case Failure::NeverAccepts:
            // With the backlog filled, a further connection is neither taken nor refused, so the
            // client has to end the attempt by itself. If it could not be filled, the case would
            // test something else, so it stops here.
            ASSERT_TRUE(full.fillBacklog()) << "could not fill the listener's backlog";
            address = full.url("/promo");
            break;
        case Failure::NeverAnswers:
            // Keeps the stall short; the client's own bound is the connect timeout.
            engine::Director::instance().http().limits().lowSpeedSeconds = 1;
            address = mute.url("/promo");
            break;
    }
    setRequestAddresses(address, address);
    // A true flag would keep its request from being sent, as ReadyBatchTest shows. Both are stored
    // as false before the snapshot, so the comparison also demands that a failure leaves them
    // false.
    settings().setBool("downloadBigBanner", false);
    settings().setBool("downloadmoreapps", false);
    const engine::SettingsMap before = settings().values();

    const auto start = Clock::now();
    Promotion::getInstance()->callforMoreApps();
    Promotion::getInstance()->callForLinks();
    ASSERT_TRUE(settle(std::chrono::seconds(30))) << c.what;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    // Both requests must have gone out; otherwise the unchanged store would merely show that the
    // calls did nothing.
    EXPECT_EQ(requestsSent(), 2) << c.what;
    EXPECT_EQ(settings().values(), before) << c.what;
    EXPECT_TRUE(filesInFolder().empty()) << c.what;
    if (c.failure == Failure::NotFound) {
        EXPECT_EQ(server.hits("/missing"), 2);
    }
    // The measured time covers both requests. Even two timeouts one after the other would take 8 s
    // and stay below the upper bound, while a connection refused at once would miss the lower one.
    if (c.failure == Failure::NeverAccepts) {
        // Given up by the 4 s connect timeout, not at once and not much later.
        EXPECT_GE(seconds, 3.5);
        EXPECT_LT(seconds, 10.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Requests, FailedRequestTest,
                         ::testing::Values(FailureCase{"404", Failure::NotFound},
                                           FailureCase{"connection refused", Failure::Refused},
                                           FailureCase{"listener that never accepts", Failure::NeverAccepts},
                                           FailureCase{"accepts and never answers", Failure::NeverAnswers}),
                         [](const auto& info) { return caseName(info.param.what); });

TEST_F(PromotionTest, AMissingImageLeavesItsBatchNotReady) {
    const std::string answer = serveApps(2, kAppImages, 2);
    // Set after serveApps(), which serves this path as a good picture; in the other order the
    // picture would replace the 404. The fields of Route are used here as status, body, redirect
    // target and delay.
    server.route("/apps/4.jpg", Route{404, "gone", "", 0});
    server.serve("/moreapps", answer);
    pointAt("/bigbanner", "/moreapps");

    Promotion::getInstance()->callforMoreApps();
    ASSERT_TRUE(settle());

    for (int i = 0; i < kAppImages; ++i) expectAppImage(i, i != 4);
    // The path is stored even though the file never arrives, so a path key alone does not mean
    // that the picture can be loaded; the image's own flag tells that.
    EXPECT_EQ(settings().getString(appPathKey(4)), writable() + appFile(4));
    EXPECT_FALSE(settings().getBool("downloadmoreapps", true));
    // One failed image out of eleven turns the stored answer into "NULL" and leaves the batch flag
    // false, while the ten good files stay. The names read from the answer also remain in the
    // client's memory.
    EXPECT_EQ(settings().getString("rulesloadMoreAppResponce"), "NULL");
    EXPECT_TRUE(settings().getBool("internetoff"));
    EXPECT_EQ(Promotion::getInstance()->appNames(), (std::vector<std::string>{"App 0", "App 1"}));
    expectNoPartialFiles();
}

// Image addresses come from the server: only http and https are fetched,
// also at the end of a redirect.
struct ForbiddenCase {
    const char* what;
    bool redirect;
    std::string address;  // where the last landscape points (or redirects to)
};
void PrintTo(const ForbiddenCase& c, std::ostream* os) {
    *os << c.what;
}

class ForbiddenAddressTest : public PromotionTest, public ::testing::WithParamInterface<ForbiddenCase> {};

TEST_P(ForbiddenAddressTest, IsNotFetched) {
    const ForbiddenCase& c = GetParam();
    std::string answer = serveBanner();
    std::string target = c.address;
    // In the redirect cases the answer holds an ordinary http address on the test server, so the
    // forbidden one first appears in the 302 reply. A check of the listed address alone would let
    // it through.
    if (c.redirect) {
        server.route("/banner/moved.jpg", Route{302, "", c.address, 0});
        target = server.url("/banner/moved.jpg");
    }
    const std::string lastLandscape = server.url("/banner/l1.jpg");
    // The last landscape is found by its full address, built the same way as in serveBanner(). If
    // the two differed, find() would return npos and replace() would throw.
    answer.replace(answer.find(lastLandscape), lastLandscape.size(), target);
    server.serve("/bigbanner", answer);
    pointAt("/bigbanner", "/moreapps");

    Promotion::getInstance()->callForLinks();
    ASSERT_TRUE(settle());

    // The refused address costs its own image and the batch's ready flag, but the other three
    // pictures are still fetched and kept.
    for (int i = 0; i < 3; ++i) expectBannerImage(i, true);
    EXPECT_FALSE(settings().getBool(bannerImageKey(3), true)) << c.what;
    EXPECT_FALSE(fileExists(bannerFile(3))) << c.what;
    EXPECT_FALSE(settings().getBool("downloadBigBanner", true)) << c.what;
    EXPECT_EQ(settings().getString("rulesloadBiggerBannerResponce"), "NULL") << c.what;
    expectNoPartialFiles();
}

INSTANTIATE_TEST_SUITE_P(Addresses, ForbiddenAddressTest,
                         ::testing::Values(ForbiddenCase{"redirect to file:", true, "file:///etc/hostname"},
                                           ForbiddenCase{"file: address", false, "file:///etc/hostname"},
                                           ForbiddenCase{"ftp: address", false, "ftp://127.0.0.1/l1.jpg"},
                                           ForbiddenCase{"no scheme", false, "/etc/hostname"}),
                         [](const auto& info) { return caseName(info.param.what); });

TEST_F(PromotionTest, InterleavedBatchesKeepTheirOwnCompletions) {
    // The banner answer comes later and the last app picture is slow, so the
    // banner's images finish while the more-apps batch is still downloading;
    // the banner's portrait 1 (its image 2) is missing.
    server.serve("/moreapps", serveApps(4, kAppImages, 4));
    // Serves this picture again with a delay of 500 ms, which must come after serveApps() has set
    // it up without one.
    server.serve("/apps/10.jpg", imageBytes("app10"), 500);
    // serveBanner() runs as an argument, so its pictures are in place before the line below
    // replaces portrait 1 by a 404.
    server.serve("/bigbanner", serveBanner(), 100);
    server.route("/banner/p1.jpg", Route{404, "gone", "", 0});
    pointAt("/bigbanner", "/moreapps");

    Promotion::getInstance()->callforMoreApps();
    Promotion::getInstance()->callForLinks();
    ASSERT_TRUE(settle());

    // The completions did interleave: a banner image finished between two app images.
    bool appSeen = false, bannerBetween = false, interleaved = false;
    for (const auto& d : downloads()) {
        // rfind() with position 0 tests for a prefix. The app files contain "gameName" too, but
        // after "more", so a plain find() would not separate the two kinds.
        const bool banner = d.file.rfind("gameName", 0) == 0;
        if (!banner && bannerBetween) interleaved = true;
        if (banner && appSeen) bannerBetween = true;
        if (!banner) appSeen = true;
    }
    std::string order;
    for (const auto& d : downloads()) order += d.file + (d.ok ? " " : "(failed) ");
    ASSERT_TRUE(interleaved) << "the two batches did not overlap: " << order;

    for (int i = 0; i < kBannerImages; ++i) expectBannerImage(i, i != 2);
    EXPECT_FALSE(settings().getBool("downloadBigBanner", true));
    EXPECT_EQ(settings().getString("rulesloadBiggerBannerResponce"), "NULL");
    for (int i = 0; i < kAppImages; ++i) expectAppImage(i, true);
    EXPECT_TRUE(settings().getBool("downloadmoreapps"));
    EXPECT_NE(settings().getString("rulesloadMoreAppResponce"), "NULL");
}

TEST_F(PromotionTest, AnAnswerDuringItsBatchWaitsForTheBatch) {
    // The launch and the first menu visit both ask for more apps; the second
    // answer (other names) arrives while the first batch is still downloading.
    const std::string first = serveApps(2, kAppImages, 2, 60, "First ");
    const std::string second = serveApps(2, kAppImages, 2, 60, "Second ");
    // The same address gives the first answer to the first request and the second to the next.
    // Both list the same picture paths, so both batches write to the same files.
    server.serveInTurn("/moreapps", {first, second});
    pointAt("/bigbanner", "/moreapps");

    Promotion::getInstance()->callforMoreApps();
    const auto bound = Clock::now() + std::chrono::seconds(10);
    // Frames are stepped by hand because settle() would run the first batch to its end. The stored
    // answer shows that the batch has begun, and the 60 ms delay of each picture keeps it going
    // while the second request is sent.
    while (!settings().has("rulesloadMoreAppResponce") && Clock::now() < bound) {
        engine::Director::instance().step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(settings().has("rulesloadMoreAppResponce"));
    Promotion::getInstance()->callforMoreApps();
    ASSERT_TRUE(settle());

    EXPECT_EQ(server.hits("/moreapps"), 2);
    for (int i = 0; i < kAppImages; ++i) {
        const std::string path = "/apps/" + std::to_string(i) + ".jpg";
        // Two hits for each picture show that the second batch fetched everything again, and at
        // most one at a time shows that it waited for the first. Overlapping transfers could mix
        // two downloads in one file.
        EXPECT_EQ(server.hits(path), 2) << path;
        EXPECT_EQ(server.mostAtOnce(path), 1) << "two transfers wrote " << appFile(i) << " at once";
        expectAppImage(i, true);
    }
    EXPECT_EQ(settings().getString("moregameName0"), "Second 0");
    EXPECT_EQ(settings().getString("rulesloadMoreAppResponce"), second);
    EXPECT_TRUE(settings().getBool("downloadmoreapps"));
    expectNoPartialFiles();
}

TEST_F(PromotionTest, ABatchCutShortByANewGameRunDoesNotHoldUpTheNextAnswer) {
    // The delay of a second keeps the pictures on their way when the run is ended, just after the
    // answer was stored.
    server.serve("/moreapps", serveApps(1, kAppImages, 1, 1000, "Old "));
    pointAt("/bigbanner", "/moreapps");
    Promotion::getInstance()->callforMoreApps();
    const auto bound = Clock::now() + std::chrono::seconds(10);
    while (!settings().has("rulesloadMoreAppResponce") && Clock::now() < bound) {
        engine::Director::instance().step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(settings().has("rulesloadMoreAppResponce"));

    restartDirector();  // the old run's downloads are dropped unfinished
    // Served after the restart and without delay, replacing the slow routes. If the dropped batch
    // still counted as running, this answer would wait for completions that never come and
    // settle() would not succeed.
    const std::string answer = serveApps(1, kAppImages, 1, 0, "New ");
    server.serve("/moreapps", answer);
    Promotion::getInstance()->callforMoreApps();
    ASSERT_TRUE(settle());

    EXPECT_EQ(settings().getString("rulesloadMoreAppResponce"), answer);
    EXPECT_EQ(settings().getString("moregameName0"), "New 0");
    EXPECT_TRUE(settings().getBool("downloadmoreapps"));
}

// While a batch is ready, its request is not sent again (the main menu's
// repeated call after launch).
struct GuardCase {
    const char* what;
    const char* readyKey;
    bool bigBanner;
};
void PrintTo(const GuardCase& c, std::ostream* os) {
    *os << c.what;
}

class ReadyBatchTest : public PromotionTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(ReadyBatchTest, SendsNothing) {
    const GuardCase& c = GetParam();
    // A working answer is served although no request is expected, so a request sent by mistake
    // would be seen both in the hits and in the changed keys.
    server.serve("/answer", serveApps(1, 1, 1));
    pointAt("/answer", "/answer");
    // The ready flag is read from the store, so setting it by hand is enough; no batch has to be
    // downloaded first.
    settings().setBool(c.readyKey, true);
    const engine::SettingsMap before = settings().values();

    if (c.bigBanner)
        Promotion::getInstance()->callForLinks();
    else
        Promotion::getInstance()->callforMoreApps();
    ASSERT_TRUE(settle());

    // Counted on both sides: the client started no request and the server received none.
    EXPECT_EQ(requestsSent(), 0) << c.what;
    EXPECT_EQ(server.totalHits(), 0) << c.what;
    EXPECT_EQ(settings().values(), before) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Guards, ReadyBatchTest,
                         ::testing::Values(GuardCase{"more apps ready", "downloadmoreapps", false},
                                           GuardCase{"big banner ready", "downloadBigBanner", true}),
                         [](const auto& info) { return caseName(info.param.what); });

TEST_F(PromotionTest, EmptyAddressesSendNothingAndChangeNoKey) {
    server.serve("/answer", serveApps(1, 1, 1));
    setRequestAddresses("", "");
    settings().setBool("downloadBigBanner", false);
    settings().setBool("downloadmoreapps", false);
    const engine::SettingsMap before = settings().values();

    Promotion::getInstance()->callforMoreApps();
    Promotion::getInstance()->callForLinks();
    // The third call repeats the first, so it also shows that a call with an empty address leaves
    // no pending state that would make a later one act.
    Promotion::getInstance()->callforMoreApps();
    ASSERT_TRUE(settle());

    EXPECT_EQ(requestsSent(), 0);
    EXPECT_EQ(server.totalHits(), 0);
    EXPECT_EQ(settings().values(), before);
    EXPECT_TRUE(filesInFolder().empty());
}

}  // namespace
}  // namespace promotion_test

namespace promotion_test {
namespace {

// The host activity reads the same settings file with a strict XML reader:
// whatever the server sends, the file must stay well-formed XML 1.0 in UTF-8.
TEST_F(PromotionTest, ControlCharactersAndBrokenBytesAreCleanedBeforeTheyAreStored) {
    // The prefix holds two control characters that XML 1.0 does not allow, 0x01 and 0x0C, and the
    // byte 0xFF, which cannot occur in UTF-8. The space after \x0C also ends the escape, since a
    // hex escape takes in every hex digit that follows.
    server.serve("/moreapps", serveApps(2, 1, 2, 0, "Ada\x01\xFF\x0C "));
    pointAt("/bigbanner", "/moreapps");

    Promotion::getInstance()->callforMoreApps();
    ASSERT_TRUE(settle());

    // The two control characters are dropped, while the broken byte becomes U+FFFD, written EF BF
    // BD. The space and the number after them are kept.
    EXPECT_EQ(settings().getString("moregameName1"), "Ada\xEF\xBF\xBD 1");
    const std::string answer = settings().getString("rulesloadMoreAppResponce");
    EXPECT_EQ(answer.find('\x01'), std::string::npos);
    std::string why;
    // The complete store is written out and read back by the strict reader, so the raw answer is
    // covered as well as the names taken from it.
    EXPECT_TRUE(engine::test::isWellFormedXml(engine::writeSettingsXml(settings().values()), why)) << why;
}

TEST_F(PromotionTest, AHugeAnswerWritesABoundedNumberOfKeys) {
    // 30,000 apps, well under the download cap: only the head of the text is
    // kept, and the settings file stays small.
    server.serve("/moreapps", serveApps(30000, 1, 30000));
    pointAt("/bigbanner", "/moreapps");
    Promotion::getInstance()->callforMoreApps();
    ASSERT_TRUE(settle());
    // One key for each name and each link would make 60,000. With 64 of each, the limit the next
    // test shows, they come to 128, which leaves room for the image and batch keys below 200.
    EXPECT_LT(settings().values().size(), 200u);
    // The name lines alone are about 34 bytes each, or roughly 1 MB for 30,000 apps, so a file
    // under 128 KB cannot hold the whole answer.
    EXPECT_LT(engine::writeSettingsXml(settings().values()).size(), 128u * 1024);
}

TEST_F(PromotionTest, AnAnswerListingTooManyAppsStoresTheFirstOnes) {
    server.serve("/moreapps", serveApps(100, 1, 100));
    pointAt("/bigbanner", "/moreapps");
    Promotion::getInstance()->callforMoreApps();
    ASSERT_TRUE(settle());
    // Both sides of the limit are checked: index 63 is the 64th and last entry stored, and index
    // 64 must have no key, for names and links alike.
    EXPECT_EQ(settings().getString("moregameName63"), "App 63");
    EXPECT_EQ(settings().getString("moregamelinkget63"), "market://details?id=org.maker.app63");
    EXPECT_FALSE(settings().has("moregameName64"));
    EXPECT_FALSE(settings().has("moregamelinkget64"));
}

}  // namespace
}  // namespace promotion_test
