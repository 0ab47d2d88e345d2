/*
 * Places templates in objects and checks what reaches the result: parameters, merged components,
 * overrides by path, repeated entries and templates inside templates. The fixture adds one
 * template, probe/lamp_post, which all the tests use in some way. Most of them place it through
 * YAML; the last loads it as a resource and copies it.
 */
#include <gtest/gtest.h>

#include "content_probe.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"

namespace {

using namespace ContentProbe;

class ObjectBuilderTest : public ContentTest {
protected:
    ObjectBuilderTest() {
        // `params` gives the defaults that `$colour` and `$label` stand for. Bulb is inactive and
        // `label` is null, so a change made by a placement is easy to tell from the template's own
        // state.
        AddFile("probe/lamp_post.yaml", R"(
params: { colour: "#FFFFFF", label: ~ }
name: Lamp post
children:
  - { name: Pole, probeModel: props/pole }
  - name: Head
    children:
      - { name: Bulb, probeModel: { mesh: props/bulb, colour: $colour }, active: false }
components:
  Lamp: { bulb: Bulb, flashSeconds: 0.4, label: $label, tint: $colour }
)");
    }

    // Lists the direct children in order and does not go deeper.
    static std::vector<std::string> Names(const SceneObject& object) {
        std::vector<std::string> names;
        for (const SceneObject* child : object.Children()) names.push_back(child->Name());
        return names;
    }
};

TEST_F(ObjectBuilderTest, APlacedTemplateTakesParametersMergesComponentsAndOverrides) {
    // The first entry changes the template in every way at once and the second places it
    // untouched, so a change that leaked into the template would show in the second.
    SceneObject& root = Build(R"(
name: Street
children:
  - template: probe/lamp_post
    name: Gate lamp
    position: [0, 0, 9]
    with: { colour: "#FFC531", label: gate }
    components: { Lamp: { flashSeconds: 1 } }
    overrides:
      Bulb: { active: true }
      Head: { probeModel: props/head }
      Head/Bulb: { probeModel: { colour: alert } }
    children: [{ name: Sign }]
  - { template: probe/lamp_post }
)");
    ASSERT_EQ(root.ChildCount(), 2);
    SceneObject& gate = root.Child(0);
    EXPECT_EQ(gate.Name(), "Gate lamp");
    EXPECT_EQ(gate.LocalPosition(), Vector3(0, 0, 9));
    // Children added by the placement come after the template's own.
    EXPECT_THAT(Names(gate), testing::ElementsAre("Pole", "Head", "Sign"));
    const Lamp& lamp = *gate.GetComponent<Lamp>();
    // The placement writes just this field of Lamp, in place of the template's 0.4; label and tint
    // still come from the template.
    EXPECT_FLOAT_EQ(lamp.flashSeconds, 1);
    EXPECT_EQ(lamp.label, "gate");
    EXPECT_EQ(lamp.tint, *Colour::Parse("#FFC531"));
    SceneObject& bulb = *gate.Find("Head/Bulb");
    EXPECT_EQ(lamp.bulb.Get(), &bulb);
    // `Bulb` and `Head/Bulb` name the same object, and both overrides take effect: this one sets
    // it active, the other its colour.
    EXPECT_TRUE(bulb.ActiveSelf());
    EXPECT_EQ(bulb.GetComponent<Model>()->mesh, "props/bulb") << "fields merge one by one";
    // The parameter would give #FFC531 here; the override wins, with the palette's `alert`.
    EXPECT_EQ(bulb.GetComponent<Model>()->colour, *Colour::Parse("#F0564A"));
    // Head has no Model in the template, so this override adds one.
    EXPECT_EQ(gate.Find("Head")->GetComponent<Model>()->mesh, "props/head");

    SceneObject& plain = root.Child(1);
    EXPECT_EQ(plain.Name(), "Lamp post");
    EXPECT_FALSE(plain.Find("Head/Bulb")->ActiveSelf());
    EXPECT_EQ(plain.GetComponent<Lamp>()->label, "") << "a parameter of ~ leaves its key out";
    EXPECT_EQ(plain.GetComponent<Lamp>()->tint, Colour::White());
    EXPECT_EQ(plain.GetComponent<Lamp>()->bulb.Get(), plain.Find("Head/Bulb")) << "each copy refers to its own";
}

TEST_F(ObjectBuilderTest, EachRepeatsAnEntryWithCountersStepsAndParameters) {
    // `each` takes either a count or a list of maps. With a list, the keys of each map become
    // parameters for that copy, so `$at` can stand for a whole position and `$tip` can be passed
    // on through `with`.
    SceneObject& root = Build(R"(
name: Row
children:
  - { each: 3, name: "Gate ${n}", position: [1, 0, 0], step: [2.5, 0, 0], components: { Lamp: { limit: $i } } }
  - { each: [{ at: [1, 0, 4], tip: a }, { at: [7, 0, 2], tip: b }], template: probe/lamp_post, position: $at, with: { label: $tip } }
  - { each: 0, name: Never }
)");
    // Three gates, two lamp posts and none from `each: 0`.
    ASSERT_EQ(root.ChildCount(), 5);
    for (int index = 0; index < 3; ++index) {
        const SceneObject& gate = root.Child(index);
        // `n` counts from 1 and `i` from 0, so the first gate is `Gate 1` with a limit of 0.
        EXPECT_EQ(gate.Name(), fmt::format("Gate {}", index + 1));
        // The step is added once per copy: x runs 1, 3.5, 6.
        EXPECT_EQ(gate.LocalPosition(), Vector3(1 + 2.5f * static_cast<float>(index), 0, 0));
        EXPECT_EQ(gate.GetComponent<Lamp>()->limit, index);
    }
    EXPECT_EQ(root.Child(3).LocalPosition(), Vector3(1, 0, 4));
    EXPECT_EQ(root.Child(4).LocalPosition(), Vector3(7, 0, 2));
    EXPECT_EQ(root.Child(4).GetComponent<Lamp>()->label, "b");
}

TEST_F(ObjectBuilderTest, TemplatesNestAndCyclesAreReported) {
    // Three levels build on one another: derived starts from double, which places lamp_post twice.
    AddFile("probe/double.yaml", R"(
name: Double
children:
  - { template: probe/lamp_post, name: Left, with: { label: left } }
  - { template: probe/lamp_post, name: Right }
)");
    AddFile("probe/derived.yaml",
            "template: probe/double\noverrides: { Right: { components: { Lamp: { label: right } } } }\n");
    // These two files place each other, which without a check would never end.
    AddFile("probe/a.yaml", "name: A\nchildren: [{ template: probe/b }]\n");
    AddFile("probe/b.yaml", "name: B\nchildren: [{ name: Kept }, { template: probe/a }]\n");

    // The path in this override passes through Left, itself a placed template, to reach an object
    // inside it.
    SceneObject& derived =
        Build("template: probe/derived\nname: Pair\noverrides: { Left/Head/Bulb: { active: true } }\n");
    EXPECT_EQ(derived.Name(), "Pair");
    EXPECT_EQ(derived.Find("Left")->GetComponent<Lamp>()->label, "left");
    // This label comes from the override in the middle file, derived.yaml.
    EXPECT_EQ(derived.Find("Right")->GetComponent<Lamp>()->label, "right");
    EXPECT_TRUE(derived.Find("Left/Head/Bulb")->ActiveSelf());
    EXPECT_FALSE(derived.Find("Right/Head/Bulb")->ActiveSelf());

    SceneObject& cycle = Build("template: probe/a\n");
    // Just the entry that closes the cycle is dropped; its sibling in the same file is still
    // built.
    EXPECT_EQ(cycle.Find("B/Kept")->Name(), "Kept");
    // The place given is the entry in probe/b.yaml that leads back to a, and the chain shows the
    // way there.
    EXPECT_EQ(
        Testing::TakeErrors("probe/b.yaml:2: the template 'probe/a' places itself (probe/a -> probe/b -> probe/a)"), 1);

    // This is the third Build in this test, hence test_build_3 in the messages.
    Build("template: probe/lamp_post\noverrides: { Lantern: { active: true } }\nwith: { shade: red }\n");
    EXPECT_EQ(Testing::TakeErrors("test_build_3.yaml:2: there is no object 'Lantern' in the template"), 1);
    EXPECT_EQ(Testing::TakeErrors("test_build_3.yaml:3: there is no parameter 'shade' to set"), 1);
}

TEST_F(ObjectBuilderTest, ALoadedTemplateStaysAsleepAndInstancesCopyIt) {
    // The name differs in case from the file added above and still finds it.
    const Ref<SceneObject> post = LoadResource<SceneObject>("Probe/Lamp_Post");
    ASSERT_TRUE(post);
    EXPECT_EQ(&post->GetScene(), &app->GetScenes().Templates());
    EXPECT_FALSE(post->ActiveInHierarchy());
    EXPECT_FALSE(post->Find("Pole")->GetComponent<Model>()->woke);
    EXPECT_EQ(LoadResource<SceneObject>("probe/lamp_post"), post) << "the same name gives the same object";

    // Asking for a component gives the one on the template's root. The Model sits on the child
    // Pole, so asking for that below finds nothing.
    const Ref<Lamp> lamp = LoadResource<Lamp>("probe/lamp_post");
    ASSERT_TRUE(lamp);
    EXPECT_EQ(&lamp->GetObject(), post.Get());
    EXPECT_FALSE(LoadResource<Model>("probe/lamp_post")) << "the root has no model";

    SceneObject& copy = Instantiate(*post);
    EXPECT_TRUE(copy.Find("Pole")->GetComponent<Model>()->woke);
    // The reference in the copy moves to the copy's own Bulb instead of still pointing into the
    // template.
    EXPECT_EQ(copy.GetComponent<Lamp>()->bulb.Get(), copy.Find("Head/Bulb"));
}

}  // namespace
