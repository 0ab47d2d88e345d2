/*
 * Checks how log lines are sorted into categories, filtered by category and type, and written to a
 * file. The fixture installs Captured as the log handler; once RegisterHandler or a configuration
 * puts the filter in front, Captured receives the lines that pass. It has to be in place first,
 * because the filter hands on to the handler it finds. Status logging is tested apart, without the
 * fixture.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "framework/logging/debug_logging.h"
#include "framework/logging/debug_logging_configuration.h"
#include "framework/logging/status_logging.h"
#include "framework_test.h"

namespace Kelvane::Testing {

// Inner is described as nested, and the category expected for it joins the two names with a plus
// sign: "Kelvane.Testing.Outer+Inner".
struct Outer {
    struct Inner final : IDebugLogType {
        static void Describe(TypeBuilder<Inner>& type) { type.Base<IDebugLogType>().Nested(); }
    };
};

namespace {

using testing::ElementsAre;

// Registered as Generic<int>, yet it falls into the shared uncategorised category and gets no
// entry of its own in the list.
template <class T>
struct Generic final : IDebugLogType {
    static void Describe(TypeBuilder<Generic>& type) { type.template Base<IDebugLogType>(); }
};

/// Keeps what reaches it through the filter.
class Captured final : public ILogHandler {
public:
    void LogMessage(LogType type, std::string_view tag, std::string_view message) override {
        lines.push_back(std::string(EnumName(type)) + " " + std::string(tag) + ": " + std::string(message));
    }
    void LogException(const std::exception& exception, std::string_view) override {
        lines.push_back(std::string("Exception ") + exception.what());
    }
    std::vector<std::string> lines;
};

class Logging : public FrameworkTest {
protected:
    Logging() {
        Register<Outer::Inner, Generic<int>>();
        // Names a category that no type here supplies. Once declared, its plain Log lines are held
        // back, while those of an undeclared tag pass as uncategorised.
        DebugLogging::DeclareCategory("TouchManager");
        captured = std::make_shared<Captured>();
        Log::SetHandler(captured);
    }
    std::shared_ptr<Captured> captured;
};

TEST_F(Logging, CategoriesAreFullTypeNames) {
    EXPECT_EQ(DebugLogging::GetLogCategory(Outer::Inner()), "Kelvane.Testing.Outer+Inner");
    EXPECT_EQ(DebugLogging::GetLogCategory(Generic<int>()), "<Uncategorised>");
    const auto categories = DebugLogging::Categories();
    EXPECT_TRUE(categories.contains("Kelvane.Testing.Outer+Inner"));
    EXPECT_TRUE(categories.contains("TouchManager"));
    EXPECT_TRUE(categories.contains("Kelvane.EngineBehaviour"));
    for (const char* own : {"Unhandled Exception Handler", "Kelvane.AsynchronousOperation",
                            "Kelvane.StateManagement.BaseStateMachine", "Kelvane.Timing.TimingManager"}) {
        EXPECT_TRUE(categories.contains(own)) << own;
    }
    EXPECT_FALSE(categories.contains("<Uncategorised>Generic"));
}

TEST_F(Logging, TheFilterPassesLinesByCategoryAndType) {
    auto& handler = DebugLogging::RegisterHandler();
    EXPECT_EQ(&DebugLogging::RegisterHandler(), &handler);
    EXPECT_THAT(captured->lines, ElementsAre("Log Kelvane.DebugLogging: Registered handler"));
    captured->lines.clear();

    Log::Write(LogType::Warning, "TouchManager", "shown");
    Log::Write(LogType::Log, "TouchManager", "hidden");
    Log::Info("untagged");
    Log::Write(LogType::Log, "NotACategory", "as uncategorised");
    EXPECT_THAT(captured->lines,
                ElementsAre("Warning TouchManager: shown", "Log : untagged", "Log NotACategory: as uncategorised"));

    DebugLogging::EnableCategory("TouchManager", LogType::Log, true);
    DebugLogging::EnableCategory("TouchManager", LogType::Log, false);
    EXPECT_TRUE(handler.CategoryEnabled("TouchManager", LogType::Warning));
    handler.EnableCategory("TouchManager", DebugLogging::LogTypeFlags(true), false);
    // Switching off the last type removes the entry. Enabling Error afterwards builds a new one
    // holding Error alone, so Warning stays off although it was on at the start.
    for (LogType type : {LogType::Log, LogType::Warning, LogType::Error, LogType::Assert, LogType::Exception}) {
        DebugLogging::EnableCategory("TouchManager", type, false);
    }
    EXPECT_FALSE(handler.CategoryEnabled("TouchManager", LogType::Error)) << "the entry is gone";
    DebugLogging::EnableCategory("TouchManager", LogType::Error, true);
    EXPECT_TRUE(handler.CategoryEnabled("TouchManager", LogType::Error));
    EXPECT_FALSE(handler.CategoryEnabled("TouchManager", LogType::Warning)) << "restarted from nothing";

    // Passing no types with enable set turns off the Error enabled above, so the call replaces the
    // flags of the category instead of adding to them.
    DebugLogging::EnableCategorySet({"TouchManager"}, DebugLogging::LogTypeFlags(false), true);
    EXPECT_FALSE(handler.CategoryEnabled("TouchManager", LogType::Error));
}

TEST_F(Logging, TheFilterIsSafeWhileOtherThreadsLog) {
    auto& handler = DebugLogging::RegisterHandler();
    std::atomic<bool> done = false;
    std::thread writer([&] {
        while (!done) Log::Write(LogType::Warning, "Kelvane.Testing.Outer+Inner", "from a worker");
    });
    for (int change = 0; change < 2000; ++change) {
        // Even numbers enable and odd ones disable, and 50 is even, so a name gets the same choice
        // on each round: 1 and 51 both disable "Category 1".
        handler.EnableCategory("Category " + std::to_string(change % 50), LogType::Warning, change % 2 == 0);
    }
    // Set before join, or the writer's loop would never end; the handler is then replaced when the
    // writer is no longer logging.
    done = true;
    writer.join();
    Log::SetHandler(nullptr);
}

TEST_F(Logging, AConfigurationWritesTheLogFileAndKeepsThePreviousOne) {
    const auto folder = dataFolder.Path() / "Kelvane";
    std::filesystem::create_directories(folder);
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before Activate moves it aside.
    std::ofstream(folder / "DebugLogging.log") << "previous run\n";

    auto configuration = MakeAsset<DebugLoggingConfiguration>();
    configuration->logToFile = true;
    configuration->warningDisabledCategoryList = {"Kelvane.Testing.Outer+Inner"};
    configuration->Activate();
    Log::Write(LogType::Warning, "TouchManager", "written");
    Log::Write(LogType::Warning, "Kelvane.Testing.Outer+Inner", "hidden");
    Log::SetHandler(captured);

    const auto read = [](const std::filesystem::path& path) {
        std::ifstream file(path);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    EXPECT_EQ(read(folder / "DebugLogging.log.old"), "previous run\n");
    // The file keeps the type and the message but not the tag, which Captured does receive:
    // "Warning TouchManager: written".
    EXPECT_EQ(read(folder / "DebugLogging.log"), "Warning: written\n");
    EXPECT_THAT(captured->lines, testing::Contains("Warning TouchManager: written"));
}

TEST(StatusLogging, KeepsValuesInMemory) {
    DummyStatusLogging status;
    status.SetKeyValue("level", "5");
    status.SetKeyValue("name", "x");
    // A null value removes the key: of "level" and "name", one entry remains.
    status.SetKeyValue("name", std::nullopt);
    EXPECT_EQ(status.ValuesByKey().size(), 1u);
    EXPECT_EQ(status.ValuesByKey().At("level"), "5");
    EXPECT_FALSE(DebugManager().IsHandlingInput(3));
}

}  // namespace
}  // namespace Kelvane::Testing
