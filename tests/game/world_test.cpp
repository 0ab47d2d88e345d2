#include <gmock/gmock.h>

#include <cmath>
#include <map>

#include "engine/scene/scenes.h"
#include "game/register_types.h"
#include "game/world/academy.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

using namespace Game;

class WorldTest : public EngineTest {
protected:
    WorldTest() { RegisterGameTypes(); }

    template <class T>
    T& Find(SceneObject& root, std::string_view path = {}) {
        SceneObject* object = path.empty() ? &root : root.Find(path);
        if (!object) throw KeyNotFoundError(std::string(path));
        T* found = object->GetComponent<T>();
        if (!found) throw KeyNotFoundError(std::string(path) + " has no such component");
        return *found;
    }
};

// The sample runs as the academy does: the bus, the gates, the five areas and the parade ground.
TEST_F(WorldTest, InTheAcademyEveryTraineeTrainsIsPaidAndGraduatesInARegimentThatMarchesOff) {
    Scene* scene = app->GetScenes().Load("academy");
    ASSERT_NE(scene, nullptr);
    Step(2);
    auto* setup = FindComponent<WorldSetup>();
    auto* regiments = FindComponent<RegimentController>();
    auto* controller = FindComponent<BuildingsController>();
    ASSERT_TRUE(setup && regiments && controller);
    EXPECT_EQ(controller->BuildingOrder(),
              (std::vector<std::string>{"Dojo", "ShootingRange", "Jetpack", "Baddies", "Car"}));
    EXPECT_EQ(controller->GetEntrance()->Queues().size(), 8u);

    // Whoever stands still out of every line, station and formation for half a minute was left behind.
    std::map<const Character*, std::pair<Vector3, double>> still;
    std::vector<std::string> stranded;
    Ref<Regiment> marching;
    bool seen = false, marchedOff = false;
    for (int second = 0; second < 200 && !marchedOff; ++second) {
        Step(60);
        for (Character* character : FindComponents<Character>()) {
            auto [entry, added] = still.try_emplace(character, character->GetObject().Position(), 0);
            const auto state = character->CurrentState();
            const bool waiting = state == Character::State::Queueing || state == Character::State::Training ||
                                 state == Character::State::WaitingForOrders;
            if (added || waiting || glm::distance(entry->second.first, character->GetObject().Position()) > 0.2f) {
                entry->second = {character->GetObject().Position(), 0};
            } else if ((entry->second.second += 1) == 30) {
                stranded.push_back(character->Name());
            }
        }
        if (!seen && regiments->Graduated() > 0) {
            for (Regiment* regiment : FindComponents<Regiment>()) {
                if (regiment->IsFull()) marching = regiment;
            }
            seen = true;
        }
        if (marching && marching->Marching()) {
            for (const auto& slot : marching->Slots())
                EXPECT_TRUE(slot.character->GetObject().IsChildOf(marching->GetObject()));
        }
        marchedOff = seen && !marching;
    }
    EXPECT_TRUE(marchedOff) << "no regiment graduated and left in 200 seconds";
    EXPECT_THAT(stranded, testing::IsEmpty());
    FixedWorldEconomy& economy = setup->Economy();
    for (const char* area : {"Dojo", "ShootingRange", "Jetpack", "Baddies", "Car"}) {
        EXPECT_GT(economy.payments[area], 0) << area << " paid no trainee";
    }
    // Runs paid, and one regiment's earnings paid again, twice over.
    int runs = 0;
    for (const auto& [area, count] : economy.payments) runs += count;
    EXPECT_GE(economy.currency, runs * economy.productValue + 15 * economy.productValue * 2 - 1e-9);
}

}  // namespace
}  // namespace Testing
