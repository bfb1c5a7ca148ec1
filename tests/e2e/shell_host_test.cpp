// The game through the real `cradlekin` binary, headless: the shell's tour
// with the host's address flags and a host that has every method, and
// leaving by the exit dialog's "yes" with status 0 and the settings on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "e2e/host_process.h"

namespace fs = std::filesystem;

namespace {

// Data folder and trace both lie in the test's scratch folder under fixed names, so the helpers
// below read what the latest cradlekin() call left there; call it before trace() or
// brokenAssets().
class ShellHost : public e2e::HostTest {
protected:
    ShellHost() : HostTest("shell") {}
    static std::string script(const std::string& name) {
        return std::string(CRADLEKIN_SOURCE_DIR) + "/tests/scripts/" + name;
    }

    e2e::HostRun cradlekin(std::vector<std::string> args) const {
        std::vector<std::string> all = {"--headless", "--assets", CRADLEKIN_ASSETS,   "--data",
                                        path("data"), "--trace",  path("trace.jsonl")};
        all.insert(all.end(), args.begin(), args.end());
        // Starting in the scratch folder makes relative file names resolve there, where the tests
        // look for screenshots through path().
        return e2e::runHost(all, folder.string());
    }

    // Rereads the whole file on each call and keeps the events of one kind in file order. A trace
    // that cannot be opened gives an empty vector, and a line that is not JSON throws.
    std::vector<nlohmann::json> trace(const std::string& ev) const {
        std::vector<nlohmann::json> out;
        std::ifstream in(path("trace.jsonl"));
        for (std::string line; std::getline(in, line);) {
            auto e = nlohmann::json::parse(line);
            if (e["ev"] == ev) out.push_back(e);
        }
        return out;
    }
    std::vector<std::string> brokenAssets() const {
        std::vector<std::string> out;
        // rfind with position 0 matches only at the start of the text, so a message that merely
        // mentions the prefix further on is not counted.
        for (auto& e : trace("log"))
            if (e["text"].get<std::string>().rfind("W/asset", 0) == 0) out.push_back(e["text"]);
        return out;
    }
};

}  // namespace

TEST_F(ShellHost, TheTourReachesActivityOneAndTheTraceShowsEveryCall) {
    // A method listed with null still has to count as found: the showAd and loadAd counts below
    // take in only calls traced with found true.
    std::ofstream(path("host.json")) << R"({"getUniqueID": "desk-42", "loadAd": null, "showAd": null,
                                           "isChartboostAdsReady": true})";
    auto run =
        cradlekin({"--script", script("shell-tour.script"), "--host-config", path("host.json"), "--promo-moreapps-url",
                   "http://127.0.0.1:9/more", "--privacy-url", "http://127.0.0.1:9/policy.html"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(brokenAssets().empty()) << brokenAssets().front();

    std::vector<std::string> switches;
    for (auto& e : trace("switch")) switches.push_back(e["name"]);
    EXPECT_EQ(switches, (std::vector<std::string>{"Splash", "MainMenu", "GamePlaySceneLevel1"}));

    // The key is the method name followed by its argument as JSON: showAd with 1 is counted under
    // showAd1, while a null argument adds nothing, as for getUniqueID.
    std::map<std::string, int> calls;
    for (auto& e : trace("host"))
        if (e["found"] == true) ++calls[e["method"].get<std::string>() + (e["arg"].is_null() ? "" : e["arg"].dump())];
    // operator[] yields 0 for a call that was not traced, so a missing call fails its check
    // instead of throwing.
    EXPECT_EQ(calls["getUniqueID"], 1);
    EXPECT_GE(calls["showAd1"], 1);
    EXPECT_GE(calls["loadAd2"], 1);
    EXPECT_GE(calls["isChartboostAdsReady"], 2);
    EXPECT_GE(calls["showAd4"], 1);

    std::vector<std::string> urls;
    for (auto& e : trace("url")) urls.push_back(e["url"]);
    // Has to be an ASSERT, since the lines below index both entries.
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0], "market://details?id=com.Tollberry.Cradlekin");
    EXPECT_EQ(urls[1].rfind("https://", 0), 0u) << urls[1];
    auto pages = trace("webview");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]["url"], "http://127.0.0.1:9/policy.html");
    int moreAppsRequests = 0;
    for (auto& e : trace("http")) moreAppsRequests += e["url"] == "http://127.0.0.1:9/more";
    EXPECT_EQ(moreAppsRequests, 2) << "at launch and on the first menu";

    // With the host's "isOnMain" the exit dialog leaves the gate to the
    // splash, which opens it as it leaves: one write at the switch.
    const auto menuSwitch = trace("switch")[1]["t"];
    // Index 1 is the MainMenu switch in the order checked above. A write counts when it carries
    // exactly that switch's time stamp.
    int gateWrites = 0;
    for (auto& e : trace("store")) gateWrites += e["key"] == "touchState" && e["t"] == menuSwitch;
    EXPECT_EQ(gateWrites, 1);

    for (const char* shot : {"shell-splash.png", "shell-menu.png", "shell-privacy.png", "shell-exit.png"})
        EXPECT_TRUE(fs::exists(path(shot))) << shot;
}

TEST_F(ShellHost, YesEndsTheProcessWithStatusZeroAndEverySettingOnDisk) {
    auto run = cradlekin({"--script", script("shell-leave.script")});
    EXPECT_EQ(run.status, 0) << run.output;
    auto exits = trace("exit");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0]["code"], 0);
    EXPECT_LT(exits[0]["t"].get<double>(), 5.0) << "the script's last wait never ran";

    // The last value the run wrote for each key is the one on disk.
    std::map<std::string, std::string> written;
    // Later events overwrite earlier ones under the same key, which relies on trace() keeping file
    // order.
    for (auto& e : trace("store")) {
        // dump() would put quotes around a string, so strings are taken raw; other values dump to
        // the text the settings file uses, such as false.
        const auto& v = e["value"];
        written[e["key"]] = v.is_string() ? v.get<std::string>() : v.dump();
    }
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(path("data/cradlekin-settings.xml").c_str()));
    std::map<std::string, std::string> onDisk;
    // Numbers and booleans keep their value in an attribute, strings in the element's text, so the
    // presence of the attribute decides which one is read.
    for (auto e : doc.child("map").children())
        onDisk[e.attribute("name").value()] = e.attribute("value") ? e.attribute("value").value() : e.text().get();
    // Comparing whole maps works both ways: a traced key missing on disk fails, and so does a key
    // on disk that no store event reported.
    EXPECT_EQ(onDisk, written);
    EXPECT_EQ(onDisk["exitVisible"], "false");
    EXPECT_EQ(onDisk["soundState"], "false");
}
