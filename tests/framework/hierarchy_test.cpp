/*
 * Checks where new scene objects are placed and when their behaviours are set up, for plain
 * creation, instances of a template, locators and virtual prefab children. The fixture starts a
 * scene whose initialiser is passed to the set-up calls, and MakeTemplate builds a two-object tree
 * whose recorders write a journal line on Setup. Where order matters, a test empties the journal
 * after building its objects, then compares the lines that follow.
 */
#include <gmock/gmock.h>

#include "framework/hierarchy/locators.h"
#include "framework/notifications/notification_behaviour.h"
#include "framework_test.h"

namespace Kelvane::Testing {
namespace {

using Hierarchy::HierarchyHelper;
using testing::ElementsAre;

class SetUpRecorder final : public BaseNotificationBehaviour {
public:
    static void Describe(TypeBuilder<SetUpRecorder>& type) { type.Base<BaseNotificationBehaviour>(); }
    void Setup(IInitialiser& initialiser) override {
        BaseNotificationBehaviour::Setup(initialiser);
        TheJournal().Write("setup " + Name());
    }
};

// Hides the namespace of the same name from here on, so HierarchyHelper has to be brought in by
// the using-declaration above it.
class Hierarchy : public FrameworkTest {
protected:
    TestInitialiser& initialiser = StartScene("scene");

