/*
 * Checks that a network operation turns reports into events. A producer reports through the
 * interface, and listeners attached to the concrete operation's actions hear it with the same
 * arguments. Listeners run inside the report call, so their results can be checked straight after
 * it and their exceptions come back to the producer.
 */
#include "services/networking/network_operation.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Kelvane::Testing {
namespace {

using namespace Networking;

// Carries nothing, because the listener compares pointers to see that the very same error object
// arrives.
struct Refused final : IError {
    void Log() override {}
};

TEST(NetworkOperationTest, EachReportRaisesTheEventOfItsOwnMeaningWithItsArguments) {
    DefaultNetworkOperationOf<int, std::string> operation;
    std::vector<std::string> heard;
    auto error = std::make_shared<Refused>();
    Connections connections;
    connections += operation.completeAction.Add(
        [&](int status, const std::string& data) { heard.push_back("complete " + std::to_string(status) + data); });
    connections +=
        operation.incompleteAction.Add([&](int status) { heard.push_back("incomplete " + std::to_string(status)); });
    connections += operation.timeoutAction.Add([&] { heard.push_back("timeout"); });
    connections += operation.failedAction.Add(
        [&](const std::shared_ptr<IError>& e) { heard.push_back(e == error ? "failed" : "failed with another"); });
    connections += operation.exceptionAction.Add([&](const std::exception_ptr& e) {
        try {
            // An exception_ptr cannot be inspected directly, so it is thrown again to reach its
            // text. Another type than runtime_error would leave the listener and fail the test.
            std::rethrow_exception(e);
        } catch (const std::runtime_error& thrown) {
            heard.push_back(std::string("exception ") + thrown.what());
        }
    });
    connections += operation.cancelAction.Add([&] { heard.push_back("cancel"); });

    INetworkOperationOf<int, std::string>& reporter = operation;
    reporter.OnComplete(200, " body");
    reporter.OnIncomplete(206);
    reporter.OnTimeout();
    reporter.OnFailed(error);
    reporter.OnException(std::make_exception_ptr(std::runtime_error("lost")));
    reporter.OnCancel();
    // Comparing the whole list also catches a report that raises a second event or the wrong one.
    // The space in "200 body" comes from the data itself.
    EXPECT_EQ(heard, (std::vector<std::string>{"complete 200 body", "incomplete 206", "timeout", "failed",
                                               "exception lost", "cancel"}));
}

TEST(NetworkOperationTest, AReportWithoutListenersIsQuietAndAThrowingListenerReachesTheReporter) {
    DefaultNetworkOperation<int> operation;
    INetworkOperation<int>& reporter = operation;
    EXPECT_NO_THROW(reporter.OnComplete(200));
    EXPECT_NO_THROW(reporter.OnCancel());

    int completed = 0;
    Connection counting = operation.completeAction.Add([&](int status) { completed = status; });
    // Attached to the timeout alone, so the completion report before it still goes through
    // normally.
    Connection throwing = operation.timeoutAction.Add([] { throw std::runtime_error("handler failed"); });
    reporter.OnComplete(204);
    EXPECT_EQ(completed, 204);
    EXPECT_THROW(reporter.OnTimeout(), std::runtime_error);
}

}  // namespace
}  // namespace Kelvane::Testing
