/*
 * Drives operations by hand through their four outcomes and checks who hears of each: callables in
 * the action slots, another operation, or the error itself. Small recording types stand in for the
 * receivers and count or list the calls. The slot's order, copying, removal and use from several
 * threads are checked too, and last the helper that cancels a handle.
 */
#include "foundation/async/async_operation.h"

#include <gmock/gmock.h>

namespace Kelvane {
namespace {

// Counts its reports, which shows whether a failure was left to the error or taken by a callable.
struct CountingError final : IError {
    void Log() override { ++logged; }
    int logged = 0;
};

// Keeps the outcomes in the order they arrive, so a test can see a missing, doubled or misplaced
// call.
struct Recorder final : IAsynchronousOperation {
    void OnComplete() override { calls.push_back("complete"); }
    void OnFailed(std::shared_ptr<IError>) override { calls.push_back("failed"); }
    void OnException(std::exception_ptr) override { calls.push_back("exception"); }
    void OnCancel() override { calls.push_back("cancel"); }
    std::vector<std::string> calls;
};

struct Handle final : IHandle {
    bool Cancel() override {
        ++cancelled;
        return true;
    }
    int cancelled = 0;
};

TEST(DefaultAsynchronousOperation, UnhandledFailuresGoToTheErrorAndOthersAreDropped) {
    int completed = 0;
    DefaultAsynchronousOperation operation([&] { ++completed; });
    auto error = std::make_shared<CountingError>();
    operation.OnFailed(error);
    // Nothing listens for exceptions or cancellation here, so both calls must return quietly and
    // leave the counts alone.
    operation.OnException(std::make_exception_ptr(std::runtime_error("dropped")));
    operation.OnCancel();
    operation.OnComplete();
    EXPECT_EQ(error->logged, 1);
    EXPECT_EQ(completed, 1);

    // Even a callable that does nothing counts as handling the failure, so the error's count stays
    // at 1.
    operation.failedAction.Add([](const std::shared_ptr<IError>&) {});
    operation.OnFailed(error);
    EXPECT_EQ(error->logged, 1) << "a handled failure is not the error's to report";
}

TEST(DefaultAsynchronousOperation, ForwardsEachOutcomeOnceToAnotherOperation) {
    auto target = std::make_shared<Recorder>();
    DefaultAsynchronousOperation operation(target);
    operation.OnComplete();
    operation.OnFailed(std::make_shared<CountingError>());
    operation.OnException(std::make_exception_ptr(std::runtime_error("x")));
    operation.OnCancel();
    EXPECT_THAT(target->calls, testing::ElementsAre("complete", "failed", "exception", "cancel"));

    auto failures = std::make_shared<Recorder>();
    // The value goes to the callable and the other outcomes to the second operation, so the
    // cancellation reaches failures and not target.
    DefaultAsynchronousOperationOf<int> typed([&](int value) { target->calls.push_back(std::to_string(value)); },
                                              failures);
    typed.OnComplete(7);
    typed.OnCancel();
    EXPECT_EQ(target->calls.back(), "7");
    EXPECT_THAT(failures->calls, testing::ElementsAre("cancel"));
}

TEST(DefaultAsynchronousOperation, SlotsRunInOrderAddedAndCopiesKeepTheirOwnSubscriptions) {
    std::vector<int> order;
    DefaultAsynchronousOperation operation;
    const auto first = operation.completionAction.Add([&] { order.push_back(1); });
    operation.completionAction.Add([&] { order.push_back(2); });
    // The copy takes the two callables present now. What is added to it or removed from the
    // original afterwards stays with that one.
    DefaultAsynchronousOperation copy = operation;
    copy.completionAction.Add([&] { order.push_back(3); });

    operation.OnComplete();
    EXPECT_THAT(order, testing::ElementsAre(1, 2));
    EXPECT_TRUE(operation.completionAction.Remove(first));
    EXPECT_FALSE(operation.completionAction.Remove(first));
    order.clear();
    operation.OnComplete();
    copy.OnComplete();
    // The original has lost its first callable and gives 2; the copy still has it and gives 1, 2,
    // 3.
    EXPECT_THAT(order, testing::ElementsAre(2, 1, 2, 3));
}

TEST(DefaultAsynchronousOperation, AThrowingCallableStopsTheRestAndReachesTheReporter) {
    int later = 0;
    DefaultAsynchronousOperation operation;
    // Throws out of the slot, so the callable added after it must not run and the exception must
    // reach the caller of OnException.
    operation.exceptionAction.Add([](const std::exception_ptr& exception) { std::rethrow_exception(exception); });
    operation.exceptionAction.Add([&](const std::exception_ptr&) { ++later; });
    EXPECT_THROW(operation.OnException(std::make_exception_ptr(std::runtime_error("boom"))), std::runtime_error);
    EXPECT_EQ(later, 0);
}

TEST(CallbackSlot, SubscriptionsFromSeveralThreadsAreNeverLost) {
    CallbackSlot<> slot;
    std::atomic<int> calls = 0;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&] {
            for (int added = 0; added < 250; ++added) slot.Add([&] { ++calls; });
        });
    }
    // All threads must be done adding before the slot is called, or the count could fall short of
    // 4 times 250.
    for (auto& thread : threads) thread.join();
    slot();
    EXPECT_EQ(calls, 1000);
}

TEST(HandleHelper, CancelsOnceAndClears) {
    auto handle = std::make_shared<Handle>();
    // A second owner, so that the handle can still be examined once the helper has cleared this
    // one.
    std::shared_ptr<Handle> variable = handle;
    Helper::HandleHelper::CancelAndMakeDefault(variable);
    // The variable is empty by now, so this call must do nothing and the count stays at 1.
    Helper::HandleHelper::CancelAndMakeDefault(variable);
    EXPECT_EQ(handle->cancelled, 1);
    EXPECT_EQ(variable, nullptr);
    Helper::HandleHelper::Cancel(std::shared_ptr<Handle>());
}

}  // namespace
}  // namespace Kelvane
