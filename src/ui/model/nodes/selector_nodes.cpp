/*
 * Holds the selector code that needs no template: the shared throw, the index names and the type
 * registration.
 */
#include "ui/model/nodes/selector_nodes.h"

namespace Kelvane::Ui {

void Detail::ThrowSetState(const char* message) {
    throw InvalidOperationError(message);
}

std::vector<std::string> UiDataStorageNodeSelectorIndex::StateStringList() const {
    std::vector<std::string> names;
    // Gives "0" to "31"; an index of 40 still reads as "40" but is not listed.
    for (int index = 0; index < 32; ++index) names.push_back(std::to_string(index));
    return names;
}

void RegisterSelectorNodes() {
    Register<UiDataStorageNodeSelector, UiDataStorageNodeSelectorGeneric, UiDataStorageNodeSelectorIndex,
             UiDataStorageNodeSelectorDevice, UiDataStorageNodeSelectorToggle, UiDataStorageNodeSelectorNotch,
             UiDataStorageNodeSelectorQuadrant>();
}

}  // namespace Kelvane::Ui
