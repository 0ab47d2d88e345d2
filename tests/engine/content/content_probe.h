/*
 * Supplies sample components, assets and value types for the content tests, and a fixture that
 * registers them. Each class lists its fields in a static Describe, and the names given there are
 * the keys that the tests' YAML uses. The asset classes report their lifecycle calls to one shared
 * journal, which the fixture empties before a test starts.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/content_node.h"
#include "engine/scene/component.h"
#include "engine/scene/data_asset.h"
#include "support/engine_test.h"

// Classes that content tests build from files.
namespace ContentProbe {

using namespace Engine;

enum class Mode { Off, On, Blink };
// These names are the ones content may write, and the error for an unknown one lists them in this
// order.
BOOST_DESCRIBE_ENUM(Mode, Off, On, Blink)

enum class Sides { None = 0, Left = 1, Right = 2, Top = 4 };
// The values are separate bits, so a list in content can combine them: [Left, Top] gives 1 | 4 =
// 5, which is no enumerator by itself.
BOOST_DESCRIBE_ENUM(Sides, None, Left, Right, Top)

struct Wiring {
    static void Describe(TypeBuilder<Wiring>& type) {
        // The order matters: a list fills the fields by position, so [1.5, 2] sets length to 1.5
        // and plugs to 2.
        type.Field("length", &Wiring::length).Field("plugs", &Wiring::plugs);
    }
    float length = 0;
    int plugs = 0;
};

/// Has a short form of its own, "3x4", besides its fields.
struct Grid {
    static void Describe(TypeBuilder<Grid>& type) {
        type.Field("columns", &Grid::columns)
            .Field("rows", &Grid::rows)
            .Reads([](Grid& grid, const ContentNode& node, ContentReader&) {
                // Returning false hands the node back to the ordinary reading by fields, so `{
                // rows: 2 }` keeps the default of 1 column and sets 2 rows.
                if (!node.IsScalar()) return false;
                const std::size_t cross = node.text.find('x');
                // With no cross found, `cross + 1` would wrap round to 0 and a plain `5` would
                // pass as 5x5, so this call has to end the read with an error.
                if (cross == std::string::npos) node.Expected("columns and rows, such as 3x4");
                grid.columns = std::stoi(node.text.substr(0, cross));
                grid.rows = std::stoi(node.text.substr(cross + 1));
                return true;
            });
    }
    int columns = 1, rows = 1;
};

// Lamp owns its shape through a pointer to this base, so the destructor must be virtual for a
// Sphere or Box to be destroyed properly.
struct Shape {
    virtual ~Shape() = default;
    static void Describe(TypeBuilder<Shape>&) {}
};

struct Sphere final : Shape {
    // Naming the base is what lets `!Sphere` stand where a Shape is expected; a class without it,
    // such as Lamp, is refused there.
    static void Describe(TypeBuilder<Sphere>& type) { type.Base<Shape>().Field("radius", &Sphere::radius); }
    float radius = 1;
};

struct Box final : Shape {
    static void Describe(TypeBuilder<Box>& type) { type.Base<Shape>().Field("size", &Box::size); }
    Vector3 size{1};
};

/// An interface that components can name in references.
struct ILight {
    virtual ~ILight() = default;
    // There are no fields to list, but the description lets a reference such as `.:ILight` name
    // the interface.
    static void Describe(TypeBuilder<ILight>&) {}
};

/// Notes the calls of an asset's life, in order, across all assets.
inline std::vector<std::string>& Journal() {
    // A static inside an inline function is one object for the whole program, so every file that
    // includes this header shares the same journal.
    static std::vector<std::string> journal;
    return journal;
}

// Links to other rows in two ways, by Ref and by shared_ptr, so that both can be read from
// content.
class LampRow : public DataAsset {
public:
    static void Describe(TypeBuilder<LampRow>& type) {
        type.Base<DataAsset>()
            .Field("watts", &LampRow::watts)
            .Field("next", &LampRow::next)
            .Field("spare", &LampRow::spare)
            .Field("wiring", &LampRow::wiring)
            .Field("labels", &LampRow::labels);
    }
    // Each hook writes its verb and the asset's name, so one list shows the order of calls across
    // different assets.
    void OnAfterRestoring() override { Journal().push_back("restored " + Name()); }
    void OnEnabled() override { Journal().push_back("enabled " + Name()); }
    void OnDisabled() override { Journal().push_back("disabled " + Name()); }

    int watts = 0;
    Ref<LampRow> next;
    std::shared_ptr<LampRow> spare;
    Wiring wiring;
    std::vector<std::string> labels;
};

class Catalogue final : public DataAsset {
public:
    static void Describe(TypeBuilder<Catalogue>& type) {
        type.Base<DataAsset>().Field("title", &Catalogue::title).Field("first", &Catalogue::first);
    }
    void OnAfterRestoring() override { Journal().push_back("restored " + Name()); }
    void OnEnabled() override { Journal().push_back("enabled " + Name()); }
    void OnDisabled() override { Journal().push_back("disabled " + Name()); }
    std::vector<std::string> RowTypePrefixes() const override { return {"Lamp"}; }

    std::string title;
    std::shared_ptr<LampRow> first;
};

/// A component with a field of every kind that content can write.
class Lamp final : public Component {
public:
    static void Describe(TypeBuilder<Lamp>& type) {
        // `Primary` names the field that a bare value sets: `Lamp: Bulb` means `Lamp: { bulb: Bulb
        // }`. The order of the fields is also the order in which the error for an unknown field
        // lists them, after `enabled`.
        type.Base<Component>()
            .Field("bulb", &Lamp::bulb)
            .Field("flashSeconds", &Lamp::flashSeconds)
            .Field("tint", &Lamp::tint)
            .Field("mode", &Lamp::mode)
            .Field("sides", &Lamp::sides)
            .Field("fade", &Lamp::fade)
            .Field("offsets", &Lamp::offsets)
            .Field("limit", &Lamp::limit)
            .Field("weights", &Lamp::weights)
            .Field("shape", &Lamp::shape)
            .Field("row", &Lamp::row)
            .Field("partner", &Lamp::partner)
            .Field("label", &Lamp::label)
            .Field("wiring", &Lamp::wiring)
            .Field("light", &Lamp::light)
            .Field("grids", &Lamp::grids)
            .Primary("bulb");
    }

    Ref<SceneObject> bulb;
    // A test relies on this default: a value that cannot be read must leave 0.2 in place.
    float flashSeconds = 0.2f;
    Colour tint = Colour::White();
    Mode mode = Mode::Off;
    Sides sides = Sides::None;
    Curve fade;
    std::vector<Vector3> offsets;
    std::optional<int> limit;
    OrderedMap<std::string, float> weights;
    std::unique_ptr<Shape> shape;
    std::shared_ptr<LampRow> row;
    Ref<Lamp> partner;
    std::string label;
    Wiring wiring;
    Ref<ILight> light;
    std::vector<Grid> grids;
};

/// Written in content as `probeModel: name`.
class Model final : public Component, public ILight {
public:
    // The second base lets a Ref<ILight> resolve to a Model. The shorthand lets `probeModel` be
    // written directly on an object, beside `name`, instead of under `components`.
    static void Describe(TypeBuilder<Model>& type) {
        type.Base<Component>()
            .Base<ILight>()
            .Field("mesh", &Model::mesh)
            .Field("colour", &Model::colour)
            .Primary("mesh")
            .Shorthand("probeModel");
    }
    // Leaves a trace of waking, by which tests tell a live object from a template that is still
    // asleep.
    void OnWake() override { woke = true; }

    std::string mesh;
    Colour colour = Colour::White();
    bool woke = false;
};

/// Registers the classes above, and empties the journal.
class ContentTest : public Testing::EngineTest {
protected:
    ContentTest() {
        // This has to come before any content is built, since the texts name these classes in
        // component keys, tags and references.
        Register<Lamp, Model, ILight, Shape, Sphere, Box, Wiring, LampRow, Catalogue>();
        // The journal outlives each fixture, so entries from an earlier test would otherwise still
        // be in it.
        Journal().clear();
    }
};

}  // namespace ContentProbe
