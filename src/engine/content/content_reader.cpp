/*
 * Turns content nodes into values of reflected types, and whole documents into assets with rows.
 * Read chooses by the kind of the target type, and records, containers and owned objects come back
 * to it for their parts. ReadAsset declares the rows before it fills in fields, so a reference may
 * name a row that is written further down. A failing step throws, and the nearest Attempt logs it
 * and lets its siblings go on. New assets wait in `created` until Ready restores and enables them;
 * reading done without ReadAsset needs Finish for that.
 */
#include "engine/content/content_reader.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/content/content_params.h"
#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/text.h"
#include "engine/scene/component.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"

namespace Engine {

namespace {

/// The members that a list of values fills in order.
std::vector<const Member*> OrderedFields(const TypeInfo& type) {
    // The index in this list is what a written [x, y] is matched against, so a member that is left
    // out moves the later ones forward.
    std::vector<const Member*> fields;
    for (const Member& member : type.members) {
        if (!member.transient && !member.markers.Find<Transient>() && member.CanWrite()) fields.push_back(&member);
    }
    return fields;
}

std::string FieldNames(const TypeInfo& type) {
    std::vector<std::string> names;
    for (const Member* member : OrderedFields(type)) names.push_back(member->name);
    if (names.empty()) return "it has none";
    return "expected " + Join(names, ", ");
}

/// Items of a list; one item stands for a list of itself, and a table's cell separates its items with '|'.
std::vector<ContentNode> ListItems(const ContentNode& node) {
    if (node.IsList()) return node.items;
    if (node.IsNull()) return {};
    // In a cell, "a | b" gives the items "a" and "b". In other files '|' is ordinary text, and the
    // scalar becomes a list of one.
    if (node.IsScalar() && node.file && node.file->ends_with(".csv")) {
        std::vector<ContentNode> items;
        for (const std::string& part : Split(node.text, '|')) {
            ContentNode item = node.Blank(ContentNode::Kind::Scalar);
            item.text = std::string(Trim(part));
            items.push_back(std::move(item));
        }
        return items;
    }
    return {node};
}

// Throws unless the count lies between `least` and `most`, so callers may index the result up to
// `least` without a check.
std::vector<float> Numbers(const ContentNode& node, std::size_t least, std::size_t most, std::string_view what) {
    if (!node.IsList() || node.items.size() < least || node.items.size() > most) node.Expected(what);
    std::vector<float> numbers;
    for (const ContentNode& item : node.items) numbers.push_back(item.AsFloat());
    return numbers;
}

/// The nearest object at `parts` from `anchor`: itself, then those below it, nearer ones first.
SceneObject* FindBelow(SceneObject& anchor, const std::vector<std::string>& parts) {
    // The queue makes this a search by levels. Only the first part may lie at any depth; each
    // further part must be a direct child of the one before.
    std::deque<SceneObject*> queue{&anchor};
    while (!queue.empty()) {
        SceneObject* next = queue.front();
        queue.pop_front();
        if (next->Name() == parts[0]) {
            SceneObject* step = next;
            for (std::size_t part = 1; step && part < parts.size(); ++part) {
                SceneObject* child = nullptr;
                for (SceneObject* candidate : step->Children()) {
                    if (candidate->Name() == parts[part]) {
                        child = candidate;
                        break;
                    }
                }
                step = child;
            }
            // An object that matches the first part but lacks the rest does not end the search:
            // for "Door/Handle", a Door without a Handle is passed over and its children are
            // queued like those of others.
            if (step) return step;
        }
        queue.insert(queue.end(), next->Children().begin(), next->Children().end());
    }
    return nullptr;
}

bool SetObjectOrComponent(SceneObject& target, const TypeInfo* component, const ValueType& type, void* value) {
    // Without a class the object itself is tried first, then its components in order until one
    // fits the field. With a class the object is not tried at all.
    if (!component && type.SetTarget(value, &target)) return true;
    for (Component* candidate : target.Components()) {
        if (component && !candidate->GetType().IsA(*component)) continue;
        if (type.SetTarget(value, candidate)) return true;
    }
    return false;
}

}  // namespace

// The boundary at which errors stop. What the step wrote before it threw stays written, so callers
// wrap the smallest part that can fail alone: a field, an item or a row. Exceptions other than
// ContentError get the node's place put in front.
void ContentReader::Attempt(const ContentNode& node, FunctionRef<void()> step) {
    try {
        step();
    } catch (const ContentError& error) {
        Log::Error(error.what());
    } catch (const std::exception& error) {
        Log::Error(fmt::format("{}: {}", node.Where(), error.what()));
    }
}

const TypeInfo& ContentReader::ConcreteType(const ContentNode& at, std::string_view name, const TypeInfo& base) const {
    const TypeInfo* found = FindType(name, &base);
    // The name as written wins over the prefixed ones, and the prefixes are tried in their order.
    // They are those of the asset last passed to ReadAsset.
    for (std::size_t prefix = 0; !found && prefix < typePrefixes.size(); ++prefix) {
        found = FindType(typePrefixes[prefix] + std::string(name), &base);
    }
    if (!found) {
        // Looked up again without the base, only to tell a class of the wrong kind from one that
        // does not exist.
        if (FindType(name)) at.Fail(fmt::format("the class '{}' is not a kind of {}", name, base.name));
        at.Fail(fmt::format("there is no class '{}' (expected a kind of {})", name, base.name));
    }
    if (found->isAbstract || !found->create) {
        at.Fail(fmt::format("the class '{}' cannot be made; name one derived from it", found->name));
    }
    return *found;
}

void ContentReader::Read(const ContentNode& node, const ValueType& type, void* value) {
    switch (type.kind) {
        case ValueType::Kind::Boolean: type.SetInteger(value, node.AsBool()); return;
        case ValueType::Kind::Integer:
        case ValueType::Kind::Enumeration: ReadInteger(node, type, value); return;
        case ValueType::Kind::Real:
            type.SetReal(value, type.size == sizeof(float) ? node.AsFloat() : node.AsDouble());
            return;
        case ValueType::Kind::Text:
            *static_cast<std::string*>(value) = node.IsNull() ? std::string() : node.AsText();
            return;
        case ValueType::Kind::Record: ReadRecord(node, {&type.Class(), value}); return;
        case ValueType::Kind::List:
        case ValueType::Kind::Optional:
        case ValueType::Kind::Map: ReadContainer(node, type, value); return;
        case ValueType::Kind::Reference:
        case ValueType::Kind::Shared: ReadReference(node, type, value); return;
        case ValueType::Kind::Owned: ReadOwned(node, type, value); return;
    }
}

void ContentReader::ReadInteger(const ContentNode& node, const ValueType& type, void* value) {
    if (type.kind == ValueType::Kind::Integer) {
        if (!type.SetInteger(value, node.AsInteger())) node.Expected("a whole number that fits the field");
        return;
    }
    const std::span<const Enumerator> names = type.Names();
    const auto describe = [&] {
        std::vector<std::string> list;
        for (const Enumerator& name : names) list.emplace_back(name.name);
        return "one of " + Join(list, ", ");
    };
    // An enumeration without registered names can only be given as a number.
    if (names.empty()) {
        if (!type.SetInteger(value, node.AsInteger())) node.Expected("a whole number that fits the field");
        return;
    }
    // Flags are a list of names, which are or-ed together.
    std::int64_t number = 0;
    // A single name is treated as a list of one. Names with the values 1 and 4 give 5, and an
    // empty list gives 0.
    for (const ContentNode& item : node.IsList() ? node.items : std::vector<ContentNode>{node}) {
        const Enumerator* found = item.IsScalar() ? FindEnumerator(names, item.text) : nullptr;
        if (!found) item.Expected(describe());
        number |= found->value;
    }
    if (!type.SetInteger(value, number)) node.Expected(describe());
}

void ContentReader::ReadContainer(const ContentNode& node, const ValueType& type, void* value) {
    const std::string outer = valuePath;
    // Puts the path back also when an item throws, since the caller's next items build theirs on
    // it.
    const ScopeExit restore([&] { valuePath = outer; });
    if (type.kind == ValueType::Kind::Map) {
        if (!node.IsMap() && !node.IsNull()) node.Expected("a map");
        type.Reset(value, 0);
        for (const ContentNode& item : node.items) {
            // The entry is made before its value is read and outside the Attempt, so a value that
            // fails to read leaves its key in the map.
            void* element = type.Insert(value, item.key);
            // The path is more than a help for messages: ReadInlineAsset names the assets it makes
            // after it.
            valuePath = outer.empty() ? item.key : outer + "." + item.key;
            Attempt(item, [&] { Read(item, type.Element(), element); });
        }
        return;
    }
    if (type.kind == ValueType::Kind::Optional) {
        // A bare tag such as `!Name` has a null body but still stands for an object, so only a
        // null without a tag leaves the optional empty.
        type.Reset(value, node.IsNull() && node.tag.empty() ? 0 : 1);
        if (type.Count(value)) Read(node, type.Element(), type.ElementAt(value, 0));
        return;
    }
    const std::vector<ContentNode> items = ListItems(node);
    // Reset can refuse a count, and the message then names the count that the value has.
    if (!type.Reset(value, items.size())) {
        node.Expected(fmt::format("a list of {} items", type.Count(value)));
    }
    for (std::size_t index = 0; index < items.size(); ++index) {
        valuePath = fmt::format("{}{}{}", outer, outer.empty() ? "" : ".", index);
        // Each item is tried alone, so a bad one leaves its slot as Reset made it and the others
        // keep their index.
        Attempt(items[index], [&] { Read(items[index], type.Element(), type.ElementAt(value, index)); });
    }
}

void ContentReader::ReadRecord(const ContentNode& node, Instance record) {
    const TypeInfo& type = *record.type;
    // Types with a notation of their own come first, then the type's own `read`, which may decline
    // by returning false. Only then does the form of the node decide.
    if (type.id == typeid(Colour)) return ReadColour(node, *static_cast<Colour*>(record.address));
    if (type.id == typeid(Curve)) return ReadCurve(node, *static_cast<Curve*>(record.address));
    if (type.id == typeid(Quaternion)) {
        if (node.IsNull()) return;
        const auto angles = Numbers(node, 3, 3, "Euler angles in degrees, such as [0, 90, 0]");
        *static_cast<Quaternion*>(record.address) = Euler({angles[0], angles[1], angles[2]});
        return;
    }
    if (type.read && type.read(record.address, node, *this)) return;

    switch (node.kind) {
        case ContentNode::Kind::Null: return;
        case ContentNode::Kind::Map: ReadFields(node, record); return;
        case ContentNode::Kind::List: {
            const auto fields = OrderedFields(type);
            // Checked before anything is written. A shorter list is fine and leaves the remaining
            // fields as they were.
            if (node.items.size() > fields.size()) {
                node.Expected(fmt::format("at most {} values for a {}", fields.size(), type.name));
            }
            for (std::size_t index = 0; index < node.items.size(); ++index) {
                Attempt(node.items[index], [&] { ReadMember(node.items[index], record, *fields[index]); });
            }
            return;
        }
        case ContentNode::Kind::Scalar: {
            if (!type.primaryField.empty()) {
                const Member* primary = type.FindMember(type.primaryField);
                if (!primary) node.Fail(fmt::format("{} has no field '{}'", type.name, type.primaryField));
                ReadMember(node, record, *primary);
                return;
            }
            // One number fills a vector.
            const auto fields = OrderedFields(type);
            // The test for emptiness matters: all_of is true for an empty range, so a type without
            // fields would accept any number and drop it.
            const bool numeric = !fields.empty() && std::all_of(fields.begin(), fields.end(), [](const Member* field) {
                return field->type->kind == ValueType::Kind::Real;
            });
            if (!numeric) node.Expected(fmt::format("the fields of a {}", type.name));
            // Parsed once before the first write, so a text that is no number changes none of the
            // fields.
            const double number = node.AsDouble();
            for (const Member* field : fields) {
                field->Write(record, [&](void* value) { field->type->SetReal(value, number); });
            }
            return;
        }
    }
}

// Fields are set in the order of the file, and those it does not name keep their value. Keys in
// `skipped` are passed over without an error.
void ContentReader::ReadFields(const ContentNode& map, Instance record,
                               std::initializer_list<std::string_view> skipped) {
    if (map.IsNull()) return;
    if (!map.IsMap()) map.Expected(fmt::format("the fields of a {}", record.type->name));
    for (const ContentNode& item : map.items) {
        if (std::find(skipped.begin(), skipped.end(), item.key) != skipped.end()) continue;
        Attempt(item, [&] {
            const Member* member = record.type->FindMember(item.key);
            if (!member) {
                item.Fail(
                    fmt::format("{} has no field '{}' ({})", record.type->name, item.key, FieldNames(*record.type)));
            }
            if (member->transient || member->markers.Find<Transient>() || !member->CanWrite()) {
                item.Fail(fmt::format("the field '{}' of {} cannot be set from content", item.key, record.type->name));
            }
            ReadMember(item, record, *member);
        });
    }
}

void ContentReader::ReadMember(const ContentNode& node, Instance record, const Member& member) {
    const std::string outer = valuePath;
    const ScopeExit restore([&] { valuePath = outer; });
    // Reading the member "effects" under the path "Sword" gives "Sword.effects"; the guard above
    // takes the member off again.
    valuePath = outer.empty() ? member.name : outer + "." + member.name;
    member.Write(record, [&](void* value) { Read(node, *member.type, value); });
}

void ContentReader::ReadOwned(const ContentNode& node, const ValueType& type, void* value) {
    // Null empties the pointer, while a bare tag makes an object with its defaults.
    if (node.IsNull() && node.tag.empty()) {
        type.Emplace(value, nullptr);
        return;
    }
    const TypeInfo& declared = type.Class();
    // Without a tag the declared class itself is made, so it must be one that can be. For a tagged
    // node ConcreteType makes the same check.
    if (node.tag.empty() && (declared.isAbstract || !declared.create)) {
        node.Fail(fmt::format("expected a tag, such as !Name, naming a kind of {}", declared.name));
    }
    const TypeInfo& made = node.tag.empty() ? declared : ConcreteType(node, node.tag, declared);
    // The object is in place before its fields are read, so an error in one field still leaves an
    // object with the others.
    ReadRecord(node, type.Emplace(value, &made));
}

void ContentReader::ReadColour(const ContentNode& node, Colour& colour) {
    static constexpr std::string_view expected =
        "a colour: \"#RRGGBB\", \"#RRGGBBAA\", [r, g, b, a] or a name from the palette, with an optional \"/alpha\"";
    switch (node.kind) {
        case ContentNode::Kind::Null: return;
        case ContentNode::Kind::Map: ReadFields(node, Instance::Of(colour)); return;
        case ContentNode::Kind::List: {
            const auto parts = Numbers(node, 3, 4, expected);
            // Three numbers give an opaque colour, with an alpha of 1.
            colour = {parts[0], parts[1], parts[2], parts.size() == 4 ? parts[3] : 1.f};
            return;
        }
        case ContentNode::Kind::Scalar: break;
    }
    std::string_view text = node.text;
    std::optional<float> alpha;
    // The last slash parts the alpha from the colour: "#FF0000/0.5" leaves "#FF0000" to be parsed
    // and 0.5 as alpha.
    if (const std::size_t slash = text.rfind('/'); slash != std::string_view::npos) {
        ContentNode part = node.Blank(ContentNode::Kind::Scalar);
        part.text = std::string(Trim(text.substr(slash + 1)));
        alpha = part.AsFloat();
        text = Trim(text.substr(0, slash));
    }
    std::optional<Colour> parsed;
    if (text.starts_with('#')) {
        parsed = Colour::Parse(text);
    } else {
        // The palette is fetched when a colour is first given by name, and then kept for later
        // ones.
        if (!palette) palette = resources.Document("palette");
        const ContentNode* entry = nullptr;
        for (std::size_t index = 0; palette && !entry && index < palette->items.size(); ++index) {
            if (EqualsIgnoreCase(palette->items[index].key, text)) entry = &palette->items[index];
        }
        if (!entry) node.Fail(fmt::format("there is no colour '{}' in the palette; expected {}", text, expected));
        // The entry goes straight to Colour::Parse, so the palette is not searched a second time
        // for what it says.
        if (entry->IsScalar()) parsed = Colour::Parse(entry->text);
        if (!parsed) entry->Expected("a colour such as \"#RRGGBB\"");
    }
    if (!parsed) node.Expected(expected);
    colour = alpha ? parsed->WithAlpha(*alpha) : *parsed;
}

void ContentReader::ReadCurve(const ContentNode& node, Curve& curve) {
    static constexpr std::string_view expected =
        "a curve: [[time, value], ...], keys of [time, value, inSlope, outSlope], linear or ease";
    if (node.IsNull()) return;
    if (node.IsMap()) {
        ReadFields(node, Instance::Of(curve));
        return;
    }
    if (node.IsScalar()) {
        if (EqualsIgnoreCase(node.text, "linear")) {
            curve = Curve::Linear(0, 0, 1, 1);
        } else if (EqualsIgnoreCase(node.text, "ease")) {
            curve = Curve::EaseInOut(0, 0, 1, 1);
        } else {
            curve = Curve();
            // A plain number becomes a single key at time 0 with flat slopes.
            curve.keys.push_back({0, node.AsFloat(), 0, 0});
        }
        return;
    }
    // Keys are gathered in a separate curve, so an error in one of them leaves the target as it
    // was.
    Curve read;
    std::vector<bool> straight;
    for (const ContentNode& item : node.AsList()) {
        const auto parts = Numbers(item, 2, 4, expected);
        // Numbers lets two to four values through, but three would give one slope without the
        // other.
        if (parts.size() == 3) item.Expected(expected);
        if (!read.keys.empty() && parts[0] < read.keys.back().time)
            item.Fail("expected the keys in rising order of time");
        read.keys.push_back({parts[0], parts[1], parts.size() == 4 ? parts[2] : 0, parts.size() == 4 ? parts[3] : 0});
        straight.push_back(parts.size() == 2);
    }
    // Keys given without slopes are joined by straight lines to their neighbours.
    Curve lines = read;
    // The straight slopes are worked out on a copy that holds all the keys, so neighbours with
    // slopes of their own count too. In [[0, 0], [1, 2], [2, 2, 0, 0]] the first two keys are then
    // taken from the copy and the third keeps its zeros.
    lines.MakeLinear();
    for (std::size_t index = 0; index < read.keys.size(); ++index) {
        if (straight[index]) read.keys[index] = lines.keys[index];
    }
    curve = std::move(read);
}

void ContentReader::ReadReference(const ContentNode& node, const ValueType& type, void* value) {
    const TypeInfo& declared = type.Class();
    // Decides where a name is looked for: among rows and asset files when true, otherwise in the
    // scene and then among templates.
    const bool asset = type.kind == ValueType::Kind::Shared || declared.IsA(TypeOf<DataAsset>());
    if (node.IsNull() && node.tag.empty()) {
        type.SetTarget(value, nullptr);
        return;
    }
    if (!node.IsScalar() || !node.tag.empty()) {
        if (!asset) node.Expected(fmt::format("the name of an object with a {}", declared.name));
        // This pointer ends with the block. The asset lives on because ReadInlineAsset has handed
        // it to the owner or to the resources.
        const std::shared_ptr<DataAsset> made = ReadInlineAsset(node, declared);
        type.SetTarget(value, made.get());
        return;
    }
    const std::string& name = node.text;
    if (asset) {
        Object* found = ResolveAsset(node, declared);
        // ResolveAsset throws when it finds nothing, so `found` is set here and a refusal means an
        // asset of the wrong kind.
        if (!type.SetTarget(value, found)) {
            node.Fail(fmt::format("expected a {}, found the {} '{}'", declared.name, found->GetType().name, name));
        }
        // A reference does not own, so what it names must outlive `UnloadUnused`, unless it lies in the same file.
        const bool sameFile =
            owner && (found == owner || std::any_of(owner->Rows().begin(), owner->Rows().end(),
                                                    [&](const auto& row) { return row.get() == found; }));
        if (type.kind == ValueType::Kind::Reference && !sameFile) resources.Pin(static_cast<DataAsset&>(*found));
        return;
    }
    if (ResolveInScene(node, name, type, value)) return;
    // Only the part before ':' names a file, but Load gets the whole name. The check keeps Load
    // from being asked for names that have no file.
    if (resources.FindFile(name.substr(0, name.find(':')), ".yaml")) {
        if (Object* found = resources.Load(name, declared); found && type.SetTarget(value, found)) return;
    }
    node.Fail(
        fmt::format("there is no object '{}' with a {} near here, nor a template of that name", name, declared.name));
}

Object* ContentReader::ResolveAsset(const ContentNode& node, const TypeInfo& type) {
    const std::string& name = node.text;
    // A name with '#' skips the rows and goes to the resources at once.
    if (name.find('#') == std::string::npos) {
        if (owner) {
            // Rows of the same include come first: in the scope "loot." the name "axe" is tried as
            // "loot.axe" and then as "axe". Next come the used assets, in the order they were
            // added.
            if (DataAsset* row = owner->FindRow(rowScope + name)) return row;
            if (DataAsset* row = owner->FindRow(name)) return row;
        }
        for (const auto& asset : used) {
            if (DataAsset* row = asset->FindRow(name)) return row;
        }
    }
    if (Object* found = resources.Load(name, type)) return found;
    // Tried again as any asset, so that the caller can say what kind it found instead of claiming
    // that there is none.
    if (Object* other = resources.Load(name, TypeOf<DataAsset>())) return other;
    node.Fail(fmt::format("there is no {} or row named '{}'", type.name, name));
}

std::shared_ptr<DataAsset> ContentReader::ReadInlineAsset(const ContentNode& node, const TypeInfo& declared) {
    // DataAsset itself says nothing about the kind that is meant, so a field declared with it
    // needs a tag as well.
    if (node.tag.empty() && (declared.isAbstract || !declared.create || &declared == &TypeOf<DataAsset>())) {
        node.Fail(fmt::format("expected a tag, such as !Name, naming the kind of {} written here", declared.name));
    }
    const TypeInfo& type = node.tag.empty() ? declared : ConcreteType(node, node.tag, declared);
    std::shared_ptr<DataAsset> asset = AssetLifecycle::Create(type);
    // For the first item of "effects" in the row "Sword" the name is "Sword.effects.0".
    asset->SetName(valuePath);
    if (owner) {
        owner->AddRow(asset);
    } else {
        resources.Keep(asset);
    }
    // Noted before its fields are read, so Ready reaches it even if reading throws, and an outer
    // asset stands before those nested in it.
    created.push_back(asset);
    ReadRecord(node, Instance::Of(*asset));
    return asset;
}

bool ContentReader::ResolveInScene(const ContentNode& node, const std::string& path, const ValueType& type,
                                   void* value) const {
    // False means that nothing fitting was found here and the caller may look elsewhere; an
    // unknown class after ':' throws instead.
    if (!scopeObject && !scopeRoots) return false;
    std::string_view objectPath = path;
    const TypeInfo* component = nullptr;
    if (const std::size_t colon = path.rfind(':'); colon != std::string::npos) {
        objectPath = std::string_view(path).substr(0, colon);
        // Any class will do, an interface or an abstract base among them.
        component = FindType(std::string_view(path).substr(colon + 1));
        if (!component) node.Fail(fmt::format("there is no class '{}'", path.substr(colon + 1)));
    }
    const std::vector<std::string> parts = Split(objectPath, '/');
    // A path that starts with a dot is walked step by step and not searched for: "../Lamp" is a
    // direct child of the parent of the scope object. Going above the root gives false.
    if (parts[0] == "." || parts[0] == "..") {
        SceneObject* step = scopeObject;
        for (const std::string& part : parts) {
            if (!step) return false;
            if (part == ".") continue;
            if (part == "..") {
                step = step->Parent();
                continue;
            }
            SceneObject* child = nullptr;
            for (SceneObject* candidate : step->Children()) {
                // The first child of that name is kept.
                if (candidate->Name() == part) child = child ? child : candidate;
            }
            step = child;
        }
        return step && SetObjectOrComponent(*step, component, type, value);
    }
    // Climbs from the scope object and searches all that lies below each ancestor, so the closest
    // match in the hierarchy wins over those further off.
    for (SceneObject* anchor = scopeObject; anchor; anchor = anchor->Parent()) {
        // The first object found at the path decides: if it has nothing that fits the field, the
        // search does not go on to another of the same name.
        if (SceneObject* found = FindBelow(*anchor, parts)) return SetObjectOrComponent(*found, component, type, value);
    }
    for (std::size_t index = 0; scopeRoots && index < scopeRoots->size(); ++index) {
        if (SceneObject* found = FindBelow(*(*scopeRoots)[index], parts)) {
            return SetObjectOrComponent(*found, component, type, value);
        }
    }
    return false;
}

void ContentReader::Use(const ContentNode& names) {
    for (const ContentNode& item : ListItems(names)) {
        Attempt(item, [&] {
            auto* asset = dynamic_cast<DataAsset*>(resources.Load(item.AsText(), TypeOf<DataAsset>()));
            if (!asset) item.Fail(fmt::format("there is no asset '{}' to use", item.text));
            // An asset named twice, here or by an included file, is held once. ReadAsset does not
            // empty `used`, so it lasts as long as the reader or until other code clears it.
            if (std::none_of(used.begin(), used.end(), [&](const auto& known) { return known.get() == asset; })) {
                used.push_back(Share(*asset));
            }
        });
    }
}

void ContentReader::SetScope(SceneObject* object, std::vector<SceneObject*>* sceneRoots) {
    // Both pointers are kept and not owned, so they must stay valid while names are resolved. Two
    // nulls turn the search in the scene off.
    scopeObject = object;
    scopeRoots = sceneRoots;
}

ContentNode ContentReader::ExpandAsset(const ContentNode& document) {
    ContentNode full = document;
    if (const ContentNode* params = document.Find("params")) {
        // Nobody passes values in here, so the file's own defaults apply. This comes before the
        // template is read, so `template` and `with` may use the parameters too.
        ContentParams::Declare(params, nullptr).Substitute(full);
        full.Remove("params");
    }
    const ContentNode* placed = full.Find("template");
    if (!placed) return full;
    ContentNode base;
    Attempt(*placed, [&] {
        const std::string& name = placed->AsText();
        const ContentNode* file = resources.Document(name);
        if (!file) placed->Fail(fmt::format("there is no asset file '{}' to start from", name));
        Enter(*placed, *file, "starts from");
        // Set up after Enter has succeeded, since a failed Enter has pushed nothing and the pop
        // would take another file's entry.
        const ScopeExit done([&] { expanding.pop_back(); });
        base = *file;
        ContentParams::Declare(file->Find("params"), full.Find("with")).Substitute(base);
        base.Remove("params");
        // The template may itself start from another. Its `params` are already gone, so they are
        // not applied a second time.
        base = ExpandAsset(base);
    });
    // Removed only now, because `placed` points into `full`.
    full.Remove("template");
    full.Remove("with");
    // When the template could not be read, the file's own fields are still used.
    if (!base.IsMap()) return full;
    // The file's own tag, if any, names the class; its fields lie over those of the one it starts from.
    const std::string tag = full.tag.empty() ? base.tag : full.tag;
    // A differing tag would make MergeContent replace the whole base, so the tag is taken off for
    // the merge and set on the result.
    full.tag.clear();
    MergeContent(base, full);
    base.tag = tag;
    base.key.clear();
    return base;
}

void ContentReader::Enter(const ContentNode& at, const ContentNode& document, std::string_view verb) {
    const std::string from = at.file ? *at.file : std::string();
    const std::string to = document.file ? *document.file : std::string();
    // `from` is not in the list yet, hence the separate test for a file that names itself. With a
    // to b to c to a, the list holds a and b when c asks for a, and the message shows a -> b -> c
    // -> a.
    if (to == from || std::find(expanding.begin(), expanding.end(), to) != expanding.end()) {
        std::vector<std::string> chain = expanding;
        chain.insert(chain.end(), {from, to});
        at.Fail(fmt::format("{} {} itself, in the end ({})", from, verb, Join(chain, " -> ")));
    }
    // Each successful call must be matched by one pop_back, or the file would count as open for
    // good.
    expanding.push_back(from);
}

void ContentReader::ReadAsset(const ContentNode& document, DataAsset& asset) {
    // Must be set before anything is declared or resolved, as DeclareRow, ResolveAsset and
    // ReadInlineAsset work on it.
    owner = &asset;
    typePrefixes = asset.RowTypePrefixes();
    if (!document.IsMap() && !document.IsNull()) {
        Attempt(document, [&] { document.Expected("the fields of an asset"); });
    }
    if (const ContentNode* uses = document.Find("uses")) Use(*uses);
    std::vector<PendingRow> pending;
    if (const ContentNode* rows = document.Find("rows")) {
        Attempt(*rows, [&] { DeclareRows(*rows, "", pending, 0); });
    }
    if (document.IsMap()) {
        ContentNode fields = document;
        // These keys steer the reading and are not members, so ReadFields would report them as
        // unknown.
        for (const char* structural : {"uses", "rows", "params", "template", "with"}) fields.Remove(structural);
        valuePath.clear();
        Attempt(fields, [&] { ReadRecord(fields, Instance::Of(asset)); });
    }
    // The second pass: all rows exist by now, so they may refer to each other in either direction.
    // Scope and path are set anew for each row.
    for (const PendingRow& row : pending) {
        rowScope = row.scope;
        valuePath = row.row->Name();
        Attempt(row.node, [&] { ReadRecord(row.node, Instance::Of(*row.row)); });
    }
    rowScope.clear();
    valuePath.clear();
    // Runs while `owner` is still set, because Ready restores and enables it along with the rows.
    Ready(document);
    owner = nullptr;
}

void ContentReader::Finish() {
    // An empty node, needed only to give Attempt a place to report.
    ContentNode nowhere;
    Ready(nowhere);
}

void ContentReader::Ready(const ContentNode& at) {
    // The list is emptied before the callbacks run, so nothing is readied twice and an asset added
    // meanwhile waits for the next call.
    const auto made = std::exchange(created, {});
    for (const auto& asset : made) Attempt(at, [&] { asset->OnAfterRestoring(); });
    if (owner) Attempt(at, [&] { owner->OnAfterRestoring(); });
    // Enabling waits until everything has been restored, so an asset that is being enabled finds
    // the others past that step. In both passes the owner comes last.
    for (const auto& asset : made) Attempt(at, [&] { AssetLifecycle::Enable(*asset); });
    if (owner) Attempt(at, [&] { AssetLifecycle::Enable(*owner); });
}

void ContentReader::DeclareRows(const ContentNode& rows, const std::string& scope, std::vector<PendingRow>& pending,
                                int depth) {
    // The document's own rows have depth 0 and each include adds one, so eight nested includes
    // pass and a ninth fails.
    if (depth > 8) rows.Fail("expected included files that end somewhere; these include one another");
    if (!rows.IsMap() && !rows.IsNull()) rows.Expected("a map of rows by key");
    for (const ContentNode& item : rows.items) {
        Attempt(item, [&] {
            // The tags "sheet" and "include" are taken here and never reach the lookup of classes.
            if (item.tag == "sheet") return DeclareSheet(item, scope + item.key, scope, pending);
            if (item.tag == "include") return DeclareInclude(item, scope + item.key, pending, depth);
            DeclareRow(item, scope + item.key, scope, pending);
        });
    }
}

// The node is taken by value because it is read only in the second pass, when the included copy or
// table line it came from is gone.
void ContentReader::DeclareRow(ContentNode node, const std::string& name, const std::string& scope,
                               std::vector<PendingRow>& pending) {
    if (node.tag.empty())
        node.Fail(fmt::format("expected a tag, such as !Name, naming the class of the row '{}'", name));
    const TypeInfo& type = ConcreteType(node, node.tag, owner->RowType());
    // The first row of a name stays, and a later one is reported and dropped.
    if (owner->FindRow(name)) node.Fail(fmt::format("there is already a row named '{}'", name));
    std::shared_ptr<DataAsset> row = AssetLifecycle::Create(type);
    row->SetName(name);
    owner->AddRow(row);
    created.push_back(row);
    pending.push_back({std::move(row), std::move(node), scope});
}

void ContentReader::DeclareSheet(const ContentNode& node, const std::string& name, const std::string& scope,
                                 std::vector<PendingRow>& pending) {
    const ContentNode& file = node.At("file");
    const ContentNode& typeName = node.At("type");
    const TypeInfo& type = ConcreteType(typeName, typeName.AsText(), owner->RowType());
    const ResourceFile* table = resources.FindFile(file.AsText(), ".csv");
    if (!table) file.Fail(fmt::format("there is no table '{}'", file.text));
    // The name is passed with its extension, by which ListItems knows a table's cell.
    const ContentNode lines = ContentNode::ParseCsv(table->ReadAll(), table->name + table->extension);
    if (lines.items.empty()) lines.Fail("expected a row after the header");
    const ContentNode* key = node.Find("key");
    // The key column stays in the line only if the class has a field of that name; otherwise
    // ReadFields would report it for each line.
    const bool keyIsField = key && type.FindMember(key->AsText());
    for (std::size_t index = 0; index < lines.items.size(); ++index) {
        ContentNode line = lines.items[index];
        // Without a key the rows of the sheet "loot" are "loot.0", "loot.1" and so on; with one, a
        // cell "axe" gives "loot.axe".
        std::string rowName = fmt::format("{}.{}", name, index);
        if (key) {
            const ContentNode* cell = line.Find(key->text);
            if (!cell || !cell->IsScalar()) line.Fail(fmt::format("expected a value in the column '{}'", key->text));
            rowName = name + "." + cell->text;
            if (!keyIsField) line.Remove(key->text);
        }
        // DeclareRow finds the class by tag, and the full name leads it to the type already
        // resolved above.
        line.tag = type.fullName;
        Attempt(line, [&] { DeclareRow(std::move(line), rowName, scope, pending); });
    }
}

void ContentReader::DeclareInclude(const ContentNode& node, const std::string& name, std::vector<PendingRow>& pending,
                                   int depth) {
    const ContentNode& file = node.At("file");
    const ContentNode* document = resources.Document(file.AsText());
    if (!document) file.Fail(fmt::format("there is no file '{}' to include", file.text));
    Enter(file, *document, "includes");
    const ScopeExit done([&] { expanding.pop_back(); });
    // Parameters are replaced in a copy, so the same file can be included again under another key
    // with other values.
    ContentNode included = *document;
    ContentParams::Declare(document->Find("params"), node.Find("with")).Substitute(included);
    if (const ContentNode* uses = included.Find("uses")) Use(*uses);
    const ContentNode* rows = included.Find("rows");
    if (!rows) included.Fail(fmt::format("expected rows in '{}', which is included", file.text));
    // The key becomes the scope: "axe" in a file included as "loot" is declared as "loot.axe", and
    // names inside that file are tried with "loot." first.
    DeclareRows(*rows, name + ".", pending, depth + 1);
}

}  // namespace Engine
