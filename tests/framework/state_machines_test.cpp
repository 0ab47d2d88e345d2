/*
 * Runs state machines, notification states, controllers and controller groups through their life
 * cycles. States and controllers write to a shared journal, and Take returns its entries and
 * empties it, so each comparison covers only what happened since the last one. Requests to a
 * machine wait for its Update, while readiness of controllers and groups is announced in later
 * frames, so the tests must call Update or Step before they look. The order of entries is the main
 * thing checked.
 */
#include <gmock/gmock.h>

#include "framework/controllers/controllers.h"
#include "framework/notifications/notification_manager.h"
#include "framework/state_management/state_machines.h"
#include "framework_test.h"

namespace Kelvane::Testing {
namespace {

using namespace StateManagement;
using testing::ElementsAre;
using ::Testing::Fails;

/// Writes what happens to it to the journal under its name.
class Named final : public BaseState {
public:
    explicit Named(std::string name, bool interruptible = true) : name(std::move(name)), interruptible(interruptible) {}
    // Asked when a request arrives; it does not stop the state from leaving by its own Update.
    bool CanBeInterruptedExternally() const override { return interruptible; }
    void Enter() override {
        BaseState::Enter();
        TheJournal().Write("enter " + name);
    }
    void Exit() override { TheJournal().Write("exit " + name); }
    // Hands over next once and leaves null behind, so a state that is updated again does not ask
    // for the same successor twice. Null means stay.
    std::shared_ptr<IState> Update() override { return std::exchange(next, nullptr); }
    void RenderGui() override {}
    void Dispose() override { TheJournal().Write("dispose " + name); }

