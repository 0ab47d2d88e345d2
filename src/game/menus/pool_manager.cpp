/*
 * Keeps copies of prefabs for reuse in two ways, both keyed by the prefab's instance id.
 * `PoolManager` keeps every copy in its list and hands out the one at the front, moving it to the
 * back, so nothing needs to be returned. `Pool` removes a copy from its list when it is taken and
 * gets it back through `Recycle`; its waiting copies stand under a root that survives scene loads.
 * The coin pop-ups use the first way: each processed product takes one from `PoolManager`, places
 * it above the product and gives it the amount.
 */
#include "game/menus/pool_manager.h"

#include <algorithm>

#include "data/localisation/locale.h"
#include "engine/animation/clip_player.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/core/errors.h"
#include "engine/core/maths.h"
#include "engine/render/camera.h"
#include "engine/scene/application.h"
#include "engine/scene/scenes.h"
#include "game/manager/idle_game_manager.h"
#include "game/menus/find_final_component.h"

namespace Game {

void PooledObject::OnReUse() {
    Restart();
}

// Switching the object off and on makes its components go through being enabled again, even when
// it was already showing.
void PooledObject::Restart() {
    GetObject().SetActive(false);
    GetObject().SetActive(true);
    // Clips that play by themselves start again, as on a fresh copy.
    for (ClipPlayer* player : GetComponentsInChildren<ClipPlayer>()) {
        if (!player->PlaysAutomatically()) continue;
        // Stopped first, so that a clip still running from the last use begins again from its
        // start.
        player->Stop();
        player->Play();
    }
}

void PoolManager::OnWake() {
    RememberFinalComponent(*this);
}

PoolManager* PoolManager::Instance() {
    return RememberedFinalComponent<PoolManager>();
}

// The copy is hidden before `OnCreate`, which runs once for each copy; `OnReUse` runs at each
// taking. A prefab without a `PooledObject` gives a null script, which the callers test for.
PoolManager::Pooled PoolManager::Make(const SceneObject& prefab, SceneObject* parent) const {
    SceneObject& made = Instantiate(prefab, parent);
    made.SetActive(false);
    Pooled instance{made, made.GetComponent<PooledObject>()};
    if (instance.pooledObjectScript) instance.pooledObjectScript->OnCreate();
    return instance;
}

// `count` matters only the first time a prefab is seen. A later call leaves a pool of two or more
// entries as it is and adds one copy to a smaller pool.
void PoolManager::CreatePool(const SceneObject& prefab, int count, SceneObject* parent) {
    const auto found = poolDictionary.find(prefab.InstanceId());
    if (found == poolDictionary.end()) {
        List& list = poolDictionary[prefab.InstanceId()];
        for (int i = 0; i < count; ++i) list.push_back(Make(prefab, parent));
        return;
    }
    if (found->second.size() <= 1) IncreasePool(prefab, 1, parent);
}

void PoolManager::IncreasePool(const SceneObject& prefab, int count, SceneObject* parent) {
    const auto found = poolDictionary.find(prefab.InstanceId());
    if (found == poolDictionary.end()) return;
    // New copies go to the front and so are taken next: a pool holding A becomes B, A, and the
    // next taking returns B and leaves A, B.
    for (int i = 0; i < count; ++i) found->second.insert(found->second.begin(), Make(prefab, parent));
}

PoolManager::Pooled& PoolManager::Front(const SceneObject& prefab, List& list, SceneObject* parent) {
    Pooled& front = list.front();
    // A copy may have been destroyed with the object it stood under. Its entry is filled with a
    // new copy when it reaches the front, so the pool keeps its size.
    if (!front.object) front = Make(prefab, parent);
    return front;
}

void PoolManager::Place(SceneObject& object, Vector3 position) {
    if (auto* rect = object.GetComponent<RectTransform>()) {
        // Where a layout writes an element's position, its anchored position moves by what the position lacks.
        SceneObject* parent = object.Parent();
        // The anchored position must be moved before the world position is set, as the sum needs
        // the old local position. With a target of 30, a local position of 10 and an anchored
        // position of 5, the anchored position becomes 25.
        const Vector3 local = parent ? parent->InverseTransformPoint(position) : position;
        rect->SetAnchoredPosition(rect->AnchoredPosition() + Vector2(local) - Vector2(object.LocalPosition()));
    }
    object.SetPosition(position);
}

// The list is kept in order of use, with the copy used longest ago in front. In a pool of 4 the
// fifth taking returns the first copy again, even if it is still showing. The pointer returned
// leads into the list, so it is good only until the list next changes.
PoolManager::Pooled* PoolManager::Take(const SceneObject& prefab, SceneObject* parent) {
    const auto found = poolDictionary.find(prefab.InstanceId());
    if (found == poolDictionary.end() || found->second.empty()) return nullptr;
    List& list = found->second;
    // Copied out, because erasing the front entry would leave a reference to it dangling.
    Pooled taken = Front(prefab, list, parent);
    list.erase(list.begin());
    list.push_back(taken);
    return &list.back();
}

SceneObject& PoolManager::ReuseObject(const SceneObject& prefab, Vector3 position, Vector3 rotation,
                                      SceneObject* parent) {
    // This overload makes a pool of 4 for a prefab that has none; the other two return null
    // instead.
    if (!poolDictionary.contains(prefab.InstanceId())) CreatePool(prefab, 4, parent);
    Pooled& taken = *Take(prefab, parent);
    SceneObject& object = *taken.object;
    // The parent comes before the placing, because `Place` works out the local position in the
    // parent's space.
    object.SetParent(parent);
    object.SetRotation(Euler(rotation));
    Place(object, position);
    object.SetActive(true);
    if (taken.pooledObjectScript) taken.pooledObjectScript->OnReUse();
    return object;
}

// The object keeps the parent it has. Only one with a `RectTransform` is moved, and it keeps its
// own depth; any other stays where it was.
SceneObject* PoolManager::ReuseObject(const SceneObject& prefab, Vector2 position, Vector3 rotation) {
    Pooled* taken = Take(prefab, nullptr);
    if (!taken) return nullptr;
    SceneObject& object = *taken->object;
    object.SetRotation(Euler(rotation));
    if (object.GetComponent<RectTransform>()) Place(object, Vector3(position, object.Position().z));
    object.SetActive(true);
    if (taken->pooledObjectScript) taken->pooledObjectScript->OnReUse();
    return &object;
}

SceneObject* PoolManager::ReuseObject(const SceneObject& prefab, Vector2 position, Vector3 rotation, Colour colour) {
    Pooled* taken = Take(prefab, nullptr);
    if (!taken) return nullptr;
    SceneObject& object = *taken->object;
    object.SetRotation(Euler(rotation));
    if (object.GetComponent<RectTransform>()) Place(object, Vector3(position, object.Position().z));
    for (Image* image : object.GetComponentsInChildren<Image>(true)) image->SetColour(colour);
    // Switched off first so that an object still showing is enabled afresh in its new colour, even
    // without a pooled script.
    object.SetActive(false);
    object.SetActive(true);
    if (taken->pooledObjectScript) taken->pooledObjectScript->OnReUse();
    return &object;
}

// Gives the copy that the next taking would use, without moving it in the list; null if that copy
// has been destroyed.
SceneObject* PoolManager::FindObject(const SceneObject& prefab) {
    const auto found = poolDictionary.find(prefab.InstanceId());
    if (found == poolDictionary.end() || found->second.empty()) return nullptr;
    return found->second.front().object.Get();
}

// The copies are only hidden: they keep their places in the list and can be taken as before.
void PoolManager::DisableObjects(const SceneObject& prefab) {
    const auto found = poolDictionary.find(prefab.InstanceId());
    if (found == poolDictionary.end()) return;
    for (Pooled& instance : found->second) {
        if (instance.object) instance.object->SetActive(false);
    }
}

int PoolManager::Count(const SceneObject& prefab) const {
    const auto found = poolDictionary.find(prefab.InstanceId());
    if (found == poolDictionary.end()) return 0;
    return static_cast<int>(std::count_if(found->second.begin(), found->second.end(),
                                          [](const Pooled& instance) { return bool(instance.object); }));
}

// Also runs when an earlier root has been destroyed. The copies waiting under it went with it, so
// the lists are emptied before a new root is made.
void Pool::Initialise() {
    pool.clear();
    SceneObject& root = SceneObject::Create("ObjectPool");
    root.SetPosition(Vector3(0));
    App().GetScenes().KeepAcrossLoads(root);
    poolRoot = root;
    initialised = true;
}

void Pool::ThrowMissing(const SceneObject& object) {
    throw InvalidOperationError(fmt::format("The pooled object {} lacks the component asked for", object.Name()));
}

void Pool::Show(SceneObject& object, SceneObject* parent) {
    // Parented while still hidden, so that a waiting copy is first enabled under its new parent.
    object.SetParent(parent);
    object.SetActive(true);
}

SceneObject& Pool::Make(const SceneObject& prefab) {
    if (!initialised || !poolRoot) Initialise();
    SceneObject& made = Instantiate(prefab, poolRoot.Get());
    made.SetActive(false);
    return made;
}

std::vector<Ref<Component>>& Pool::List(const SceneObject& prefab) {
    if (!initialised || !poolRoot) Initialise();
    return pool[prefab.InstanceId()];
}

// The copy that has waited longest goes first. Entries whose copy is gone are dropped on the way:
// from a destroyed A and a living B, A is discarded, B is returned and the list ends empty. Null
// tells the caller that no copy is waiting.
Component* Pool::TakeWaiting(const SceneObject& prefab) {
    std::vector<Ref<Component>>& list = List(prefab);
    while (!list.empty()) {
        // A copy that went with a scene it was taken into is gone for good.
        Component* waiting = list.front().Get();
        list.erase(list.begin());
        if (waiting) return waiting;
    }
    return nullptr;
}

// `prefab` must be the one the instance was made from, since the copy will wait under that
// prefab's id. An instance that is not a component is recycled but not kept.
void Pool::Recycle(const SceneObject& prefab, IPooledObject& instance) {
    instance.Recycle();
    auto* component = dynamic_cast<Component*>(&instance);
    if (!component) return;
    // `List` also makes the root if there is none, so it has to run before the copy is moved under
    // `poolRoot`.
    List(prefab).push_back(*component);
    component->GetObject().SetParent(poolRoot.Get());
}

int Pool::Waiting(const SceneObject& prefab) const {
    const auto found = pool.find(prefab.InstanceId());
    if (found == pool.end()) return 0;
    return static_cast<int>(std::count_if(found->second.begin(), found->second.end(),
                                          [](const Ref<Component>& each) { return bool(each); }));
}

void CoinsPopUp::Describe(TypeBuilder<CoinsPopUp>& type) {
    type.Base<PooledObject>().Field("text", &CoinsPopUp::text);
}

void CoinsPopUp::OnReUse() {
    PooledObject::OnReUse();
    // The pool calls this before the new amount is known; at zero scale the text can't show the
    // old one.
    if (text) text->GetObject().SetLocalScale(Vector3(0));
}

void CoinsPopUp::ShowMoneyEarned(const std::string& amount, Quaternion rotation) {
    if (text) {
        text->SetText(amount);
        text->GetObject().SetLocalScale(Vector3(0));
        text->GetObject().SetRotation(rotation);
    }
    // The text is ready by now, so the effect restarts with the new amount, although taking the
    // copy from the pool has already started it once.
    Restart();
}

void CashUIFeedback::Describe(TypeBuilder<CashUIFeedback>& type) {
    type.Base<Component>().Field("coins", &CashUIFeedback::coins).Field("cam", &CashUIFeedback::cam);
}

void CashUIFeedback::OnFirstFrame() {
    idleGameManager = FindComponent<IdleGameManager>(true);
    if (!idleGameManager) return;
    // The handler captures `this`, so the connection kept in `processed` must not outlive this
    // component.
    processed = idleGameManager->ProductHasProcessed.Add(
        [this](int count, double value, Object* subject) { OnProcessProduct(count, value, subject); });
    PoolManager* pools = PoolManager::Instance();
    // The pop-ups are made ahead under this object, the same parent that `OnProcessProduct` passes
    // when it takes one.
    if (pools && coins) pools->CreatePool(coins->GetObject(), 10, &GetObject());
}

void CashUIFeedback::OnProcessProduct(int, double value, Object* subject) {
    // Trainees report their scene object; anything else may report one of its components.
    auto* object = dynamic_cast<SceneObject*>(subject);
    // A component stands for the object it sits on. A null subject fails both casts, leaves
    // `object` null and shows nothing.
    if (auto* component = dynamic_cast<Component*>(subject)) object = &component->GetObject();
    PoolManager* pools = PoolManager::Instance();
    if (!object || !pools || !coins || !idleGameManager) return;
    SceneObject& shown =
        pools->ReuseObject(coins->GetObject(), object->Position() + Vector3(0, 5, 0), Vector3(45, 45, 0), &GetObject());
    const std::string amount = idleGameManager->GetWorldCurrencyPrefix(idleGameManager->World()) +
                               FormatNumber(value, {}, Kelvane::Locale::CultureInfo());
    if (auto* popUp = shown.GetComponent<CoinsPopUp>()) {
        // The text takes the camera's rotation so that it faces the view squarely, whatever way
        // the pop-up itself was turned.
        popUp->ShowMoneyEarned(amount, cam ? cam->GetObject().Rotation() : Quaternion(1, 0, 0, 0));
    }
}

}  // namespace Game
