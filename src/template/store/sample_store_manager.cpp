/*
 * Turns an authored catalogue into the products of a store. The catalogue answers questions about
 * a class by searching its entries in order, and the manager's `Activate` makes one product object
 * from each product record. The manager needs its catalogue set first, since its reads pass
 * through `Catalogue`, which throws when there is none.
 */
#include "template/store/sample_store_manager.h"

#include <algorithm>

#include "engine/canvas/sprite.h"

namespace Game {

void SampleStoreCatalogue::Class::Describe(TypeBuilder<Class>& type) {
    type.Field("class", &Class::productClass)
        .Field("cost", &Class::cost)
        .Field("title", &Class::title)
        .Field("subtitle", &Class::subtitle)
        .Field("menuSubtitle", &Class::menuSubtitle)
        .Field("pageMode", &Class::pageMode)
        .Field("selectMode", &Class::selectMode)
        .Field("combined", &Class::combined)
        .Field("purchaseEffect", &Class::purchaseEffect);
}

void SampleStoreCatalogue::Product::Describe(TypeBuilder<Product>& type) {
    type.Field("id", &Product::id)
        .Field("name", &Product::name)
        .Field("icon", &Product::icon)
        .Field("previewIcon", &Product::previewIcon)
        .Field("class", &Product::productClass)
        .Field("cost", &Product::cost)
        .Field("prePurchased", &Product::prePurchased);
}

void SampleStoreCatalogue::Describe(TypeBuilder<SampleStoreCatalogue>& type) {
    type.Base<DataAsset>()
        .Field("defaultCurrency", &SampleStoreCatalogue::defaultCurrency)
        .Field("rewardCurrency", &SampleStoreCatalogue::rewardCurrency)
        .Field("combinedMenuSubtitle", &SampleStoreCatalogue::combinedMenuSubtitle)
        .Field("classes", &SampleStoreCatalogue::classes)
        .Field("products", &SampleStoreCatalogue::products);
}

// Lets a caller ask about a class without an entry and get false, where `GetClass` would throw.
bool SampleStoreCatalogue::Sells(ProductClass productClass) const {
    return std::any_of(classes.begin(), classes.end(),
                       [productClass](const Class& entry) { return entry.productClass == productClass; });
}

const SampleStoreCatalogue::Class& SampleStoreCatalogue::GetClass(ProductClass productClass) const {
    for (const Class& entry : classes) {
        // With two entries for one class the first is used, and a later duplicate is never
        // reached.
        if (entry.productClass == productClass) return entry;
    }
    throw KeyNotFoundError("The store sells no class " + std::string(EnumName(productClass)));
}

const SampleStoreCatalogue& SampleStoreManager::Catalogue() const {
    if (!catalogue) throw NullReferenceError("The store has no catalogue");
    return *catalogue;
}

// The optional always holds a list, even an empty one when the catalogue has no products; a null
// catalogue throws instead.
std::optional<TemplateStoreManager::ProductList> SampleStoreManager::Activate() {
    ProductList list;
    for (const SampleStoreCatalogue::Product& product : Catalogue().products) {
        // Store order is catalogue order. Each product is tied to this manager through `*this`,
        // and gets its own cost whether or not its class uses individual prices.
        list.push_back(std::make_unique<Product>(*this, product.id, product.name, product.icon, product.previewIcon,
                                                 product.productClass, product.prePurchased, product.cost));
    }
    return list;
}

}  // namespace Game
