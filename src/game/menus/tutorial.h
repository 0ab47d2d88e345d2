#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/data_asset.h"
#include "foundation/engine_names.h"

namespace Game {

class IdleGameManager;
class TutorialController;

/// What must hold for a tutorial state to be done.
class TutorialCondition : public DataAsset {
public:
    static void Describe(TypeBuilder<TutorialCondition>& type) { type.Base<DataAsset>(); }
    virtual bool GetIsVerified(TutorialController& controller) = 0;
};

/// What a tutorial state does once it is done.
class TutorialAction : public DataAsset {
public:
    static void Describe(TypeBuilder<TutorialAction>& type) { type.Base<DataAsset>(); }
    virtual void Execute(TutorialController& controller) = 0;
};

/// One step of the tutorial: done for good, through the stored integer "Tutorial_" + id, once its actions have run.
class TutorialState : public DataAsset {
public:
    static void Describe(TypeBuilder<TutorialState>& type);

    virtual void Setup(TutorialController& controller);
    virtual bool GetCanStart() { return true; }
    virtual void Start() {}
    virtual void Stop() {}

    /// Stored as done.
    bool GetIsDone() const;
    /// Done, or every condition holds; each is asked, even after one has failed. True without conditions.
    bool GetIsComplete();
    /// Runs every action in order, then stores the state as done and saves at once.
    void ExecuteActions();
    std::string PreferenceKey() const { return "Tutorial_" + id; }

    std::string id;
    std::vector<std::shared_ptr<TutorialCondition>> conditions;
    std::vector<std::shared_ptr<TutorialAction>> actions;

private:
    Ref<TutorialController> tutorialController;
};

/// Works through its states in order: after every frame, when the current state's conditions hold, it runs the
/// state's actions and moves on to the first state neither done nor blocked. Enabled only while a state is current.
class TutorialController final : public Component {
public:
    static void Describe(TypeBuilder<TutorialController>& type);

    /// Binds the states to this controller and picks the first.
    void Setup(IdleGameManager& manager);
    void GetNextState();
    void EngineLateFrame() override;

    IdleGameManager* GameManager() const { return gameManager; }
    TutorialState* CurrentState() const { return currentState.get(); }

    std::vector<std::shared_ptr<TutorialState>> states;

private:
    IdleGameManager* gameManager = nullptr;
    std::shared_ptr<TutorialState> currentState;
};

}  // namespace Game
