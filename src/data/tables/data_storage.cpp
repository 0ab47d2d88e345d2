/*
 * Compares a storage's asset with another and words the error for a wrong row count.
 */
#include "data/tables/data_storage.h"

namespace Kelvane::DataManagement {

bool DataStorage::IsOwner(const DataStorageAsset* checkAsset) const {
    // A released asset counts as none.
    const DataStorageAsset* own = asset && !asset->IsDestroyed() ? asset.get() : nullptr;
    const DataStorageAsset* other = checkAsset && !checkAsset->IsDestroyed() ? checkAsset : nullptr;
    // Two absences match: a storage without a usable asset answers true for null or a released
    // one.
    return own == other;
}

void DataStorage::ThrowNotOne(std::string_view className, std::size_t count) {
    throw InvalidOperationError(fmt::format("There must be exactly 1: {} data entry (currently {})", className, count));
}

}  // namespace Kelvane::DataManagement
