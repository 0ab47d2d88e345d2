/*
 * Checks when routines resume, how they end and what becomes of delayed calls. The Runner
 * component holds coroutines that write to its log, often with the frame number, so a test can
 * tell in which frame a step ran. StartRoutine runs a routine up to its first wait, and from then
 * on Step() and Wait() carry it forward.
 */
#include <gtest/gtest.h>

#include "engine/scene/scenes.h"
#include "support/engine_test.h"

namespace RoutineProbe {

using namespace Engine;

class Runner final : public Component {
public:
    Routine Count(int steps) {
        for (int step = 0; step < steps; ++step) {
            log.push_back(fmt::format("{}@{}", step, Time().FrameCount()));
            co_await NextFrame();
        }
        // Reached on the resume after the last step, so Count(3) needs three frames after the
        // start to finish.
        log.push_back("done");
    }

    Routine WaitSeconds(double seconds) {
        co_await Seconds(seconds);
        log.push_back(fmt::format("after@{:.2f}", Time().GameTime()));
    }

    // Waits before throwing, so the exception arises during a later resume and has to travel to
    // the awaiting routine's catch block.
    Routine Inner() {
        co_await NextFrame();
        throw InvalidOperationError("inner failed");
    }

    Routine Outer() {
        try {
            co_await Inner();
        } catch (const InvalidOperationError& error) {
            log.push_back(error.what());
        }
        co_await EndOfFrame();
        log.push_back("end of frame");
    }

    Routine StopsItself() {
        // This first wait lets StartRoutine return, so the test can store the handle in self
        // before the routine uses it.
        co_await NextFrame();
        log.push_back("before");
        self.Stop();
        co_await NextFrame();
        log.push_back("never");
    }

    // Taken by value, so the coroutine keeps its own share of the operation while it is suspended.
    Routine Awaits(std::shared_ptr<AsyncOperation> operation) {
        co_await operation;
        log.push_back(fmt::format("operation@{}", Time().FrameCount()));
    }

    std::vector<std::string> log;
    RoutineHandle self;
};

}  // namespace RoutineProbe

namespace {

using namespace Engine;
using RoutineProbe::Runner;
using testing::ElementsAre;

class RoutineTest : public Testing::EngineTest {
protected:
    RoutineTest() {
        Register<Runner>();
        runner = &SceneObject::Create("Runner").AddComponent<Runner>();
    }
    Runner* runner;
};

TEST_F(RoutineTest, RunsAtOnceThenOnceAFrame) {
    const RoutineHandle handle = runner->StartRoutine(runner->Count(3));
    EXPECT_THAT(runner->log, ElementsAre("0@0"));
    Step(3);
    // The first entry is written inside StartRoutine at frame 0, the next two in frames 1 and 2,
    // and "done" in frame 3.
    EXPECT_THAT(runner->log, ElementsAre("0@0", "1@1", "2@2", "done"));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, DisablingKeepsItButDeactivatingEndsIt) {
    const RoutineHandle handle = runner->StartRoutine(runner->Count(10));
    runner->SetEnabled(false);
    Step();
    // Two entries, one from the start and one from the step, show that a disabled component's
    // routine goes on.
    EXPECT_EQ(runner->log.size(), 2u);
    runner->GetObject().SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    // Activating the object again does not revive the ended routine, so the log stays at two
    // entries.
    runner->GetObject().SetActive(true);
    Step(2);
    EXPECT_EQ(runner->log.size(), 2u);
    runner->GetObject().SetActive(false);
    EXPECT_FALSE(runner->StartRoutine(runner->Count(1)).IsRunning());
    EXPECT_EQ(Testing::TakeErrors("inactive"), 1);
}

TEST_F(RoutineTest, WaitsGameTimeAndPassesOnWhatAnInnerRoutineThrew) {
    runner->StartRoutine(runner->WaitSeconds(0.5));
    runner->StartRoutine(runner->Outer());
    Step(2);
    EXPECT_THAT(runner->log, ElementsAre("inner failed", "end of frame"));
    Wait(0.5);
    EXPECT_EQ(runner->log.back(), "after@0.50");
}

TEST_F(RoutineTest, StopsFromInsideItselfAndWaitsForOperations) {
    runner->self = runner->StartRoutine(runner->StopsItself());
    Step(2);
    EXPECT_THAT(runner->log, ElementsAre("before"));

    auto operation = std::make_shared<AsyncOperation>();
    runner->StartRoutine(runner->Awaits(operation));
    Step(3);
    operation->Complete();
    Step();
    // Two and three steps make five frames. Complete() alone does not resume the routine; the
    // following step does, in frame 6.
    EXPECT_EQ(runner->log.back(), "operation@6");
    EXPECT_FALSE(runner->self.IsRunning());
}

TEST_F(RoutineTest, DelayedCallsRunWhenDisabledOrInactiveButDieWithTheObject) {
    int calls = 0;
    runner->CallAfter(0.1f, [&] { ++calls; });
    // Adds 100 so that a cancelled call that ran anyway would stand out from the one that is due.
    RoutineHandle cancelled = runner->CallAfter(0.1f, [&] { calls += 100; });
    cancelled.Stop();
    runner->GetObject().SetActive(false);
    Wait(0.2);
    EXPECT_EQ(calls, 1);
    // Accepted while the object is inactive, where StartRoutine logs an error instead. It is
    // dropped because the object is destroyed before the delay is over.
    runner->CallAfter(0.1f, [&] { ++calls; });
    Destroy(runner->GetObject());
    Wait(0.2);
    EXPECT_EQ(calls, 1);
}

}  // namespace
