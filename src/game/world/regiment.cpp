/*
 * Trainees are collected at the controller's position, put into formations of rows times columns
 * and marched off along a path. RegimentController::Add sends a trainee to the gathering point,
 * and the controller's EngineFrame hands those near enough to the regiment being filled. A full
 * regiment is switched on by March and kept in formingUp until Marching reports that its trainees
 * all stood in place and graduated. Full regiments share the same places on the ground, so LineUp
 * tells each one, and the one being filled, how many stand ahead.
 */
#include <algorithm>

#include "engine/scene/application.h"
#include "game/world/character.h"
#include "game/world/idle_controller.h"
#include "game/world/regiment.h"
#include "game/world/regiment_controller.h"
#include "game/world/world_exit_controller.h"

namespace Game {

namespace {

constexpr float gatherDistance = 10;
constexpr float inPlace = 0.15f;

}  // namespace

void WorldExitController::Describe(TypeBuilder<WorldExitController>& type) {
    type.Base<IdleController>();
}

void RegimentController::Describe(TypeBuilder<RegimentController>& type) {
    type.Base<WorldExitController>()
        .Field("rows", &RegimentController::rows)
        .Field("columns", &RegimentController::columns)
        .Field("spacing", &RegimentController::spacing)
        .Field("speed", &RegimentController::speed)
        .Field("path", &RegimentController::path)
        .Field("falloutAnimator", &RegimentController::falloutAnimator);
}

void RegimentController::Add(Character& character) {
    tempCharacters.push_back(&character);
    character.SetDestination(GetObject().Position(), GetObject().Rotation());
}

void RegimentController::CreateRegiment() {
    SceneObject& object = SceneObject::Create("Regiment");
    object.SetPosition(GetObject().Position());
    object.SetRotation(GetObject().Rotation());
    auto& regiment = object.AddComponent<Regiment>();
    // The settings have to be copied before the first Add, because GetPosition computes a slot
    // from rows, columns and spacing at that moment and the slot keeps the result.
    regiment.rows = rows;
    regiment.columns = columns;
    regiment.spacing = spacing;
    regiment.speed = speed;
    regiment.path = path;
    regiment.falloutAnimator = falloutAnimator;
    regiment.economy = manager;
    regiment.controller = this;
    currentRegiment = &regiment;
    LineUp();
}

void RegimentController::LineUp() {
    // Every formation stands on the same places: while a full one still forms up, the next one's trainees would take
    // those places from it, and neither would ever stand complete. So each waits a formation's depth behind the one
    // ahead, and steps up as soon as that one moves up or marches off: a line that kept its first distance would leave
    // the later formations a longer walk the longer the line had grown, and the parade ground would fall behind.
    std::erase_if(formingUp, [](const Ref<Regiment>& full) { return !full || full->Marching(); });
    int ahead = 0;
    // With two full regiments forming up, they get 0 and 1, and the one being filled gets 2.
    for (const Ref<Regiment>& full : formingUp) full->StandBehind(ahead++);
    if (currentRegiment) currentRegiment->StandBehind(ahead);
}

void RegimentController::AddToRegiment(Character& character) {
    if (!currentRegiment) CreateRegiment();
    currentRegiment->Add(character);
    if (currentRegiment->IsFull()) {
        currentRegiment->March();
        // It joins the line before its successor is created, because CreateRegiment calls LineUp,
        // which counts formingUp to place the new one.
        formingUp.push_back(currentRegiment);
        CreateRegiment();
    }
}

void RegimentController::EngineFrame() {
    if (!currentRegiment) CreateRegiment();
    LineUp();
    // Walking from the back lets an erase shift only entries already visited. Trainees who come
    // near in the same frame therefore take slots in reverse order of their Add.
    for (std::size_t index = tempCharacters.size(); index-- > 0;) {
        Character& character = *tempCharacters[index];
        if (glm::distance(character.GetObject().Position(), GetObject().Position()) <= gatherDistance) {
            tempCharacters.erase(tempCharacters.begin() + static_cast<std::ptrdiff_t>(index));
            AddToRegiment(character);
        } else if (character.GetHasReachedTheDestination()) {
            character.SetDestination(GetObject().Position(), GetObject().Rotation());
        }
    }
}

void Regiment::Describe(TypeBuilder<Regiment>& type) {
    type.Base<Component>()
        .Field("rows", &Regiment::rows)
        .Field("columns", &Regiment::columns)
        .Field("spacing", &Regiment::spacing)
        .Field("speed", &Regiment::speed)
        .Field("path", &Regiment::path)
        .Field("falloutAnimator", &Regiment::falloutAnimator);
}

void Regiment::OnWake() {
    // No frames run while trainees are still being added; March switches the component on.
    SetEnabled(false);
    ready = false;
}

// Slots fill row by row from the front left. With 3 rows, 5 columns and a spacing of 1.5, index 0
// stands 3 to the left and 1.5 ahead of the regiment, and index 7 (column 2, row 1) stands exactly
// at its position.
Vector3 Regiment::GetPosition(int index) const {
    const int column = index % columns;
    const int row = index / columns;
    // One row or one column stands on the centre line rather than dividing by nothing.
    const float c =
        columns > 1 ? std::clamp(static_cast<float>(column) / static_cast<float>(columns - 1), 0.f, 1.f) : 0.5f;
    const float r = rows > 1 ? std::clamp(static_cast<float>(row) / static_cast<float>(rows - 1), 0.f, 1.f) : 0.5f;
    const SceneObject& object = GetObject();
    return object.Position() + object.Right() * (spacing * static_cast<float>(columns - 1) * (2 * c - 1) * 0.5f) -
           object.Forward() * (spacing * static_cast<float>(rows - 1) * (2 * r - 1) * 0.5f);
}

void Regiment::Add(Character& character) {
    CharacterSlot slot;
    slot.character = &character;
    slot.position = GetPosition(static_cast<int>(characterSlots.size()));
    slot.rotation = LookRotation(GetObject().Forward(), Axis::up);
    characterSlots.push_back(slot);
    character.SetDestination(slot.position + waitingOffset, slot.rotation);
}

void Regiment::StandBehind(int formations) {
    if (formations == formationsAhead) return;
    formationsAhead = formations;
    // Three rows at 1.5 make a step of 4.5, which puts the front row of the next formation one
    // spacing behind the last row of this one.
    waitingOffset = -GetObject().Forward() * (spacing * static_cast<float>(rows * formations));
    for (const CharacterSlot& slot : characterSlots)
        slot.character->SetDestination(slot.position + waitingOffset, slot.rotation);
}

// Measures against the slot's own place, without waitingOffset, so it is asked only once no
// formation is ahead. The answer sticks: a trainee once in place counts as ready even if moved
// afterwards.
bool Regiment::CharacterSlot::Ready() {
    if (isReady) return true;
    isReady = glm::distance(character->GetObject().Position(), position) < inPlace;
    if (!isReady && character->GetHasReachedTheDestination()) character->SetDestination(position, rotation);
    return isReady;
}

void Regiment::March() {
    ready = false;
    SetEnabled(true);
}

void Regiment::UpdateTransform() {
    if (!path) return;
    GetObject().SetPosition(path->PositionAt(curDistance));
    GetObject().SetRotation(path->RotationAt(curDistance));
}

void Regiment::EngineFrame() {
    if (!ready) {
        if (formationsAhead > 0) return;
        ready = IsFull() && std::all_of(characterSlots.begin(), characterSlots.end(),
                                        [](CharacterSlot& slot) { return slot.Ready(); });
        if (!ready) return;
        double sum = 0;
        int unpaid = 0;
        for (CharacterSlot& slot : characterSlots) {
            Character& character = *slot.character;
            // Keeping the world pose avoids a jump, and from here the trainee is carried whenever
            // UpdateTransform moves the regiment, so its agent is switched off below.
            character.GetObject().SetParent(&GetObject(), Keep::WorldPose);
            character.GetObject().SetRotation(slot.rotation);
            if (character.Agent()) character.Agent()->SetEnabled(false);
            character.SetTrigger("March");
            sum += character.GetGraduationMoney();
            // Every paid run earns something: a trainee without earnings was never paid.
            if (character.GetGraduationMoney() <= 0) ++unpaid;
        }
        // One trainee collects for all: with 15 slots it is index 7, the centre of a 3 by 5
        // formation. The list is never empty here, since March follows an Add.
        characterSlots[characterSlots.size() / 2].character->CollectGraduationMoney(sum);
        if (controller) controller->CountGraduation(unpaid);
        if (Animator* fallout = falloutAnimator.Get()) fallout->SetTrigger("go");
        return;
    }
    if (!path) {
        Destroy(GetObject());
        return;
    }
    const float length = path->Length();
    curDistance = std::clamp(curDistance + Time().DeltaTime() * speed, 0.f, length);
    UpdateTransform();
    // On a path of length 50 the regiment goes at 49; a length of zero ends it in its first
    // marching frame.
    if (curDistance >= 0.98f * length) Destroy(GetObject());
}

}  // namespace Game
