#include <gmock/gmock.h>

#include <thread>

#include "allocation_counter.h"
#include "framework/execution/execution_manager.h"
#include "framework/hierarchy/hierarchy_helper.h"
#include "framework_test.h"

namespace Kelvane::Testing {
namespace {

using Execution::UpdateExecutor;
using testing::ElementsAre;
using ::Testing::Fails;
using ::Testing::TakeErrors;

/// Answers `Finished` from its `finishAt`th call on, and does what the test adds to each call.
class Counter final : public EngineBehaviour {
public:
    static void Describe(TypeBuilder<Counter>& type) { type.Base<EngineBehaviour>(); }

    UpdateState OnFrame() override { return Call("frame"); }
    UpdateState OnLateFrame() override { return Call("late"); }
    UpdateState OnFixedStep() override { return Call("fixed"); }

    int calls = 0;
    int finishAt = 1000;
    bool record = true;
    std::function<void()> during;
    std::vector<std::string> passes;

private:
    UpdateState Call(const char* pass) {
        if (record) passes.push_back(pass);
        if (during) during();
        return ++calls >= finishAt ? UpdateState::Finished : UpdateState::Updating;
    }
};

class Executors : public FrameworkTest {
protected:
    Counter& counter = SceneObject::Create("Counter").AddComponent<Counter>();
};

TEST_F(Executors, APassCallsUntilFinished) {
    counter.finishAt = 3;
    counter.RegisterForUpdate(UpdateType::Frame);
    EXPECT_TRUE(counter.IsRegisteredForUpdate(UpdateType::Frame));
    EXPECT_THROW(counter.RegisterForUpdate(UpdateType::Frame), DuplicateKeyError);
    Step(5);
    EXPECT_EQ(counter.calls, 3);
    EXPECT_FALSE(counter.IsRegisteredForUpdate(UpdateType::Frame));
    EXPECT_THROW(counter.UnregisterForUpdate(UpdateType::Frame), KeyNotFoundError);
    counter.RegisterForUpdate(UpdateType::Frame);
    Step();
    EXPECT_EQ(counter.calls, 4) << "the pass can be registered again";
}

TEST_F(Executors, OneRegistrationPerPassAndDestructionEndsThemAll) {
    counter.RegisterForUpdate(UpdateType::Frame);
    counter.RegisterForUpdate(UpdateType::LateFrame);
    counter.RegisterForUpdate(UpdateType::FixedStep);
    Step(1, 0.021);
    EXPECT_THAT(counter.passes, ElementsAre("fixed", "frame", "late"));
    const auto* frame = Hierarchy::HierarchyHelper::GetChildOfKelvaneRoot<Execution::EngineAsyncExecution>()
                            .TryGetDebugInfoForUpdateType(UpdateType::Frame);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Count(), 1);
    Destroy(counter.GetObject());
    Step(3);
    EXPECT_EQ(frame->Count(), 0);
}

TEST_F(Executors, DeferredActionsRunInTheNextRunOfTheirPass) {
    std::vector<std::string> runs;
    auto& executors = counter.GetAsynchronousExecutors();
    counter.finishAt = 1;
    counter.during = [&] {
        runs.push_back("frame " + std::to_string(Time().FrameCount()));
        executors.DeferExecution([&] { runs.push_back("deferred frame " + std::to_string(Time().FrameCount())); });
        executors.DeferExecution([&] { runs.push_back("deferred late " + std::to_string(Time().FrameCount())); },
                                 UpdateType::LateFrame);
    };
    counter.RegisterForUpdate(UpdateType::Frame);
    Step(3);
    const auto frame = Time().FrameCount() - 2;
    EXPECT_THAT(runs, ElementsAre("frame " + std::to_string(frame), "deferred late " + std::to_string(frame),
                                  "deferred frame " + std::to_string(frame + 1)));
}

TEST_F(Executors, CancellingADeferredAction) {
    auto& executors = counter.GetAsynchronousExecutors();
    int ran = 0, cancelled = 0;
    auto executor = std::dynamic_pointer_cast<UpdateExecutor>(executors.DeferExecution([&] { ++ran; }));
    executor->GetCallbacks().onCancel.Add([&](UpdateExecutor&) { ++cancelled; });
    EXPECT_TRUE(executor->Cancel());
    EXPECT_THAT([&] { executor->Cancel(); },
                Fails<InvalidOperationError>("Cannot cancel an update-executor that isn't currently executing."));
    Step(2);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(cancelled, 1);

    auto later = executors.DeferExecution([&] { ++ran; });
    Step();
    EXPECT_EQ(ran, 1);
    EXPECT_THROW(later->Cancel(), InvalidOperationError);
}

TEST_F(Executors, ResetCancelsEveryExecutorAndTheCollectionCarriesOn) {
    auto& executors = counter.GetAsynchronousExecutors();
    int ran = 0;
    for (int index = 0; index < 3; ++index) executors.DeferExecution([&] { ++ran; });
    EXPECT_EQ(executors.Count(), 3);
    executors.Reset();
    EXPECT_EQ(executors.Count(), 0);
    executors.DeferExecution([&] { ran += 10; });
    Step(2);
    EXPECT_EQ(ran, 10);
}

TEST_F(Executors, AThrowingCallableEndsThatRunAndStaysRegistered) {
    auto& other = SceneObject::Create("Other").AddComponent<Counter>();
    counter.during = [] { throw std::runtime_error("counter failed"); };
    counter.RegisterForUpdate(UpdateType::Frame);
    other.RegisterForUpdate(UpdateType::Frame);
    Step();
    EXPECT_EQ(TakeErrors("counter failed"), 1);
    EXPECT_EQ(counter.calls, 0);
    EXPECT_EQ(other.calls, 0) << "later callables do not run in that pass";
    counter.during = nullptr;
    Step();
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(other.calls, 1);
}

TEST_F(Executors, ACallableThatEndsItsOwnRegistrationHasExactlyOneOutcome) {
    // The cancel stands: its answer is ignored, nothing completes, and a newer registration is not erased.
    int completed = 0;
    counter.during = [&] {
        counter.UnregisterForUpdate(UpdateType::Frame);
        counter.RegisterForUpdate(UpdateType::Frame);
        counter.during = nullptr;
    };
    counter.finishAt = 1;
    counter.RegisterForUpdate(UpdateType::Frame);
    Step();
    EXPECT_TRUE(counter.IsRegisteredForUpdate(UpdateType::Frame)) << "the newer registration stays";
    Step();
    EXPECT_EQ(counter.calls, 2);
    EXPECT_FALSE(counter.IsRegisteredForUpdate(UpdateType::Frame));

    auto& executors = counter.GetAsynchronousExecutors();
    std::shared_ptr<UpdateExecutor> self;
    self = UpdateExecutor::Create(
        [&] {
            self->Cancel();
            return UpdateState::Finished;
        },
        UpdateType::Frame);
    int cancelled = 0;
    self->GetCallbacks().onComplete.Add([&](UpdateExecutor&) { ++completed; });
    self->GetCallbacks().onCancel.Add([&](UpdateExecutor&) { ++cancelled; });
    executors.StartExecutor(self);
    Step(2);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(self->CurrentUpdateState(), UpdateState::Updating) << "the answer after the cancel was ignored";
    self.reset();
}

TEST_F(Executors, UnregisteringWhileQuittingIsIgnored) {
    counter.RegisterForUpdate(UpdateType::Frame);
    app->Quit();
    counter.UnregisterForUpdate(UpdateType::Frame);
    EXPECT_TRUE(counter.IsRegisteredForUpdate(UpdateType::Frame));
}

TEST_F(Executors, RunningAPassAllocatesNothing) {
    for (int index = 0; index < 5; ++index) {
        auto& another = SceneObject::Create("Another").AddComponent<Counter>();
        another.record = false;
        another.RegisterForUpdate(UpdateType::Frame);
    }
    auto& execution = Hierarchy::HierarchyHelper::GetChildOfKelvaneRoot<Execution::EngineAsyncExecution>();
    execution.EngineFrame();
    AllocationCounter allocations;
    for (int run = 0; run < 10; ++run) execution.EngineFrame();
    EXPECT_EQ(allocations.Count(), 0);
}

using ExecutionQueue = FrameworkTest;

TEST_F(ExecutionQueue, WorkFromOtherThreadsRunsOnTheMainThreadInOrder) {
    auto& manager = StartScene("scene").GetManager<ExecutionManager>();
    const auto mainThread = std::this_thread::get_id();
    std::mutex lock;
    std::vector<int> added, ran;
    std::vector<std::thread> workers;
    for (int worker = 0; worker < 2; ++worker) {
        workers.emplace_back([&, worker] {
            for (int index = 0; index < 5; ++index) {
                const int value = worker * 10 + index;
                const std::lock_guard guard(lock);
                added.push_back(value);
                manager.EnqueueExecution<int>(value, [&, mainThread](int got) {
                    EXPECT_EQ(std::this_thread::get_id(), mainThread);
                    ran.push_back(got);
                });
            }
        });
    }
    for (auto& worker : workers) worker.join();
    EXPECT_TRUE(ran.empty());
    Step();
    EXPECT_EQ(ran, added);
}

TEST_F(ExecutionQueue, UnitsAddedOrWithdrawnDuringADrain) {
    auto& manager = StartScene("scene").GetManager<ExecutionManager>();
    std::vector<std::string> ran;
    manager.EnqueueExecution([&] {
        ran.push_back("first");
        manager.EnqueueExecution([&] { ran.push_back("added by first"); });
    });
    manager.EnqueueExecution([] { throw std::runtime_error("dropped"); });
    manager.EnqueueExecution([&] { ran.push_back("third"); });
    Step();
    EXPECT_THAT(ran, ElementsAre("first", "third"));
    Step();
    EXPECT_THAT(ran, ElementsAre("first", "third", "added by first"));

    auto unit = std::make_shared<ExecutionManager::ExecutableAction<>>([&] { ran.push_back("withdrawn"); });
    manager.RemoveExecution(unit);
    Step();
    manager.EnqueueExecution(unit);
    Step();
    EXPECT_EQ(ran.back(), "added by first") << "a mark made while the queue was empty skips the next addition";
    manager.EnqueueExecution(unit);
    Step();
    EXPECT_EQ(ran.back(), "withdrawn");

    auto dropped = std::make_shared<ExecutionManager::ExecutableAction<>>([&] { ran.push_back("dropped"); });
    manager.RemoveExecution(dropped);
    dropped.reset();
    manager.EnqueueExecution([&] { ran.push_back("made after the drop"); });
    Step();
    EXPECT_EQ(ran.back(), "made after the drop") << "no unit made in a withdrawn one's place is taken for it";
}

TEST_F(ExecutionQueue, RefusesWorkOnceShutDown) {
    auto& first = StartScene("first");
    auto& manager = first.GetManager<ExecutionManager>();
    int ran = 0;
    manager.EnqueueExecution([&] { ++ran; });
    manager.OnShutdown();
    EXPECT_THAT([&] { manager.EnqueueExecution([] {}); },
                Fails<InvalidOperationError>("Execution Queue has been shutdown and will no longer process the queue"));
    Step();
    EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace Kelvane::Testing