    /// A template "Tree" with a recorder on itself and on an inactive child "Leaf".
    SceneObject& MakeTemplate() {
        SceneObject& tree = SceneObject::Create("Tree", app->GetScenes().Templates());
        tree.AddComponent<SetUpRecorder>();
        SceneObject& leaf = SceneObject::Create("Leaf", &tree);
        // Deactivated before the recorder is added, so a "setup Leaf" line proves that set-up
        // reaches inactive children.
        leaf.SetActive(false);
        leaf.AddComponent<SetUpRecorder>();
        tree.SetLocalScale(Vector3(2));
        return tree;
    }
};

TEST_F(Hierarchy, NewObjectsGatherUnderTheSceneObjectsRoot) {
    SceneObject& first = HierarchyHelper::CreateSceneObject("first");
    SceneObject& second = HierarchyHelper::CreateSceneObject("second");
    ASSERT_NE(first.Parent(), nullptr);
    EXPECT_EQ(first.Parent()->Name(), "Game Objects");
    EXPECT_EQ(first.Parent(), second.Parent());
    EXPECT_EQ(first.Parent()->Parent(), nullptr);

    SceneObject& placed = HierarchyHelper::CreateSceneObject("placed", Vector3(1, 2, 3), Quaternion(), &first);
    EXPECT_EQ(placed.Parent(), &first);
    EXPECT_EQ(placed.Position(), Vector3(1, 2, 3));

    Scene& active = app->GetScenes().Active();
    SceneObject::Create("twin");
    SceneObject& secondTwin = SceneObject::Create("twin");
    // Both twins are roots of the active scene; the lookup must not answer with the later one.
    EXPECT_NE(HierarchyHelper::TryGetRootSceneObject(active, "twin"), &secondTwin) << "the first in order";
    EXPECT_EQ(HierarchyHelper::TryGetRootSceneObject(active, "absent"), nullptr);
}

TEST_F(Hierarchy, InstancesAreSetUpAfterTheCallbackInactiveChildrenIncluded) {
    SceneObject& tree = MakeTemplate();
    TheJournal().Take();
    SceneObject& instance = HierarchyHelper::Instantiate(
        initialiser, tree, [](SceneObject& made) { TheJournal().Write("callback " + made.Name()); });
    EXPECT_THAT(TheJournal().Take(), ElementsAre("callback Tree", "setup Tree", "setup Leaf"));
    EXPECT_EQ(instance.Parent()->Name(), "Game Objects");
    Step();
}

TEST_F(Hierarchy, ATransformLocatorPlacesChildrenRelativeToItself) {
    SceneObject& tree = MakeTemplate();
    SceneObject& holder = SceneObject::Create("Holder");
    holder.SetPosition(Vector3(10, 0, 0));
    TransformLocator locator(initialiser, holder);
    TheJournal().Take();
    SceneObject& child = locator.InstantiateChild(tree, Vector3(1, 0, 0), Quaternion());
    EXPECT_EQ(child.Parent(), &holder);
    // The holder stands at x = 10, so a local x of 1 shows that the offset was taken from the
    // holder; read as a world position, it would have given a local x of -9.
    EXPECT_EQ(child.LocalPosition(), Vector3(1, 0, 0));
    EXPECT_THAT(TheJournal().Take(), ElementsAre("setup Tree", "setup Leaf"));

    // Through the helper, the locator places the instance and the caller's set-up is its only one.
    for (const bool withProxy : {false, true}) {
        const auto callback = [](SceneObject& made) { TheJournal().Write("callback " + made.Parent()->Name()); };
        SceneObject& placed = withProxy ? HierarchyHelper::Instantiate(initialiser, std::any(3), tree, Vector3(0, 2, 0),
                                                                       Quaternion(), locator, callback)
                                        : HierarchyHelper::Instantiate(initialiser, tree, locator, callback);
        EXPECT_EQ(placed.Parent(), &holder);
        EXPECT_EQ(placed.LocalPosition(), withProxy ? Vector3(0, 2, 0) : Vector3()) << withProxy;
        // The callback runs while the instance is still under "Game Objects", before the locator
        // moves it to the holder, and each behaviour is set up once, after the callback.
        EXPECT_THAT(TheJournal().Take(), ElementsAre("callback Game Objects", "setup Tree", "setup Leaf")) << withProxy;
    }
    auto& acquired = locator.AcquireComponent<SceneNestedObject>();
    EXPECT_EQ(&acquired, holder.GetComponent<SceneNestedObject>());
    // A second call returns the component already on the holder instead of adding another.
    EXPECT_EQ(&locator.AcquireComponent<SceneNestedObject>(), &acquired);
    DummyLocator dummy(Vector3(1, 2, 3));
    EXPECT_EQ(dummy.Forward(), Normal::forward);
    Step();
}

TEST_F(Hierarchy, AVirtualPrefabChildKeepsItsTemplatesScale) {
    SceneObject& tree = MakeTemplate();
    SceneObject& grand = SceneObject::Create("Grand");
    grand.SetLocalScale(Vector3(2));
    SceneObject& parent = SceneObject::Create("Parent", &grand);
    parent.SetLocalScale(Vector3(3));
    SceneObject& holder = SceneObject::Create("Holder", &parent);
    SceneObject::Create("Old", &holder);
    // Inactive while the component is added, so the prefab is assigned before the component wakes;
    // the empty one below is active and is named at once, without a prefab.
    holder.SetActive(false);
    auto& virtualChild = holder.AddComponent<VirtualPrefabChild>();
    virtualChild.SetChildPrefab(&tree);
    holder.SetActive(true);
    HierarchyHelper::SetupBehaviours(initialiser, holder);
    Step();

    EXPECT_EQ(holder.Name(), "Virtual_Tree");
    // The earlier child "Old" has been replaced, not joined, by the instance.
    ASSERT_EQ(holder.ChildCount(), 1);
    SceneObject& instance = holder.Child(0);
    EXPECT_EQ(instance.Name(), "Tree");
    EXPECT_EQ(instance.LocalPosition(), Vector3());
    // The ancestors scale by 2 x 3 = 6, yet the instance keeps the template's local 2: it is not
    // divided by 6 to cancel them.
    EXPECT_NEAR(instance.LocalScale().x, 2, 1e-5) << "the template's own scale";
    EXPECT_NE(instance.GetComponent<SceneNestedObject>(), nullptr);

    auto& empty = SceneObject::Create("Empty").AddComponent<VirtualPrefabChild>();
    EXPECT_EQ(empty.GetObject().Name(), "Virtual_NoChildAssigned");
}

}  // namespace
}  // namespace Kelvane::Testing
