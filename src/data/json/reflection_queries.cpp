#include "data/json/reflection_queries.h"

namespace Kelvane::Reflection {

void ReflectionTypeResult::ForeachField(const std::function<void(const Member&)>& onField) const {
    for (const Member* field : fields) onField(*field);
}

void ReflectionTypeResult::ForeachProperty(const std::function<void(const Member&)>& onProperty) const {
    for (const Member* property : properties) onProperty(*property);
}

std::shared_ptr<ReflectionTypeResult> SerialisableTypeQuery::Result() const {
    return std::make_shared<ReflectionTypeResult>(ObjectType(),
                                                  Helper::TypeExtensions::GetSerialisableFields(ObjectType()),
                                                  Helper::TypeExtensions::GetSerialisableProperties(ObjectType()));
}

}  // namespace Kelvane::Reflection

namespace Kelvane::Helper {

namespace {

/// The answers so far, by query; the queries are kept too, so that no other can take one's address.
struct ReflectionResults {
    std::mutex mutex;
    HashMap<const Reflection::BaseReflectionTypeQuery*, std::pair<std::shared_ptr<Reflection::BaseReflectionTypeQuery>,
                                                                  std::shared_ptr<Reflection::ReflectionTypeResult>>>
        byQuery;
};

}  // namespace

std::shared_ptr<Reflection::ReflectionTypeResult> AttributeHelper::GetReflectionTypeResult(
    const std::shared_ptr<Reflection::BaseReflectionTypeQuery>& query) {
    static ReflectionResults results;
    const std::lock_guard lock(results.mutex);
    auto [entry, added] = results.byQuery.try_emplace(query.get());
    if (added) entry->second = {query, query->Result()};
    return entry->second.second;
}

}  // namespace Kelvane::Helper
