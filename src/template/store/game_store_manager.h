#pragma once

#include "template/store/template_store_manager.h"

namespace Game {

using namespace Kelvane;

/// The game's store: it sells nothing. Its catalogue is none, so the store is never `Available`; every other hook
/// throws `NotImplementedError`, which is why nothing may read the balance at start-up.
class GameStoreManager final : public Template::TemplateStoreManager {
public:
    static void Describe(TypeBuilder<GameStoreManager>& type) { type.Base<Template::TemplateStoreManager>(); }

    std::int32_t GetProductClassCost(ProductClass) override { NotImplemented(); }
    Localisation::LocalisationString GetProductClassTitle(ProductClass) override { NotImplemented(); }
    Localisation::LocalisationString GetProductClassSubtitle(ProductClass) override { NotImplemented(); }
    Localisation::LocalisationString CombinedMenuSubtitle() override { NotImplemented(); }
    Localisation::LocalisationString GetProductClassMenuSubtitle(ProductClass) override { NotImplemented(); }
    bool IsProductClassAvailable(ProductClass) override { NotImplemented(); }
    bool UseCombinedButtonForProductClass(ProductClass) override { NotImplemented(); }
    SelectMode GetProductClassSelectMode(ProductClass) override { NotImplemented(); }
    PageMode GetProductClassPageMode(ProductClass) override { NotImplemented(); }
    SceneObject* GetPurchaseEffectObject(ProductClass) override { NotImplemented(); }
    bool ShowPurchaseEffect(ProductClass) override { NotImplemented(); }
    std::int32_t DefaultCurrency() override { NotImplemented(); }
    std::int32_t RewardCurrency() override { NotImplemented(); }
    std::optional<ProductList> Activate() override { return std::nullopt; }

private:
    [[noreturn]] static void NotImplemented() { throw NotImplementedError(""); }
};

}  // namespace Game
