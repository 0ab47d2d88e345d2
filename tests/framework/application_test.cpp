#include <gmock/gmock.h>

#include <thread>

#include "framework/execution/execution_manager.h"
#include "framework/notifications/notification_manager.h"
#include "framework_test.h"

namespace Kelvane::Testing {
namespace {

using testing::ElementsAre;

struct Tick final : BaseNotification {
    std::string pass;
};

/// Hears the passes' ticks on the bus, across scene changes.
class Listening final : public RecordingManager {
public:
    static void Describe(TypeBuilder<Listening>& type) { type.Base<Manager>(); }
    std::string Label() const override { return "listening"; }
    void OnActivate(bool first) override {
        RecordingManager::OnActivate(first);
        if (first) Listen<Tick>(this, [](Tick& tick) { TheJournal().Write("heard " + tick.pass); });
    }
};

/// Posts a tick from each pass once.
class Ticking final : public EngineBehaviour {
public:
    static void Describe(TypeBuilder<Ticking>& type) { type.Base<EngineBehaviour>(); }
    UpdateState OnFixedStep() override { return Post("fixed"); }
    UpdateState OnFrame() override { return Post("frame"); }
    UpdateState OnLateFrame() override { return Post("late"); }
    NotificationManager* bus = nullptr;

private:
    UpdateState Post(const char* pass) {
        Tick tick;
        tick.pass = pass;
        bus->Trigger(tick);
        return UpdateState::Finished;
    }
};

using AnApplication = FrameworkTest;

TEST_F(AnApplication, RunsFromStartToQuit) {
    auto& first = StartScene("first", [](Initialiser& acquirer) { acquirer.AcquireManager<Listening>(); });
    auto& ticking = SceneObject::Create("Ticking").AddComponent<Ticking>();
    ticking.bus = first.GetNotificationManager();
    for (UpdateType type : {UpdateType::FixedStep, UpdateType::Frame, UpdateType::LateFrame}) {
        ticking.RegisterForUpdate(type);
    }
    auto& queue = first.GetManager<ExecutionManager>();
    std::thread worker([&] { queue.EnqueueExecution([] { TheJournal().Write("from the worker"); }); });
    worker.join();
    TheJournal().Take();
    Step(1, 0.021);
    EXPECT_THAT(TheJournal().Take(),
                testing::UnorderedElementsAre("heard fixed", "heard frame", "heard late", "from the worker"));

    Scene& firstScene = first.GetObject().GetScene();
    StartScene("second", [](Initialiser& acquirer) { acquirer.AcquireManager<Listening>(); });
    app->GetScenes().Unload(firstScene);
    Step();
    EXPECT_THAT(TheJournal().Take(), ElementsAre("listening deactivate", "first deactivate", "listening register",
                                                 "listening activate", "second activate"));
    app->Quit();
    EXPECT_THAT(TheJournal().Take(), ElementsAre("listening pause"));
}

}  // namespace
}  // namespace Kelvane::Testing
