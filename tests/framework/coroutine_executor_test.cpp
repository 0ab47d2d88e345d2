#include <gmock/gmock.h>

#include "framework/execution/async_executor_collection.h"
#include "framework/execution/coroutine_executor.h"
#include "framework/hierarchy/hierarchy_helper.h"
#include "framework_test.h"

namespace Kelvane::Testing {
namespace {

using Execution::CoroutineExecutor;
using testing::ElementsAre;
using ::Testing::Fails;

Routine Inner(std::vector<std::string>* steps) {
    steps->push_back("inner begins");
    co_await NextFrame();
    steps->push_back("inner ends");
}

Routine Outer(std::vector<std::string>* steps) {
    steps->push_back("outer begins");
    co_await Inner(steps);
    steps->push_back("outer ends");
}

Routine Throwing(bool atOnce) {
    if (!atOnce) co_await NextFrame();
    throw std::runtime_error("routine failed");
}

Routine Immediate(std::vector<std::string>* steps) {
    steps->push_back("done");
    co_return;
}

class Coroutines : public FrameworkTest {
protected:
    Execution::AsyncExecutorCollection executors;
    Execution::EngineAsyncExecution& execution =
        Hierarchy::HierarchyHelper::GetChildOfKelvaneRoot<Execution::EngineAsyncExecution>();
    std::vector<std::string> steps;

    std::shared_ptr<CoroutineExecutor> Start(Routine routine) {
        auto executor = CoroutineExecutor::Create(std::move(routine));
        auto& callbacks = executor->GetCallbacks();
        callbacks.onComplete.Add([this](CoroutineExecutor&) { steps.push_back("complete"); });
        callbacks.onCancel.Add([this](CoroutineExecutor&) { steps.push_back("cancel"); });
        callbacks.onException.Add(
            [this](CoroutineExecutor&, const std::exception_ptr&) { steps.push_back("exception"); });
        executors.StartExecutor(executor);
        return executor;
    }
};

TEST_F(Coroutines, NestedRoutinesRunToTheirEndThenComplete) {
    auto executor = Start(Outer(&steps));
    EXPECT_THAT(steps, ElementsAre("outer begins", "inner begins"));
    EXPECT_TRUE(executor->IsExecuting());
    EXPECT_EQ(execution.RunningCoroutines(), 1);
    Step();
    EXPECT_THAT(steps, ElementsAre("outer begins", "inner begins", "inner ends", "outer ends", "complete"));
    EXPECT_FALSE(executor->IsExecuting());
    EXPECT_EQ(execution.RunningCoroutines(), 0);
    EXPECT_EQ(executors.Count(), 0);
    EXPECT_EQ(execution.TotalSpawnedCoroutines(), 1);
}

TEST_F(Coroutines, CancellingStopsTheRoutine) {
    auto executor = Start(Outer(&steps));
    EXPECT_TRUE(executor->Cancel());
    EXPECT_THAT([&] { executor->Cancel(); },
                Fails<InvalidOperationError>("Cannot cancel a coroutine that isn't currently executing."));
    Step(2);
    EXPECT_THAT(steps, ElementsAre("outer begins", "inner begins", "cancel"));
    EXPECT_EQ(execution.RunningCoroutines(), 0);
}

TEST_F(Coroutines, TheExecutionComponentRunsRoutinesOnlyForExecutors) {
    constexpr const char* refused = "Method is not supported in the Kelvane engine.";
    EXPECT_THAT([&] { execution.StartRoutine(Immediate(&steps)); }, Fails<NotSupportedError>(refused));
    auto executor = Start(Outer(&steps));
    EXPECT_THAT([&] { execution.StopAllRoutines(); }, Fails<NotSupportedError>(refused));
    Step();
    EXPECT_THAT(steps, ElementsAre("outer begins", "inner begins", "inner ends", "outer ends", "complete"))
        << "the executor's routine carried on";
}

TEST_F(Coroutines, EveryEndIsReportedOnceAndLeavesNothingBehind) {
    auto atOnce = Start(Throwing(true));
    auto later = Start(Throwing(false));
    auto immediate = Start(Immediate(&steps));
    Step(2);
    EXPECT_THAT(steps, ElementsAre("exception", "done", "complete", "exception"));
    for (const auto& executor : {atOnce, later, immediate}) EXPECT_FALSE(executor->IsExecuting());
    EXPECT_EQ(execution.RunningCoroutines(), 0);
    EXPECT_EQ(executors.Count(), 0);
}

TEST_F(Coroutines, ActNextUpdateRunsInTheNextFrame) {
    int ran = 0;
    auto& host = SceneObject::Create("Host").AddComponent<SceneNestedObject>();
    host.StartRoutine(CoroutineExtensions::ActNextUpdate([&] { ++ran; }));
    EXPECT_EQ(ran, 0);
    Step();
    EXPECT_EQ(ran, 1);
    host.StartRoutine(CoroutineExtensions::ActAfterDelay([&] { ++ran; }, 0.5f));
    Step(20);
    EXPECT_EQ(ran, 1);
    Step(20);
    EXPECT_EQ(ran, 2);
}

Routine NestedOnly(std::vector<std::string>* steps) {
    co_await Immediate(steps);
    co_await Immediate(steps);
}

Routine InnerWait(double seconds) {
    co_await Seconds(seconds);
}

Routine OuterWait() {
    co_await InnerWait(2);
    co_await NextFrame();
}

TEST_F(Coroutines, AWrapperAnswersTheWaitToHonour) {
    Execution::CoroutineWrapper nested(NestedOnly(&steps));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(nested.Advance()));
    EXPECT_THAT(steps, ElementsAre("done", "done")) << "nested routines run in the one call";
    EXPECT_TRUE(nested.IsFinished());

    Execution::CoroutineWrapper waiting(OuterWait());
    const RoutineWait first = waiting.Advance();
    ASSERT_TRUE(std::holds_alternative<Seconds>(first)) << "the inner routine's wait";
    EXPECT_DOUBLE_EQ(std::get<Seconds>(first).length, 2);
    Step(60);
    EXPECT_TRUE(std::holds_alternative<Seconds>(waiting.Advance())) << "not over yet";
    Step(70);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(waiting.Advance()));
    EXPECT_TRUE(waiting.IsUpdating()) << "a frame to go";
    Step();
    waiting.Advance();
    EXPECT_TRUE(waiting.IsFinished());
}

}  // namespace
}  // namespace Kelvane::Testing