    std::string name;
    bool interruptible;
    std::shared_ptr<IState> next;
};

using StateMachines = FrameworkTest;

// One Update works through the whole queue: A is entered and left again on the way to B, not
// skipped. For each change the old state exits, the new one enters, the change handler runs, and
// only then is the old state disposed, so the handler can still use both.
TEST_F(StateMachines, RequestsTakeEffectInOrderAtTheNextUpdate) {
    auto initial = std::make_shared<Named>("initial");
    auto machine = ClassStateMachine::Create({"Owner"}, initial, [](const auto& previous, const auto& next) {
        TheJournal().Write("changed " + static_cast<Named&>(*previous).name + " to " + static_cast<Named&>(*next).name);
    });
    machine->Update();
    machine->Update();
    EXPECT_EQ(machine->NumFramesInState(), 2);
    // Discards what the initial state wrote, so that the next comparison starts with the change to
    // A.
    TheJournal().Take();

    auto a = std::make_shared<Named>("A");
    auto b = std::make_shared<Named>("B");
    machine->RequestState(a);
    machine->RequestState(b);
    EXPECT_TRUE(machine->HasPendingState());
    EXPECT_EQ(machine->CurrentState(), initial) << "requests only queue";
    EXPECT_EQ(machine->Update(), b);
    EXPECT_THAT(TheJournal().Take(), ElementsAre("exit initial", "enter A", "changed initial to A", "dispose initial",
                                                 "exit A", "enter B", "changed A to B", "dispose A"));
    // The update that makes a change does not count as a frame in the new state.
    EXPECT_EQ(machine->NumFramesInState(), 0);

    // Disposing the machine also disposes states still waiting in the queue, before the current
    // one. Neither writes an exit entry.
    machine->RequestState(std::make_shared<Named>("pending"));
    machine->Dispose();
    EXPECT_THAT(TheJournal().Take(), ElementsAre("dispose pending", "dispose B"));
}

TEST_F(StateMachines, AnUninterruptibleStateTurnsRequestsAway) {
    auto stubborn = std::make_shared<Named>("stubborn", false);
    auto machine = ClassStateMachine::Create({"Owner"}, stubborn);
    machine->RequestState(std::make_shared<Named>("refused"));
    EXPECT_FALSE(machine->HasPendingState());
    // Only requests from outside are refused; the state can still choose its own successor.
    stubborn->next = std::make_shared<Named>("chosen");
    machine->Update();
    machine->Update();
    EXPECT_EQ(static_cast<Named&>(*machine->CurrentState()).name, "chosen");

    // The current state would allow both requests, but the queued blocking state turns the later
    // one away. Had blocked been queued too, the single Update would have ended in it.
    machine->RequestState(std::make_shared<Named>("blocking", false));
    machine->RequestState(std::make_shared<Named>("blocked"));
    machine->Update();
    EXPECT_EQ(static_cast<Named&>(*machine->CurrentState()).name, "blocking");
}

// The first Update switches from Idle to Running and also reports an update for Running; the
// second only reports. That makes one change, two updates and a frame count of 1. Idle is not
// reported, since no Update ran while it was current.
TEST_F(StateMachines, EnumMachinesReportThroughHandlers) {
    enum class Phase { Idle, Running, Done };
    std::vector<std::pair<Phase, Phase>> changes;
    auto machine = EnumStateMachine<Phase>::Create(
        {"Owner"}, Phase::Idle, [&](const Phase& from, const Phase& to) { changes.emplace_back(from, to); });
    std::vector<Phase> updates;
    machine->onUpdate.Add([&](const Phase& phase) { updates.push_back(phase); });
    IStateMachineOf<Phase>& owned = *machine;
    owned.RequestState(Phase::Running);
    EXPECT_TRUE(owned.HasPendingState());
    EXPECT_EQ(owned.Update(), Phase::Running);
    owned.Update();
    EXPECT_THAT(changes, ElementsAre(std::pair(Phase::Idle, Phase::Running)));
    EXPECT_THAT(updates, ElementsAre(Phase::Running, Phase::Running));
    EXPECT_EQ(machine->NumFramesInState(), 1);
}

struct Ping final : BaseNotification {};

class ListeningState final : public BaseNotificationStateWithProxy<std::string> {
public:
    std::shared_ptr<IState> Update() override { return nullptr; }
    void RenderGui() override {}
};

TEST_F(StateMachines, NotificationStatesStopListeningWhenLeft) {
    auto& initialiser = StartScene("scene");
    EXPECT_THAT([&] { ListeningState::Create<ListeningState>(initialiser); },
                Fails<InvalidOperationError>("Call Create(initialiser, proxy) instead."));
    auto state = ListeningState::Create<ListeningState>(initialiser, std::string("proxy"));
    EXPECT_EQ(state->Proxy(), "proxy");
    int heard = 0;
    state->Listen<Ping>(state.get(), [&](Ping&) { ++heard; });
    state->Trigger(Ping());
    // Leaving the state removes its handlers but not its bus: the second Trigger still works and
    // heard stays at 1.
    state->Exit();
    state->Trigger(Ping());
    EXPECT_EQ(heard, 1);
}

/// A controller that is ready when the test says so.
class Ready final : public BaseNotificationController {
public:
    static void Describe(TypeBuilder<Ready>& type) { type.Base<BaseNotificationController>(); }
    void OnInitialisationComplete() override { TheJournal().Write("ready " + std::to_string(index)); }
    int index = 0;
};

// A second controller type is needed because a group refuses two controllers of the same type.
class Other final : public BaseNotificationController {
public:
    static void Describe(TypeBuilder<Other>& type) { type.Base<BaseNotificationController>(); }
    void OnInitialisationComplete() override { TheJournal().Write("other ready"); }
};

/// A controller that carries a proxy, ready when the test says so.
class Proxied final : public BaseNotificationControllerOf<std::string> {
public:
    static void Describe(TypeBuilder<Proxied>& type) { type.Base<BaseNotificationController>(); }
    void OnInitialisationComplete() override { TheJournal().Write("ready with " + Proxy()); }
};

class Controllers : public FrameworkTest {
protected:
    // Runs after the members are initialised, so it removes whatever starting the scene wrote and
    // each test begins with an empty journal.
    Controllers() { TheJournal().Take(); }
    TestInitialiser& initialiser = StartScene("scene");
};

// SetInitialised only schedules the announcement. Two calls before the frame still give one entry,
// and a withdrawal before the frame cancels it.
TEST_F(Controllers, ReadinessIsAnnouncedOnceInTheNextFrame) {
    auto ready = BaseNotificationObject::Create<Ready>(initialiser);
    ready->SetInitialised(true);
    ready->SetInitialised(true);
    EXPECT_TRUE(TheJournal().Take().empty());
    Step(2);
    EXPECT_THAT(TheJournal().Take(), ElementsAre("ready 0"));
    EXPECT_TRUE(ready->IsInitialised());

    auto withdrawn = BaseNotificationObject::Create<Ready>(initialiser);
    withdrawn->SetInitialised(true);
    withdrawn->SetInitialised(false);
    Step(2);
    EXPECT_TRUE(TheJournal().Take().empty());
}

TEST_F(Controllers, AProxyControllerIsMadeWithItsProxy) {
    EXPECT_THAT([&] { Proxied::Create<Proxied>(initialiser); },
                Fails<InvalidOperationError>("Call Create(initialiser, proxy) instead."));
    auto proxied = Proxied::Create<Proxied>(initialiser, "proxy");
    // A controller made with a proxy still refuses the plain Setup, which has no proxy to give it.
    EXPECT_THAT([&] { proxied->Setup(initialiser); },
                Fails<InvalidOperationError>("Incorrect version of Setup() called."));
    proxied->SetInitialised(true);
    Step(2);
    EXPECT_THAT(TheJournal().Take(), ElementsAre("ready with proxy"));
    // Dispose clears both the proxy and the initialised flag.
    proxied->Dispose();
    EXPECT_EQ(proxied->Proxy(), "");
    EXPECT_FALSE(proxied->IsInitialised());
}

TEST_F(Controllers, AGroupAnnouncesAFramePassAfterItsLastController) {
    auto first = BaseNotificationObject::Create<Ready>(initialiser);
    auto second = BaseNotificationObject::Create<Other>(initialiser);
    auto group = ControllerGroup::Create([] { TheJournal().Write("group ready"); });
    group->RegisterController(*first);
    group->RegisterController(*second);
    // Same type as first, though a different object, so the group rejects it as a duplicate key.
    auto duplicate = BaseNotificationObject::Create<Ready>(initialiser);
    EXPECT_THROW(group->RegisterController(*duplicate), DuplicateKeyError);
    EXPECT_THAT([&] { group->UnregisterController(*first); },
                Fails<InvalidOperationError>("Cannot unregister controllers during initialisation."));

    first->SetInitialised(true);
    Step();
    second->SetInitialised(true);
    Step();
    // Both controllers have announced by now, but the group has not: it waits one more frame.
    EXPECT_THAT(TheJournal().Take(), ElementsAre("ready 0", "other ready"));
    Step();
    EXPECT_THAT(TheJournal().Take(), ElementsAre("group ready"));
    EXPECT_THAT([&] { group->RegisterController(*duplicate); },
                Fails<InvalidOperationError>("Cannot add any controllers to a group once it's fully initialised."));

    // A reset round: every controller is awaited again, and announces again.
    group->Reset();
    first->SetInitialised(true);
    second->SetInitialised(true);
    Step(3);
    EXPECT_THAT(TheJournal().Take(), ElementsAre("ready 0", "other ready", "group ready"));
    group->Dispose();
}

// The reset falls in the gap between the controller's announcement and the group's. The pending
// group entry must not appear in the next three frames, and a new round needs the controller to
// report ready again.
TEST_F(Controllers, AResetDuringTheAnnouncementCancelsIt) {
    auto first = BaseNotificationObject::Create<Ready>(initialiser);
    auto group = ControllerGroup::Create([] { TheJournal().Write("group ready"); });
    group->RegisterController(*first);
    first->SetInitialised(true);
    Step();
    group->Reset();
    Step(3);
    EXPECT_THAT(TheJournal().Take(), ElementsAre("ready 0"));
    EXPECT_FALSE(group->AllControllersInitialised());
    first->SetInitialised(true);
    Step(3);
    EXPECT_THAT(TheJournal().Take(), ElementsAre("ready 0", "group ready"));
    // A second Dispose must do nothing, even while the controller is still registered with the
    // group.
    first->Dispose();
    first->Dispose();
}

}  // namespace
}  // namespace Kelvane::Testing
