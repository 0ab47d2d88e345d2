/*
 * Runs a line of people through two lists: those still on their way, and the line itself, where
 * the index is the place. Enqueue fills the first list; EngineFrame moves a character into the
 * line once it is near, times the head's wait, and asks onWaitDone to let the head go, after which
 * the rest move up. Joining switches the component on, and it goes off when both lists are empty.
 * The lists hold plain pointers, so a character must be taken out with Forget before it is
 * destroyed.
 */
#include <algorithm>

#include "engine/scene/application.h"
#include "game/world/activity.h"
#include "game/world/character.h"
#include "game/world/queue.h"

namespace Game {

namespace {

// Anyone nearer than this to a place counts as standing on it.
constexpr float inPlace = 0.5f;

}  // namespace

void Queue::Describe(TypeBuilder<Queue>& type) {
    type.Base<Component>()
        .Field("waitTime", &Queue::waitTime)
        .Field("numSpaces", &Queue::numSpaces)
        .Field("spacing", &Queue::spacing)
        .Field("path", &Queue::path);
}

void Queue::OnWake() {
    SetEnabled(false);
}

// Those on their way already take up a space: 5 spaces with 3 in line and 2 walking leave 0.
// Enqueue does not check this, so the result can go below 0.
int Queue::Spaces() const {
    return numSpaces - static_cast<int>(characters.size()) - static_cast<int>(tmpCharacters.size());
}

// The line stretches along the object's forward, so looking backward means facing the head.
Quaternion Queue::BackwardRotation() const {
    return LookRotation(-GetObject().Forward(), Axis::up);
}

// Place 0 is the head's. Past the end of a path the line goes on straight: with spacing 1.5, place
// 3 lies at 4.5, which on a path of length 4 is 0.5 beyond its end.
Vector3 Queue::GetPosition(int index) const {
    const float distance = spacing * static_cast<float>(index);
    if (path) {
        const float length = path->Length();
        if (distance <= length) return path->PositionAt(distance);
        return path->PositionAt(length) + (distance - length) * (path->RotationAt(length) * Axis::forward);
    }
    return GetObject().Position() + GetObject().Forward() * distance;
}

Quaternion Queue::GetRotation(int index) const {
    if (path) return path->RotationAt(std::min(spacing * static_cast<float>(index), path->Length()));
    return BackwardRotation();
}

void Queue::SendTo(Character& character, Vector3 place, Quaternion rotation) const {
    if (!path) {
        const Vector3 forward = GetObject().Forward();
        const Vector3 offset = character.GetObject().Position() - GetObject().Position();
        const float along = glm::dot(offset, forward);
        Vector3 beside = offset - forward * along;
        beside.y = 0;
        const float back = spacing * static_cast<float>(numSpaces);
        // With 5 spaces and spacing 1.5 the back is at 7.5, so a character more than 6.75 along
        // and more than 0.75 to the side goes by way of the entry position.
        if (along > back - spacing * 0.5f && glm::length(beside) > spacing * 0.5f) {
            character.SetDestination(place, rotation, GetEntryPosition());
            return;
        }
    }
    character.SetDestination(place, rotation);
}

void Queue::Enqueue(Character& character) {
    tmpCharacters.push_back(&character);
    character.JoinedQueue(*this);
    // The place in line is not known yet, so it heads for the front until EngineFrame finds it
    // near enough.
    SendTo(character, GetObject().Position(), BackwardRotation());
    SetEnabled(true);
}

void Queue::EnqueueInternal(Character& character) {
    if (characters.empty()) {
        // The newcomer is the head, and its wait must not start with time left from someone before
        // it.
        time = 0;
        SetEnabled(true);
    }
    characters.push_back(&character);
    character.JoinedQueue(*this);
    const int place = static_cast<int>(characters.size()) - 1;
    SendTo(character, GetPosition(place), GetRotation(place));
}

Character& Queue::Peek() const {
    if (characters.empty()) throw InvalidOperationError(fmt::format("The queue {} is empty", GetObject().Path()));
    return *characters.front();
}

void Queue::Dequeue() {
    // The line must not be empty here, as front() has no meaning on an empty vector.
    Character* head = characters.front();
    characters.erase(characters.begin());
    // Someone who has joined this queue again still belongs to it and is not told that it left.
    if (!Holds(*head)) head->LeftQueue(*this);
    if (IsEmpty()) SetEnabled(false);
    UpdatePositions();
}

void Queue::Forget(Character& character) {
    // Has to be read before the erasing. When the head goes, the next one waits from 0; when
    // someone behind it goes, the head keeps its time.
    const bool head = !characters.empty() && characters.front() == &character;
    std::erase(tmpCharacters, &character);
    character.LeftQueue(*this);
    if (std::erase(characters, &character) > 0) {
        if (head) time = 0;
        UpdatePositions();
    }
    if (IsEmpty()) SetEnabled(false);
}

void Queue::UpdatePositions() {
    for (std::size_t index = 0; index < characters.size(); ++index) {
        const int place = static_cast<int>(index);
        characters[index]->StepToDestination(GetPosition(place), GetRotation(place));
    }
}

bool Queue::Holds(const Character& character) const {
    return IndexOf(character) >= 0 ||
           std::find(tmpCharacters.begin(), tmpCharacters.end(), &character) != tmpCharacters.end();
}

int Queue::IndexOf(const Character& character) const {
    const auto found = std::find(characters.begin(), characters.end(), &character);
    return found == characters.end() ? -1 : static_cast<int>(found - characters.begin());
}

void Queue::BringCharacterThere(int index) {
    SendTo(*characters.at(static_cast<std::size_t>(index)), GetPosition(index), GetRotation(index));
}

void Queue::BringCharacterThere(Character& character) {
    if (const int index = IndexOf(character); index >= 0) BringCharacterThere(index);
}

bool Queue::GetIsInPosition(Vector3 position1, Vector3 position2) {
    return glm::distance(position1, position2) < inPlace;
}

bool Queue::GetIsInPosition(int index) const {
    return GetIsInPosition(characters.at(static_cast<std::size_t>(index))->GetObject().Position(), GetPosition(index));
}

bool Queue::GetIsInPosition(const Character& character) const {
    const int index = IndexOf(character);
    return index >= 0 && GetIsInPosition(index);
}

bool Queue::NobodyInRange() const {
    // Only the line counts, not those on their way; an empty line gives true.
    for (std::size_t index = 0; index < characters.size(); ++index) {
        const Vector3 place = GetPosition(static_cast<int>(index));
        if (glm::distance(characters[index]->GetObject().Position(), place) <= 3) return false;
    }
    return true;
}

void Queue::OverrideTargetActivity(Activity& activity) {
    for (Character* character : characters) {
        if (character->CurrentState() == Character::State::Queueing) character->SetTargetActivity(&activity);
    }
}

void Queue::EngineFrame() {
    if (!characters.empty()) {
        Character* head = characters.front();
        // The head is measured against the queue's object, not against place 0, so a path has to
        // start close to that object for the wait to run.
        if (GetIsInPosition(head->GetObject().Position(), GetObject().Position())) {
            // With waitTime 2 and time 1.5 the progress is 0.75. A waitTime of 0 never gets to the
            // division. Once the time is up, a refusal leaves it as it is, so onWaitDone is asked
            // again each frame.
            if (time < waitTime) {
                time += Time().DeltaTime();
                head->UpdateActivityProgress(std::clamp(time / waitTime, 0.f, 1.f));
            } else if (onWaitDone && onWaitDone(*this, head)) {
                // The head leaves the line before it is told that its wait is over. The callback
                // takes the pointer by reference, so whoever it names there is the one told.
                Dequeue();
                time = 0;
                head->FinishedWaiting(GetBuilding());
            }
        }
    }
    for (int place = 0; place < static_cast<int>(characters.size()); ++place) {
        // Those still walking are left alone; only someone who has stopped away from its place is
        // sent again.
        if (characters[static_cast<std::size_t>(place)]->GetHasReachedTheDestination() && !GetIsInPosition(place)) {
            BringCharacterThere(place);
        }
    }
    // The reach goes 3 units past the back of the line: 5 spaces at 1.5 give 10.5.
    const float reach = spacing * static_cast<float>(numSpaces) + 3;
    // Goes backward so that erasing an entry does not shift those still to be looked at. Of two
    // that come within reach in the same frame, the later one in the list gets the place ahead.
    for (std::size_t index = tmpCharacters.size(); index-- > 0;) {
        Character& character = *tmpCharacters[index];
        if (glm::distance(character.GetObject().Position(), GetObject().Position()) <= reach) {
            tmpCharacters.erase(tmpCharacters.begin() + static_cast<std::ptrdiff_t>(index));
            EnqueueInternal(character);
        } else if (character.GetHasReachedTheDestination()) {
            // It stopped short of the reach, so it is sent on again.
            SendTo(character, GetObject().Position(), BackwardRotation());
        }
    }
}

}  // namespace Game
