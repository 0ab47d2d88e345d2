// Stands in for the content loader until it lands; it goes when resources.cpp arrives.
#include "engine/content/content_node.h"
#include "engine/scene/resources.h"

namespace Engine {

struct Resources::State {};
Resources::Resources(const std::vector<std::filesystem::path>&) : state(std::make_unique<State>()) {}
Resources::~Resources() = default;
const ContentNode* Resources::Document(std::string_view) {
    return nullptr;
}
void Resources::ReleaseAll() {}
void AssetLifecycle::End(DataAsset& asset) {
    asset.MarkDestroyed();
}
void DataAsset::Describe(TypeBuilder<DataAsset>& type) {
    type.Base<Object>();
}

}  // namespace Engine

#include "engine/scene/scenes.h"

namespace Engine {

void Resources::AddFile(std::string_view, std::string) {}
Scene* Scenes::Load(std::string_view) {
    return nullptr;
}
const std::vector<ContentNode>& ContentNode::AsMap() const {
    return items;
}

}  // namespace Engine
