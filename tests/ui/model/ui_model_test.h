#pragma once

#include <string>
#include <vector>

#include "support/engine_test.h"
#include "ui/model/nodes/animate_node.h"
#include "ui/model/nodes/container_nodes.h"
#include "ui/model/register_types.h"
#include "ui/model/storage/ui_data_storage_asset.h"
#include "ui/model/values/value_types.h"

namespace Kelvane::Ui::Testing {

/// What the test nodes did, in order. It outlives the application, so that a test can read what its end did.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

/// A plain node with a holder of each kind that matters, and one reference that clones re-point and one they keep.
class UiDataStorageNodeLabel : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeLabel>& type) {
        type.Base<UiDataStorageNode>()
            .Field("text", &UiDataStorageNodeLabel::text, Remapped())
            .Field("tint", &UiDataStorageNodeLabel::tint)
            .Field("next", &UiDataStorageNodeLabel::next, Remapped())
            .Field("outside", &UiDataStorageNodeLabel::outside);
    }

    void OnInitialise(UiDataStorageNode* source) override {
        UiDataStorageNode::OnInitialise(source);
        Journal().push_back("initialise " + GetDisplayName() + (source ? " from " + source->GetDisplayName() : ""));
    }
    void OnShutdown() override {
        Journal().push_back("shutdown " + GetDisplayName());
        UiDataStorageNode::OnShutdown();
    }

    StringValue text;
    ColourValue tint;
    Ref<UiDataStorageNode> next;
    Ref<UiDataStorageNode> outside;
};

/// A label that counts as a kind of its own, for filing under a base class's name.
class UiDataStorageNodeTitle final : public UiDataStorageNodeLabel {};

class UiModelTest : public ::Testing::EngineTest {
protected:
    UiModelTest() {
        Journal().clear();
        RegisterUiModelTypes();
        Register<UiDataStorageNodeLabel, UiDataStorageNodeTitle>();
    }

    /// Loads a node asset written as its file's text.
    std::shared_ptr<UiDataStorageAsset> LoadNodes(const std::string& name, const std::string& yaml) {
        AddFile(name + ".yaml", yaml);
        return LoadResource<UiDataStorageAsset>(name);
    }

    template <class T>
    T& Node(const UiDataStorageAsset& asset, std::string_view row) {
        return dynamic_cast<T&>(Require(asset.FindRow(row)));
    }
};

}  // namespace Kelvane::Ui::Testing
