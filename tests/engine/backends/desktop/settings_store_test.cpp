// The settings store over its file: typed reads and writes, durability at
// the end of a step and at exit, and the start-up with a broken file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/backends/desktop/XmlSettingsBackend.h"
#include "engine/core/Trace.h"
#include "engine/services/Settings.h"
#include "support/BuiltProgram.h"
#include "support/LogCatcher.h"
#include "support/ScratchFolder.h"
#include "support/StrictXml.h"
#include "support/TraceRecorder.h"

namespace engine {
namespace {

using test::LogCatcher;
using test::readFile;
using test::ScratchFolder;
using test::writeFile;

class SettingsStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<SettingsStore> open() {
        return std::make_unique<SettingsStore>(std::make_unique<XmlSettingsBackend>(folder.path()), trace);
    }
    std::string settingsFile() const { return folder.file("cradlekin-settings.xml"); }

    ScratchFolder folder{"settings"};
    Trace trace;
};

TEST_F(SettingsStoreTest, EachTypeSurvivesARestart) {
    {
        auto store = open();
        store->setBool("sound", false);
        store->setInt("stars", 42);
        store->setString("name", "Ada & <Bo>");
        store->flushIfChanged();
    }
    auto store = open();
    EXPECT_FALSE(store->getBool("sound", true));
    EXPECT_EQ(store->getInt("stars"), 42);
    EXPECT_EQ(store->getString("name"), "Ada & <Bo>");
    // Keys never written answer with the caller's default.
    EXPECT_TRUE(store->getBool("missing", true));
    EXPECT_EQ(store->getInt("missing", -5), -5);
    EXPECT_EQ(store->getString("missing", "none"), "none");
    EXPECT_EQ(readFile(settingsFile()),
              "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n"
              "<map>\n"
              "    <string name=\"name\">Ada &amp; &lt;Bo&gt;</string>\n"
              "    <boolean name=\"sound\" value=\"false\" />\n"
              "    <int name=\"stars\" value=\"42\" />\n"
              "</map>\n");
}

TEST_F(SettingsStoreTest, ReadsSeeWritesAtOnceAndOnlyChangesAreSaved) {
    auto backend = std::make_unique<MemorySettingsBackend>();
    MemorySettingsBackend& saved = *backend;
    test::TraceRecorder events(trace);
    SettingsStore store(std::move(backend), trace);

    store.setInt("level", 2);
    EXPECT_EQ(store.getInt("level"), 2);
    store.setInt("level", 3);
    EXPECT_EQ(store.getInt("level"), 3);
    EXPECT_EQ(saved.saveCount(), 0);
    store.flushIfChanged();
    store.flushIfChanged();  // a step without changes writes nothing
    EXPECT_EQ(saved.saveCount(), 1);
    EXPECT_EQ(saved.saved(), (SettingsMap{{"level", 3}}));

    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["ev"], "store");
    EXPECT_EQ(events[1]["key"], "level");
    EXPECT_EQ(events[1]["type"], "int");
    EXPECT_EQ(events[1]["value"], 3);
}

TEST_F(SettingsStoreTest, ReadingWithAnotherTypeLogsAndGivesTheDefault) {
    auto store = open();
    store->setInt("stars", 3);
    LogCatcher log;
    EXPECT_TRUE(store->getBool("stars", true));
    EXPECT_EQ(store->getString("stars", "fallback"), "fallback");
    EXPECT_EQ(store->getInt("stars"), 3);  // the value itself is untouched
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].find("\"stars\""), std::string::npos) << log.lines()[0];
    // A write with a new type replaces the old one.
    store->setString("stars", "many");
    EXPECT_EQ(store->getString("stars"), "many");
}

TEST_F(SettingsStoreTest, BrokenFileAtStartUpIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string broken = "<map><int name=\"stars\" value=\"4\" /";
    for (int start = 1; start <= 2; ++start) {
        writeFile(settingsFile(), broken);
        LogCatcher log;
        auto store = open();
        EXPECT_TRUE(store->values().empty());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(settingsFile()), std::string::npos) << log.lines()[0];
        const std::string aside = settingsFile() + ".broken-" + std::to_string(start);
        EXPECT_NE(log.lines()[0].find(aside), std::string::npos) << log.lines()[0];
        EXPECT_EQ(readFile(aside), broken);  // nothing of the old file is lost
        EXPECT_FALSE(std::filesystem::exists(settingsFile()));
    }
    auto store = open();
    store->setInt("stars", 5);
    store->flushIfChanged();
    EXPECT_EQ(open()->getInt("stars"), 5);
}

