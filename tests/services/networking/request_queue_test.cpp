/*
 * Checks that a queue sends its requests one at a time and moves on after an answer, a
 * cancellation or a listener that throws. Each test fills the queue through the fixture's helper,
 * steps frames until a condition holds and then reads what the actions noted in heard.
 */
#include "services/networking/request_queue.h"

#include "services/services_test.h"

namespace Kelvane::Testing {
namespace {

using Networking::RequestQueue;
using Networking::RestClient;
using Networking::RestManager;
using Networking::RestResponse;

/// Requests to no server, whose error responses each arrive a frame or more after they are sent.
class RequestQueueTest : public ServicesTest {
protected:
    void SetUp() override {
        RestManager& rest = StartWith<RestManager>();
        client = rest.CreateClient("");
        queue = rest.CreateQueue();
    }

    // The name is captured by value because the actions run after this call has returned.
    std::shared_ptr<RequestQueue::Request> Queue(const std::string& name, bool throws = false) {
        return queue->QueueRequest(
            client->CreateRequest(name, RestClient::RequestMethod::Get),
            [this, name, throws](const RestResponse&) {
                // Frames are counted from start, which stays 0 unless a test sets it. The note is
                // made before the throw, so a throwing request is still heard.
                heard.push_back(name + " at " + std::to_string(App().Time().FrameCount() - start));
                if (throws) throw InvalidOperationError("thrown by " + name);
            },
            [this, name] { heard.push_back(name + " cancelled"); });
    }

    std::shared_ptr<RestClient> client;
    std::shared_ptr<RequestQueue> queue;
    std::vector<std::string> heard;
    std::int64_t start = 0;
};

TEST_F(RequestQueueTest, EachRequestIsSentOnlyAfterTheOneBeforeHasAnswered) {
    start = App().Time().FrameCount();
    Queue("a");
    Queue("b");
    EXPECT_EQ(queue->Count(), 2u);
    EXPECT_TRUE(StepUntilReally([&] { return heard.size() == 2; }));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[0].starts_with("a at "));
    EXPECT_TRUE(heard[1].starts_with("b at "));
    // "a at " is five characters long, so substr(5) leaves just the frame number. This relies on
    // names of one letter.
    EXPECT_NE(heard[0].substr(5), heard[1].substr(5));  // Not answered in the same frame: b went after a's answer.
    EXPECT_EQ(queue->Count(), 0u);
}

TEST_F(RequestQueueTest, CancellingAWaitingRequestTakesItOutAtOnceAndOnlyOnce) {
    auto first = Queue("a");
    auto second = Queue("b");
    EXPECT_TRUE(second->Cancel());
    EXPECT_FALSE(second->Cancel());
    // No frame is stepped before this check, so the cancel action has run inside Cancel. The
    // refused second call adds no further note.
    EXPECT_EQ(heard, std::vector<std::string>{"b cancelled"});
    EXPECT_EQ(queue->Count(), 1u);
    EXPECT_TRUE(StepUntilReally([&] { return queue->Count() == 0; }));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[1].starts_with("a at "));
}

TEST_F(RequestQueueTest, AThrowingActionStillMovesTheQueueOn) {
    Queue("a", true);
    auto cancelled = Queue("b");
    Queue("c");
    // Stops as soon as a has answered and thrown, which leaves b sent but unanswered and c still
    // waiting.
    EXPECT_TRUE(StepUntilReally([&] { return heard.size() == 1; }));
    // b is in flight now: cancelling it stops its transfer, and its cancel action moves the queue on.
    cancelled->Cancel();
    EXPECT_TRUE(StepUntilReally([&] { return queue->Count() == 0; }));
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[1], "b cancelled");
    EXPECT_TRUE(heard[2].starts_with("c at "));
}

}  // namespace
}  // namespace Kelvane::Testing
