/*
 * Builds objects and scenes from YAML and checks the finished components, not the parse tree. The
 * tests move from single values to shorthands, then to the search order of references, and end
 * with faulty content. Mistakes in content are logged instead of thrown, and Testing::TakeErrors
 * removes the messages it counts. A call with a filter followed by one without therefore shows
 * that nothing else was logged.
 */
#include <gtest/gtest.h>

#include "content_probe.h"
#include "engine/content/content_reader.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"

namespace {

using namespace ContentProbe;
using testing::ElementsAre;
using testing::Pair;

using ContentReaderTest = ContentTest;

TEST_F(ContentReaderTest, ReadsEveryKindOfValue) {
    // Writes each kind of field at least once, partly in short forms: a bare number for a vector,
    // a list for a Wiring, a palette name with an alpha. `Lamp#spare` adds a second Lamp; the part
    // after the # keeps the two map keys distinct.
    SceneObject& root = Build(R"(
name: Lamp post
position: [4, 0, 2]
rotation: [0, 90, 0]
scale: 2
layer: 5
tag: lit
children:
  - { name: Bulb, active: false }
components:
  Lamp:
    bulb: Bulb
    flashSeconds: 0.4
    tint: navy/0.5
    mode: blink
    sides: [Left, Top]
    fade: [[0, 0], [2, 1]]
    offsets: [[1, 2, 3], 4]
    limit: 7
    weights: { low: 0.5, high: 2 }
    shape: !Sphere { radius: 3 }
    wiring: [1.5, 2]
    label: 12
    grids: [3x4, { rows: 2 }]
  Lamp#spare: { enabled: false, tint: "#FF000080", shape: !Box { size: [1, 2, 3] }, fade: ease }
  Model: props/pole
)");
    EXPECT_EQ(root.Name(), "Lamp post");
    EXPECT_EQ(root.LocalPosition(), Vector3(4, 0, 2));
    // The angles pass through a quaternion and back, so the comparison needs a tolerance.
    EXPECT_NEAR(ToEuler(root.LocalRotation()).y, 90, 1e-3);
    EXPECT_EQ(root.LocalScale(), Vector3(2));
    EXPECT_EQ(root.Layer(), 5);
    EXPECT_EQ(root.Tag(), "lit");
    ASSERT_EQ(root.ChildCount(), 1);
    EXPECT_FALSE(root.Child(0).ActiveSelf());

    const auto lamps = root.GetComponents<Lamp>();
    // The components come back in the order in which the file lists them, which the indices below
    // depend on.
    ASSERT_EQ(lamps.size(), 2u);
    const Lamp& lamp = *lamps[0];
    EXPECT_EQ(lamp.bulb.Get(), &root.Child(0));
    EXPECT_FLOAT_EQ(lamp.flashSeconds, 0.4f);
    // `navy/0.5` is the palette's navy with its alpha set to 0.5.
    EXPECT_EQ(lamp.tint, Colour::Parse("#23304F")->WithAlpha(0.5f));
    EXPECT_EQ(lamp.mode, Mode::Blink);
    // Left is 1 and Top is 4, and the list joins them to 5.
    EXPECT_EQ(static_cast<int>(lamp.sides), 5);
    // The keys are 0 at time 0 and 1 at time 2, so time 1 lies halfway up the line between them.
    EXPECT_FLOAT_EQ(lamp.fade.Evaluate(1), 0.5f);
    // The bare 4 fills all three axes.
    EXPECT_THAT(lamp.offsets, ElementsAre(Vector3(1, 2, 3), Vector3(4)));
    EXPECT_EQ(lamp.limit, 7);
    // The map keeps the order of writing; sorted by name, `high` would come before `low`.
    EXPECT_THAT(std::vector(lamp.weights.begin(), lamp.weights.end()),
                ElementsAre(Pair("low", 0.5f), Pair("high", 2.f)));
    ASSERT_NE(dynamic_cast<Sphere*>(lamp.shape.get()), nullptr);
    EXPECT_EQ(static_cast<Sphere&>(*lamp.shape).radius, 3);
    EXPECT_EQ(lamp.wiring.length, 1.5f);
    EXPECT_EQ(lamp.wiring.plugs, 2);
    // An unquoted 12 would also read as a number, but a string field takes its text.
    EXPECT_EQ(lamp.label, "12");
    ASSERT_EQ(lamp.grids.size(), 2u);
    EXPECT_EQ(lamp.grids[0].columns, 3) << "a class's own form";
    EXPECT_EQ(lamp.grids[0].rows, 4);
    EXPECT_EQ(lamp.grids[1].columns, 1) << "and its fields otherwise";
    EXPECT_EQ(lamp.grids[1].rows, 2);

    const Lamp& spare = *lamps[1];
    EXPECT_FALSE(spare.Enabled());
    // The eight-digit form ends in the alpha: 80 in hexadecimal is 128, out of 255.
    EXPECT_EQ(spare.tint, Colour(1, 0, 0, 128 / 255.f));
    ASSERT_NE(dynamic_cast<Box*>(spare.shape.get()), nullptr);
    EXPECT_EQ(static_cast<Box&>(*spare.shape).size, Vector3(1, 2, 3));
    // `ease` names a ready-made curve, and its value at the middle is one half.
    EXPECT_NEAR(spare.fade.Evaluate(0.5f), 0.5f, 1e-4);
    // The second Lamp never mentions `limit`, so the optional stays empty.
    EXPECT_FALSE(spare.limit);

    ASSERT_NE(root.GetComponent<Model>(), nullptr);
    EXPECT_EQ(root.GetComponent<Model>()->mesh, "props/pole");
    EXPECT_TRUE(root.GetComponent<Model>()->woke) << "built objects wake once they join the scene";
}

TEST_F(ContentReaderTest, ShorthandsAndPrimaryFieldsStandForComponents) {
    // Model is written here as a bare value and as a map under its shorthand, and Lamp as a bare
    // value that goes to its primary field.
    SceneObject& root = Build(R"(
name: Pole
probeModel: props/pole
children:
  - { name: Bulb, probeModel: { mesh: props/bulb, colour: [1, 0.5, 0] } }
components:
  Lamp: Bulb
)");
    EXPECT_EQ(root.GetComponent<Model>()->mesh, "props/pole");
    // Three numbers make an opaque colour: the alpha left out becomes 1.
    EXPECT_EQ(root.Child(0).GetComponent<Model>()->colour, Colour(1, 0.5f, 0, 1));
    EXPECT_EQ(root.GetComponent<Lamp>()->bulb.Get(), &root.Child(0));
}

TEST_F(ContentReaderTest, ReferencesFindTheNearestObjectAndComponent) {
    // No object called Spark is in the tree below, so the reference to this file can be met only
    // by loading it as a template.
    AddFile("probe/spark.yaml", "name: Spark\ncomponents: { Lamp: {} }\n");
    // Two objects are called Bulb, one under Head and one directly under Root, so each plain
    // `Bulb` shows which of them the search reaches first.
    SceneObject& root = Build(R"(
name: Root
children:
  - name: Head
    children:
      - { name: Bulb, components: { Lamp: { bulb: Bulb, partner: ..:Lamp } } }
    probeModel: head
    components: { Lamp: { bulb: Head/Bulb, partner: Bulb, light: .:ILight } }
  - name: Bulb
  - name: Tail
    components:
      Lamp: { bulb: ., partner: probe/spark }
      Lamp#2: { bulb: ../Head/Bulb, partner: Tail:Lamp }
)");
    SceneObject& head = root.Child(0);
    SceneObject& innerBulb = head.Child(0);
    SceneObject& tail = root.Child(2);
    const Lamp& innerLamp = *innerBulb.GetComponent<Lamp>();
    EXPECT_EQ(innerLamp.bulb.Get(), &innerBulb) << "the object itself comes first";
    // `..` steps up to the parent, and the part after the colon picks the component there.
    EXPECT_EQ(innerLamp.partner.Get(), head.GetComponent<Lamp>());
    EXPECT_EQ(head.GetComponent<Lamp>()->bulb.Get(), &innerBulb);
    // `partner: Bulb` names no class, so the field's own type decides: a Ref<Lamp> receives the
    // Lamp on the object found.
    EXPECT_EQ(head.GetComponent<Lamp>()->partner.Get(), &innerLamp) << "below comes before the parent's other children";
    EXPECT_EQ(head.GetComponent<Lamp>()->light.Get(), head.GetComponent<Model>()) << "a class may be an interface";
    const auto tailLamps = tail.GetComponents<Lamp>();
    EXPECT_EQ(tailLamps[0]->bulb.Get(), &tail);
    // The path climbs from Tail to Root and then goes down through Head, past the nearer object
    // called Bulb.
    EXPECT_EQ(tailLamps[1]->bulb.Get(), &innerBulb);
    // Tail has two Lamps and this reference is written on the second; naming the class gives the
    // first.
    EXPECT_EQ(tailLamps[1]->partner.Get(), tailLamps[0]);
    ASSERT_TRUE(tailLamps[0]->partner);
    EXPECT_EQ(tailLamps[0]->partner->GetObject().Name(), "Spark") << "failing all else, a template";
    // The reference leads to the template itself, in the scene that holds templates, and not to a
    // copy placed under Root.
    EXPECT_EQ(&tailLamps[0]->partner->GetObject().GetScene(), &app->GetScenes().Templates());
}

TEST_F(ContentReaderTest, ASceneListsRootsThatReferToOneAnother) {
    // First refers to an object inside Second, which is written after it, so references can be
    // resolved only once both roots exist.
    AddFile("probe/two.yaml", R"(
objects:
  - { name: First, components: { Lamp: { bulb: Second/Bulb } } }
  - { name: Second, children: [{ name: Bulb }] }
)");
    Scene* scene = app->GetScenes().Load("probe/two");
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->Roots().size(), 2u);
    EXPECT_EQ(scene->Roots()[0]->GetComponent<Lamp>()->bulb.Get(), &scene->Roots()[1]->Child(0));
    EXPECT_TRUE(scene->Roots()[1]->ActiveInHierarchy());
}