TEST_F(SettingsStoreTest, ForeignFileIsKeptAsideToo) {
    writeFile(settingsFile(), "<plist><dict/></plist>");
    LogCatcher log;
    EXPECT_TRUE(open()->values().empty());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(readFile(settingsFile() + ".broken-1"), "<plist><dict/></plist>");
}

// A file another writer filled with what XML 1.0 forbids is read, cleaned, in
// one line, and the next save writes a file a strict reader accepts.
TEST_F(SettingsStoreTest, AFileWithForbiddenTextIsReadCleanedAndSavedClean) {
    writeFile(settingsFile(),
              "<map>\n<string name=\"who\">A&#0;d&#1;a&#xD800;\xFF</string>\n<int name=\"n&#2;\" value=\"4\" />\n"
              "<boolean name=\"fine\" value=\"true\" />\n</map>\n");
    LogCatcher log;
    auto store = open();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(settingsFile()), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("2 entries"), std::string::npos) << log.lines()[0];
    EXPECT_EQ(store->getString("who"), "Ada\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(store->getInt("n"), 4);
    EXPECT_TRUE(store->getBool("fine"));
    store->setBool("fine", false);
    store->flushIfChanged();
    std::string why;
    EXPECT_TRUE(test::isWellFormedXml(readFile(settingsFile()), why)) << why;
    EXPECT_FALSE(std::filesystem::exists(settingsFile() + ".broken-1"));
}

TEST_F(SettingsStoreTest, LeftoverOfAnInterruptedSaveIsRemovedAtStartUp) {
    {
        auto store = open();
        store->setBool("kept", true);
    }  // the destructor saves
    const std::string leftover = settingsFile() + ".tmp-Ab12Cd";
    writeFile(leftover, "<map><boolean name=\"kept\" val");
    std::filesystem::last_write_time(leftover, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    auto store = open();
    EXPECT_TRUE(store->getBool("kept"));
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"cradlekin-settings.xml"});
}

// Two games on one data folder: the one starting must not take away the
// temporary of the other's save in progress (its lock is held), or that
// save's rename fails and its changes are lost. Once the lock is gone the
// temporary is a leftover like any other.
TEST_F(SettingsStoreTest, AnotherGamesSaveInProgressSurvivesAStartUp) {
    const std::string inFlight = settingsFile() + ".tmp-Zz99Yy";
    writeFile(inFlight, "<map />");
    const int saving = ::open(inFlight.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(saving, 0);
    ASSERT_EQ(::flock(saving, LOCK_EX), 0);
    open();
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"cradlekin-settings.xml.tmp-Zz99Yy"});
    ::close(saving);
    open();
    EXPECT_TRUE(folder.entries().empty());
}

TEST_F(SettingsStoreTest, FailedSaveIsLoggedAndLeavesNoTemporaryBehind) {
    // A non-empty folder under the file's name: the final rename must fail.
    std::filesystem::create_directory(settingsFile());
    writeFile(settingsFile() + "/inside", "x");
    XmlSettingsBackend backend(folder.path());
    LogCatcher log;
    backend.save({{"a", 1}});
    EXPECT_TRUE(backend.lastSaveFailed());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"cradlekin-settings.xml"});
    EXPECT_EQ(readFile(settingsFile() + "/inside"), "x");
}

TEST_F(SettingsStoreTest, ProcessEndedWithExitStillSavesItsLastChanges) {
    const std::string command = test::builtProgramCommand(CRADLEKIN_SETTINGS_WRITER) + " exit '" + folder.path() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    auto store = open();
    EXPECT_TRUE(store->getBool("exit.flag"));
    EXPECT_EQ(store->getInt("exit.count"), 7);
}

}  // namespace
}  // namespace engine
