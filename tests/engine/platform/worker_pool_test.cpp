/*
 * Checks that a thread pool finishes its queue on shutdown, and that an opener passes on or
 * refuses addresses by their scheme and origin. The opener tests count both the recorded addresses
 * and the logged warnings.
 */
#include "engine/platform/worker_pool.h"

#include <atomic>

#include "engine/platform/uri.h"
#include "engine/platform/url_opener.h"
#include "engine/scene/settings.h"
#include "support/engine_test.h"
#include "support/recording_opener.h"

namespace Engine {
namespace {

TEST(WorkerPoolTest, RunsEverythingPostedBeforeItShutsDown) {
    // Atomic because three workers increment it, and declared before the pool so that it outlives
    // the tasks that refer to it.
    std::atomic<int> done = 0;
    WorkerPool pool(3);
    for (int index = 0; index < 200; ++index) {
        EXPECT_TRUE(pool.Post([&] {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            ++done;
        }));
    }
    // Must wait for the queued tasks as well as the running ones, or the count read next would
    // fall short of 200.
    pool.Shutdown();
    EXPECT_EQ(done, 200);
    EXPECT_FALSE(pool.Post([&] { ++done; }));
    EXPECT_EQ(done, 200);
}

class UrlOpenerTest : public Testing::EngineTest {};

TEST_F(UrlOpenerTest, OpensWhatComesFromOutsideOnlyOnTheWebOrInTheStore) {
    app->GetSettings().Set("storePageUrl", "market://details?id=academy");
    Testing::RecordingOpener opener;
    using enum UrlOpener::Origin;
    // Origin matters as well as scheme: mailto passes from Program here, but is refused from
    // Outside in the table below.
    const std::pair<std::string_view, UrlOpener::Origin> allowed[] = {
        {"https://example.com/a", Outside},       {"HTTP://example.com/", Outside},
        {"market://details?id=academy", Outside}, {"mailto:a@b.c?subject=Hi", Program},
        {"file:///data/a.txt", Program},
    };
    for (const auto& [address, origin] : allowed) EXPECT_TRUE(opener.Open(address, origin)) << address;
    const std::pair<std::string_view, UrlOpener::Origin> refused[] = {
        {"file:///etc/passwd", Outside}, {"mailto:a@b.c", Outside},  {"javascript:alert(1)", Outside},
        {"-a https://x", Program},       {"relative/page", Program}, {"https://a b", Outside},
    };
    for (const auto& [address, origin] : refused) EXPECT_FALSE(opener.Open(address, origin)) << address;
    EXPECT_EQ(opener.opened.size(), std::size(allowed));
    // One warning is expected for each refusal, so none may be silent or logged twice.
    EXPECT_EQ(Testing::TakeWarnings("Not opened"), static_cast<int>(std::size(refused)));
}

}  // namespace
}  // namespace Engine
