/*
 * Works in two stages, first on content nodes and then on live objects. RootEntries picks out the
 * written entries; Expand, ExpandOne, PlaceTemplate and Patch call one another to rewrite them
 * until copies, templates and overrides have become plain nested entries. Create then walks the
 * result through SetKey and AddComponents, which queue each component with its node in `pending`,
 * and ReadComponents empties that queue. The stages share `placing`, the stack of templates that
 * catches cycles, and `reader`, which must be told of the assets in `uses` before fields are read.
 */
#include "engine/content/object_builder.h"

#include <algorithm>
#include <deque>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/scene/component.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"

namespace Engine {

namespace {

// Create gives this name to unnamed scene roots and children, and EntryName reports it for them,
// so an override can find such an object under it.
constexpr std::string_view defaultName = "Game Object";

/// The keys an object entry may have, besides the shorthands of components.
constexpr std::array<std::string_view, 17> objectKeys = {
    "name",     "position", "rotation",  "scale", "active", "layer",  "tag",  "children", "components",
    "template", "with",     "overrides", "each",  "step",   "params", "uses", "objects"};

bool IsObjectKey(std::string_view key) {
    return std::find(objectKeys.begin(), objectKeys.end(), key) != objectKeys.end();
}

// "props/lamp" gives "lamp"; a name without a slash comes back whole.
std::string LastPart(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

ContentNode Scalar(const ContentNode& at, std::string text) {
    ContentNode node = at.Blank(ContentNode::Kind::Scalar);
    node.text = std::move(text);
    return node;
}

std::string EntryName(const ContentNode& entry) {
    const ContentNode* name = entry.Find("name");
    return name && name->IsScalar() ? name->text : std::string(defaultName);
}

/// An object inside an expanded entry at a path of names; the first name is looked for at any depth, nearest first.
ContentNode* FindEntry(ContentNode& root, const std::vector<std::string>& parts) {
    // Breadth-first, so a shallow match wins over a deep one. The root itself is not a candidate,
    // as the queue starts with its children. The result points into the tree and is good until the
    // list that holds it changes.
    std::deque<ContentNode*> queue;
    const auto childrenOf = [](ContentNode& entry) {
        ContentNode* children = entry.Find("children");
        return children && children->IsList() ? &children->items : nullptr;
    };
    if (auto* children = childrenOf(root)) {
        for (ContentNode& child : *children) queue.push_back(&child);
    }
    while (!queue.empty()) {
        ContentNode* next = queue.front();
        queue.pop_front();
        if (EntryName(*next) == parts[0]) {
            ContentNode* step = next;
            for (std::size_t part = 1; step && part < parts.size(); ++part) {
                // Beyond the first name, each part must be a direct child of the one before, and
                // the first child of that name is taken.
                ContentNode* found = nullptr;
                if (auto* children = childrenOf(*step)) {
                    for (ContentNode& child : *children) {
                        if (!found && EntryName(child) == parts[part]) found = &child;
                    }
                }
                step = found;
            }
            // A match on the first name alone does not end the search. For "arm/hand", if the
            // nearest "arm" has no "hand", its children are queued and a later "arm" can still
            // answer.
            if (step) return step;
        }
        if (auto* children = childrenOf(*next)) {
            for (ContentNode& child : *children) queue.push_back(&child);
        }
    }
    return nullptr;
}

}  // namespace

ObjectBuilder::ObjectBuilder(Resources& resources) : resources(resources), reader(resources) {}

ObjectBuilder::~ObjectBuilder() = default;

SceneObject* ObjectBuilder::BuildTemplate(std::string_view name, const ContentNode& document,
                                          FunctionRef<void(SceneObject&)> built) {
    // The template counts as being placed from the start, so one that places itself, directly or
    // through others, is caught in PlaceTemplate.
    placing.push_back(ToLowerAscii(name));
    ContentParams params;
    const std::vector<ContentNode> entries = RootEntries(document, params);
    // `objects` is tested on its own because a scene that lists a single object also yields one
    // entry.
    if (entries.size() != 1 || document.Find("objects")) {
        ContentReader::Attempt(document, [&] { document.Fail("expected a template of one object, found a scene"); });
        return nullptr;
    }
    const ContentNode root = ExpandOne(entries[0], params);
    SceneObject& object = Create(root, nullptr, LastPart(name));
    built(object);
    std::vector<SceneObject*> roots{&object};
    ReadComponents(roots);
    return &object;
}

std::vector<SceneObject*> ObjectBuilder::BuildScene(const ContentNode& document) {
    ContentParams params;
    std::vector<ContentNode> expanded;
    for (const ContentNode& entry : RootEntries(document, params)) Expand(entry, params, expanded);
    std::vector<SceneObject*> roots;
    for (const ContentNode& entry : expanded) roots.push_back(&Create(entry, nullptr, defaultName));
    ReadComponents(roots);
    return roots;
}

// Fills `params` as well as returning the entries, so callers must run it before they expand
// anything. Parameters are declared first because the names in `uses` may contain them.
std::vector<ContentNode> ObjectBuilder::RootEntries(const ContentNode& document, ContentParams& params) {
    if (!document.IsMap()) {
        ContentReader::Attempt(document, [&] { document.Expected("an object, or a scene with its objects"); });
        return {};
    }
    params = ContentParams::Declare(document.Find("params"), nullptr);
    if (const ContentNode* uses = document.Find("uses")) {
        ContentNode names = *uses;
        params.Substitute(names);
        reader.Use(names);
    }
    const ContentNode* objects = document.Find("objects");
    if (!objects) {
        // The document is itself the object here. The two file-level keys have done their work and
        // must go, or SetKey would report them as unknown.
        ContentNode entry = document;
        entry.Remove("params");
        entry.Remove("uses");
        return {std::move(entry)};
    }
    for (const ContentNode& item : document.items) {
        if (item.key != "objects" && item.key != "params" && item.key != "uses") {
            ContentReader::Attempt(item, [&] {
                item.Fail(fmt::format("unknown key '{}' for a scene (expected objects, params or uses)", item.key));
            });
        }
    }
    if (objects->IsMap()) return {*objects};
    // The list is not used here; the call is made so that a value of the wrong kind gets logged.
    // The next line then falls back to no entries.
    ContentReader::Attempt(*objects, [&] { objects->AsList(); });
    return objects->IsList() ? objects->items : std::vector<ContentNode>{};
}

void ObjectBuilder::Expand(const ContentNode& entry, const ContentParams& params, std::vector<ContentNode>& out) {
    if (!entry.IsMap()) {
        ContentReader::Attempt(entry, [&] { entry.Expected("an object: a map of its keys"); });
        return;
    }
    const ContentNode* each = entry.Find("each");
    if (!each) {
        out.push_back(ExpandOne(entry, params));
        return;
    }
    // The count and the step are resolved with the outer parameters, before any copy exists, so
    // they cannot depend on the copy's own `i` or `n`. Both keys leave the body because they
    // describe the repetition and not the object.
    ContentNode count = *each;
    params.Substitute(count);
    ContentNode body = entry;
    body.Remove("each");
    std::optional<ContentNode> step;
    if (const ContentNode* written = body.Find("step")) {
        step = *written;
        params.Substitute(*step);
        body.Remove("step");
    }
    // One attempt spans the whole loop: if the third item of a list is not a map, the first two
    // copies stay in `out` and the rest are not made.
    ContentReader::Attempt(count, [&] {
        std::int64_t copies = 0;
        if (count.IsScalar()) {
            copies = count.AsInteger();
            if (copies < 0 || copies > 100000) count.Expected("a count from 0 to 100000");
        } else if (count.IsList()) {
            copies = static_cast<std::int64_t>(count.items.size());
        } else {
            count.Expected("a count, or a list of the parameters of each copy");
        }
        const Vector3 offset = step ? reader.Read<Vector3>(*step) : Vector3(0);
        for (std::int64_t index = 0; index < copies; ++index) {
            // Each copy gets a fresh set of parameters over the outer one. The third copy has `i`
            // = 2 and `n` = 3, and with a list also the keys of its third item.
            ContentParams inner(&params);
            inner.Set("i", Scalar(count, std::to_string(index)));
            inner.Set("n", Scalar(count, std::to_string(index + 1)));
            if (count.IsList()) {
                const ContentNode& given = count.items[static_cast<std::size_t>(index)];
                if (!given.IsMap()) given.Expected("a map of parameters");
                for (const ContentNode& value : given.items) inner.Set(value.key, value);
            }
            ContentNode copy = ExpandOne(body, inner);
            // The shift comes after ExpandOne, so it starts from the final position, including one
            // that comes from a template. With position 1, 0, 0 and step 2, 0, 0, the copy with
            // index 2 lands at 1 + 2 * 2 = 5 on the first axis. The first copy keeps its position
            // as written.
            if (step && index > 0) {
                const ContentNode* position = copy.Find("position");
                const Vector3 moved =
                    (position ? reader.Read<Vector3>(*position) : Vector3(0)) + offset * static_cast<float>(index);
                // The sum goes back in as a list of scalars because the entry is still a node at
                // this stage; SetKey reads it again later.
                ContentNode list = (position ? *position : *step).Blank(ContentNode::Kind::List);
                for (int axis = 0; axis < 3; ++axis) list.items.push_back(Scalar(list, fmt::format("{}", moved[axis])));
                copy.Set("position", std::move(list));
            }
            out.push_back(std::move(copy));
        }
    });
}

// Takes the entry by value and rewrites that copy. Nested objects are held back from substitution,
// since ExpandChildren sends them through Expand, where a child with its own `each` gets its own
// `i` and `n`. Substituting them here would resolve those names too early.
ContentNode ObjectBuilder::ExpandOne(ContentNode entry, const ContentParams& params) {
    params.Substitute(entry, {"children", "objects"});
    NormaliseComponents(entry);
    if (entry.Find("template")) {
        ContentNode base = PlaceTemplate(entry);
        // A template that could not be placed leaves a node that is no map. An empty map takes its
        // place, so the placement's own keys still make an object.
        if (!base.IsMap()) base = entry.Blank(ContentNode::Kind::Map);
        Patch(base, entry, params);
        return base;
    }
    if (const ContentNode* overrides = entry.Find("overrides")) {
        ContentReader::Attempt(*overrides,
                               [&] { overrides->Fail("expected overrides only where a template is placed"); });
        // Removed once reported, or SetKey would log the same key a second time.
        entry.Remove("overrides");
    }
    if (const ContentNode* children = entry.Find("children")) {
        // Built in a local first, because `children` points into the entry that Set is about to
        // change.
        ContentNode expanded = ExpandChildren(*children, params);
        entry.Set("children", std::move(expanded));
    }
    return entry;
}

// Expands the template with its own parameters; those of the place that asks for it reach it
// through `with`, whose values ExpandOne has already substituted. Any failure is logged and leaves
// the result as a default node, which ExpandOne checks for.
ContentNode ObjectBuilder::PlaceTemplate(const ContentNode& placement) {
    const ContentNode& placed = placement.At("template");
    ContentNode result;
    ContentReader::Attempt(placed, [&] {
        const std::string name = ToLowerAscii(placed.AsText());
        // `placing` holds lower-case names, so differences in case cannot hide a cycle. If a
        // places b and b places a, the message shows "a -> b -> a".
        if (std::find(placing.begin(), placing.end(), name) != placing.end()) {
            placed.Fail(fmt::format("the template '{}' places itself ({} -> {})", name, Join(placing, " -> "), name));
        }
        const ContentNode* document = resources.Document(name);
        if (!document) placed.Fail(fmt::format("there is no template '{}'", placed.text));
        if (!document->IsMap() || document->Find("objects")) {
            placed.Fail(fmt::format("expected '{}' to be a template of one object", placed.text));
        }
        const ContentParams params = ContentParams::Declare(document->Find("params"), placement.Find("with"));
        placing.push_back(name);
        // Pops on a throw as well. A name left on the stack would make the next placement of the
        // same template look like a cycle.
        const ScopeExit done([&] { placing.pop_back(); });
        ContentNode root = *document;
        root.Remove("params");
        if (const ContentNode* uses = root.Find("uses")) {
            ContentNode names = *uses;
            params.Substitute(names);
            reader.Use(names);
            root.Remove("uses");
        }
        // Set before expansion, so a template without a name is called after its file. A name
        // given by the placement replaces it later, in Patch.
        if (!root.Find("name")) root.Set("name", Scalar(root, LastPart(name)));
        result = ExpandOne(std::move(root), params);
    });
    return result;
}

// Changes `target` in place, key by key in written order, each under its own attempt, so a bad key
// does not stop the others. The order matters for `overrides`: it can find children added by the
// same patch if `children` is written before it.
void ObjectBuilder::Patch(ContentNode& target, const ContentNode& patch, const ContentParams& params) {
    for (const ContentNode& item : patch.items) {
        if (item.key == "template" || item.key == "with") continue;
        ContentReader::Attempt(item, [&] {
            if (item.key == "components") {
                if (!item.IsMap()) item.Expected("a map of components by class");
                ContentNode* components = target.Find("components");
                if (!components) components = &target.Set("components", item.Blank(ContentNode::Kind::Map));
                for (const ContentNode& component : item.items) {
                    // Keys match here because NormaliseComponents has run on both sides. A
                    // component the target lacks is added whole.
                    if (ContentNode* existing = components->Find(component.key)) {
                        MergeContent(*existing, component);
                    } else {
                        components->items.push_back(component);
                    }
                }
            } else if (item.key == "children") {
                // Expanded with the parameters of the placement, not those of the template, and
                // appended after the template's own children.
                ContentNode added = ExpandChildren(item, params);
                ContentNode* children = target.Find("children");
                if (!children) children = &target.Set("children", item.Blank(ContentNode::Kind::List));
                for (ContentNode& child : added.items) children->items.push_back(std::move(child));
            } else if (item.key == "overrides") {
                if (!item.IsMap()) item.Expected("a map of objects by name or path");
                for (const ContentNode& change : item.items) {
                    ContentReader::Attempt(change, [&] {
                        ContentNode* found = FindEntry(target, Split(change.key, '/'));
                        if (!found) change.Fail(fmt::format("there is no object '{}' in the template", change.key));
                        if (!change.IsMap()) change.Expected("the keys of an object");
                        // ExpandOne normalised the top level of the placement but not the entries
                        // inside `overrides`, so each needs it before its components can meet
                        // those of the target. The recursion lets a change hold components,
                        // children and further overrides, looked up from the object found.
                        ContentNode normal = change;
                        NormaliseComponents(normal);
                        Patch(*found, normal, params);
                    });
                }
            } else {
                // Other keys are replaced whole: a placement's `position` does not blend with the
                // template's.
                target.Set(item.key, item);
            }
        });
    }
}

// Returns a list whatever it is given: a lone map is treated as one entry, null gives an empty
// list, and another scalar is logged and gives an empty list too. One child with `each` may add
// several items, or none for a count of 0.
ContentNode ObjectBuilder::ExpandChildren(const ContentNode& children, const ContentParams& params) {
    ContentNode list = children.Blank(ContentNode::Kind::List);
    if (children.IsMap()) {
        Expand(children, params, list.items);
    } else if (children.IsList()) {
        for (const ContentNode& child : children.items) Expand(child, params, list.items);
    } else if (!children.IsNull()) {
        ContentReader::Attempt(children, [&] { children.Expected("a list of objects"); });
    }
    return list;
}

void ObjectBuilder::NormaliseComponents(ContentNode& entry) const {
    std::vector<ContentNode> shorthands;
    std::erase_if(entry.items, [&](ContentNode& item) {
        // Object keys are tested first, so a component whose shorthand is spelt like one of them
        // cannot take it over. A key that is neither stays in the entry, for SetKey to report.
        if (IsObjectKey(item.key)) return false;
        const TypeInfo* type = FindShorthand(item.key);
        if (!type) return false;
        item.key = type->fullName;
        shorthands.push_back(std::move(item));
        return true;
    });
    ContentNode* components = entry.Find("components");
    if (!shorthands.empty() && !components) components = &entry.Set("components", entry.Blank(ContentNode::Kind::Map));
    if (!components || !components->IsMap()) return;
    for (ContentNode& shorthand : shorthands) {
        if (ContentNode* existing = components->Find(shorthand.key)) {
            MergeContent(*existing, shorthand);
        } else {
            components->items.push_back(std::move(shorthand));
        }
    }
    // Components are keyed by their full class name, so that a template's and its placement's meet, and a primary
    // value becomes a field, so that it merges with fields given elsewhere.
    for (ContentNode& component : components->items) {
        // The part from '#' on is not part of the class name and keeps several components of one
        // class apart in the map. The class is looked up without it, and it is put back behind the
        // full name.
        const std::size_t hash = component.key.find('#');
        const TypeInfo* type = FindType(std::string_view(component.key).substr(0, hash), &TypeOf<Component>());
        // An unknown class is left as written; AddComponents logs it when it asks for the type.
        if (!type) continue;
        component.key = type->fullName + (hash == std::string::npos ? "" : component.key.substr(hash));
        if (type->primaryField.empty() || type->read || component.IsMap() || component.IsNull()) continue;
        // The value is copied out before the component is emptied and turned into a map. With a
        // primary field `f`, a component written as `5` becomes a map with `f: 5`. Classes with
        // their own reader are passed over above, as they may expect the bare value.
        ContentNode value = component;
        component.kind = ContentNode::Kind::Map;
        component.text.clear();
        component.tag.clear();
        component.items.clear();
        component.Set(type->primaryField, std::move(value));
    }
}

// The name is read ahead of the other keys because the object is created with it; if it cannot be
// read, the fallback stays. Children come back here through SetKey, with this object as their
// parent.
SceneObject& ObjectBuilder::Create(const ContentNode& entry, SceneObject* parent, std::string_view fallbackName) {
    std::string name(fallbackName);
    if (const ContentNode* written = entry.Find("name")) {
        ContentReader::Attempt(*written, [&] { name = written->AsText(); });
    }
    SceneObject& object =
        parent ? SceneObject::Create(name, parent) : SceneObject::Create(name, App().GetScenes().Templates());
    for (const ContentNode& item : entry.items) {
        if (item.key != "name") ContentReader::Attempt(item, [&] { SetKey(object, item); });
    }
    return object;
}

// Applies one key of an expanded entry. Errors are thrown to the attempt in Create, so a bad value
// costs that key and the object keeps the rest.
void ObjectBuilder::SetKey(SceneObject& object, const ContentNode& item) {
    const std::string& key = item.key;
    if (key == "position") {
        object.SetLocalPosition(reader.Read<Vector3>(item));
    } else if (key == "rotation") {
        object.SetLocalRotation(reader.Read<Quaternion>(item));
    } else if (key == "scale") {
        object.SetLocalScale(reader.Read<Vector3>(item));
    } else if (key == "active") {
        object.SetActive(item.AsBool());
    } else if (key == "layer") {
        const std::int64_t layer = item.AsInteger();
        if (layer < 0 || layer > 31) item.Expected("a layer from 0 to 31");
        object.SetLayer(static_cast<int>(layer));
    } else if (key == "tag") {
        // An empty `tag:` clears the tag and is no mistake.
        object.SetTag(item.IsNull() ? std::string() : item.AsText());
    } else if (key == "children") {
        for (const ContentNode& child : item.AsList()) Create(child, &object, defaultName);
    } else if (key == "components") {
        AddComponents(object, item);
    } else {
        item.Fail(fmt::format(
            "unknown key '{}' for an object (expected name, position, rotation, scale, active, layer, tag, children, "
            "components, template, with, overrides, each, step, or the shorthand of a component)",
            key));
    }
}

// Adds the components but leaves their fields unread, since objects they refer to may not exist
// yet. A class that cannot be made is logged and skipped without losing those after it. An empty
// `components:` adds nothing.
void ObjectBuilder::AddComponents(SceneObject& object, const ContentNode& components) {
    if (!components.IsMap() && !components.IsNull()) components.Expected("a map of components by class");
    for (const ContentNode& item : components.items) {
        ContentReader::Attempt(item, [&] {
            const std::string_view className = std::string_view(item.key).substr(0, item.key.find('#'));
            const TypeInfo& type = reader.ConcreteType(item, className, TypeOf<Component>());
            pending.push_back({&object.AddComponent(type), item});
        });
    }
}

void ObjectBuilder::ReadComponents(std::vector<SceneObject*>& roots) {
    // The exchange leaves `pending` empty before the first field is read, so the loop runs over a
    // list of its own that nothing done while reading can change.
    for (const PendingComponent& component : std::exchange(pending, {})) {
        // The scope moves with each component, so references are looked for from the object that
        // holds it.
        reader.SetScope(&component.component->GetObject(), &roots);
        ContentReader::Attempt(component.node,
                               [&] { reader.ReadRecord(component.node, Instance::Of(*component.component)); });
    }
    // `roots` belongs to the caller and ends with its function, while the reader lives on, so the
    // pointer must not stay behind.
    reader.SetScope(nullptr, nullptr);
    reader.Finish();
}

}  // namespace Engine