TEST_F(ContentReaderTest, EveryMistakeIsLoggedWithItsFileAndLineAndTheRestLoads) {
    // `message` may stop short of the full text, as the list of Lamp's fields does.
    struct Case {
        std::string yaml;
        int line;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"components:\n  Lantern: {}\n", 2, "there is no class 'Lantern' (expected a kind of Component)"},
        {"components:\n  Lamp: { brightness: 3 }\n", 2,
         "Lamp has no field 'brightness' (expected enabled, bulb, flashSeconds"},
        {"components:\n  Lamp:\n    flashSeconds: soon\n", 3, "expected a number, found 'soon'"},
        {"components:\n  Lamp: { mode: Dim }\n", 2, "expected one of Off, On, Blink, found 'Dim'"},
        {"components:\n  Lamp: { sides: [Left, Bottom] }\n", 2, "expected one of None, Left, Right, Top"},
        {"components:\n  Lamp: { tint: \"#12345\" }\n", 2, "expected a colour"},
        {"components:\n  Lamp: { tint: teal }\n", 2, "there is no colour 'teal' in the palette"},
        {"components:\n  Lamp: { tint: navy/dark }\n", 2, "expected a number, found 'dark'"},
        {"components:\n  Lamp: { fade: [[1, 0], [0, 1]] }\n", 2, "expected the keys in rising order of time"},
        {"components:\n  Lamp: { bulb: Nowhere }\n", 2, "there is no object 'Nowhere' with a SceneObject near here"},
        {"components:\n  Lamp: { shape: !Pyramidion {} }\n", 2,
         "there is no class 'Pyramidion' (expected a kind of Shape)"},
        {"components:\n  Lamp: { shape: !Lamp {} }\n", 2, "the class 'Lamp' is not a kind of Shape"},
        {"components:\n  Lamp: { limit: [1, 2] }\n", 2, "expected a whole number, found a list"},
        {"components:\n  Lamp: { wiring: [1, 2, 3] }\n", 2, "expected at most 2 values for a Wiring"},
        {"components:\n  Lamp:\n    grids: [2x2, 5]\n", 3, "expected columns and rows, such as 3x4, found '5'"},
        {"components:\n  Lamp: { row: nothing/here }\n", 2, "there is no LampRow or row named 'nothing/here'"},
        {"components:\n  Lamp: 5\n", 2, "there is no object '5'"},
        {"components:\n  Model: [1]\n", 2, "expected a text, found a list"},
        {"name: A\nspin: 3\n", 2, "unknown key 'spin' for an object"},
        {"name: A\nlayer: 40\n", 2, "expected a layer from 0 to 31"},
        {"name: A\nposition: [1, x]\n", 2, "expected a number, found 'x'"},
        {"name: A\nrotation: 90\n", 2, "expected Euler angles in degrees"},
        {"name: A\nname: B\n", 2, "the key 'name' is given twice"},
        {"name: A\nchildren:\n  - 5\n", 3, "expected an object: a map of its keys"},
        {"name: A\nchildren:\n  - { template: probe/missing }\n", 3, "there is no template 'probe/missing'"},
        {"params: { a: 1 }\ncomponents:\n  Lamp: { label: \"${nothing}\" }\n", 3, "there is no parameter 'nothing'"},
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const Case& test = cases[index];
        SCOPED_TRACE(test.yaml);
        // A faulty entry must not stop the build, so even an object with a broken key comes back
        // to the caller.
        EXPECT_NO_THROW(Build(test.yaml));
        // Build numbers its texts from 1 within a test, while the index starts at 0.
        const std::string where = fmt::format("test_build_{}.yaml:{}: {}", index + 1, test.line, test.message);
        // This must run before the unfiltered call, which would take the expected message as well.
        EXPECT_EQ(Testing::TakeErrors(where), 1) << where;
        EXPECT_EQ(Testing::TakeErrors(), 0) << "one mistake, one message";
    }
}

