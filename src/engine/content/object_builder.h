#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/content_params.h"
#include "engine/content/content_reader.h"

namespace Engine {

class Component;
class Resources;
class SceneObject;

/// Builds scene objects from content files into the templates scene, where nothing wakes: first every object and
/// component of a file, with placed templates expanded in place, and only then their fields, so that a reference can
/// name any object of the file. Mistakes are logged as `file:line:` and the rest is built.
class ObjectBuilder {
public:
    explicit ObjectBuilder(Resources& resources);
    ~ObjectBuilder();

    /// The one object of a template's document, or null when it has none. `built` hears of the root before any field is
    /// read, so that the template can refer to itself.
    SceneObject* BuildTemplate(std::string_view name, const ContentNode& document,
                               FunctionRef<void(SceneObject&)> built);
    /// The roots of a scene's document, in order: those under `objects`, or the document itself as one object.
    std::vector<SceneObject*> BuildScene(const ContentNode& document);

private:
    struct PendingComponent {
        Component* component;
        ContentNode node;
    };

    /// Adds the entries that one written entry stands for (several with `each`) to `out`, templates placed.
    void Expand(const ContentNode& entry, const ContentParams& params, std::vector<ContentNode>& out);
    /// One entry, without `each`.
    ContentNode ExpandOne(ContentNode entry, const ContentParams& params);
    /// The expanded root of a template placed by `placement`, or null.
    ContentNode PlaceTemplate(const ContentNode& placement);
    /// Lays an object's keys over an expanded one: components merged field by field, children added.
    void Patch(ContentNode& target, const ContentNode& patch, const ContentParams& params);
    ContentNode ExpandChildren(const ContentNode& children, const ContentParams& params);
    void NormaliseComponents(ContentNode& entry) const;
    std::vector<ContentNode> RootEntries(const ContentNode& document, ContentParams& params);

    SceneObject& Create(const ContentNode& entry, SceneObject* parent, std::string_view defaultName);
    void SetKey(SceneObject& object, const ContentNode& item);
    void AddComponents(SceneObject& object, const ContentNode& components);
    void ReadComponents(std::vector<SceneObject*>& roots);

    Resources& resources;
    ContentReader reader;
    std::vector<std::string> placing;  ///< The templates being expanded, outermost first.
    std::vector<PendingComponent> pending;
};

}  // namespace Engine