TEST_F(ContentReaderTest, AMistakeLeavesTheFieldAndTheRestOfTheFileAlone) {
    // One component has a single bad field, one names an unknown class and one is sound, so the
    // checks can tell how far each mistake reaches.
    SceneObject& root = Build(R"(
name: Lamp
components:
  Lamp: { flashSeconds: soon, mode: on, label: kept }
  Lantern: { a: 1 }
  Model: props/pole
)");
    const Lamp& lamp = *root.GetComponent<Lamp>();
    // The field that could not be read keeps the default from Lamp, while the fields after it on
    // the same line are still set.
    EXPECT_FLOAT_EQ(lamp.flashSeconds, 0.2f);
    // `on` is also a usual form of a flag, but an enum field matches it to an enumerator, whatever
    // its case.
    EXPECT_EQ(lamp.mode, Mode::On);
    EXPECT_EQ(lamp.label, "kept");
    EXPECT_EQ(root.GetComponent<Model>()->mesh, "props/pole");
    EXPECT_EQ(Testing::TakeErrors("test_build_1.yaml:4: expected a number"), 1);
    EXPECT_EQ(Testing::TakeErrors("test_build_1.yaml:5: there is no class 'Lantern'"), 1);
}

TEST_F(ContentReaderTest, MalformedYamlLogsAndLoadsNothing) {
    // The outer list is never closed, so the whole file fails to parse and there is no part of it
    // to keep.
    AddFile("probe/broken.yaml", "name: A\nchildren: [ { name: B }\n");
    EXPECT_EQ(app->GetScenes().Load("probe/broken"), nullptr);
    EXPECT_EQ(Testing::TakeErrors("probe/broken.yaml:"), 1);
    // The second attempt fails as well but adds no message of its own.
    EXPECT_EQ(app->GetScenes().Load("probe/broken"), nullptr);
    EXPECT_EQ(Testing::TakeErrors(), 0) << "a broken file is reported once";
}

}  // namespace
