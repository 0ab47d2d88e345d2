#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <vector>

#include "foundation/reflection/type_helper.h"

namespace Kelvane::Reflection {

/// The fields and properties of a class that a query chose, in table order.
class ReflectionTypeResult {
public:
    ReflectionTypeResult(const TypeInfo& objectType, std::vector<const Member*> fields,
                         std::vector<const Member*> properties)
        : objectType(&objectType), fields(std::move(fields)), properties(std::move(properties)) {}

    const TypeInfo& ObjectType() const { return *objectType; }
    const std::vector<const Member*>& Fields() const { return fields; }
    const std::vector<const Member*>& Properties() const { return properties; }
    void ForeachField(const std::function<void(const Member&)>& onField) const;
    void ForeachProperty(const std::function<void(const Member&)>& onProperty) const;

private:
    const TypeInfo* objectType;
    std::vector<const Member*> fields, properties;
};

/// A question about the members of a class. Each reading of `Result` works it out anew; `AttributeHelper` keeps
/// the answers. Two queries are the same only when they are one object.
class BaseReflectionTypeQuery {
public:
    explicit BaseReflectionTypeQuery(const TypeInfo& objectType) : objectType(&objectType) {}
    virtual ~BaseReflectionTypeQuery() = default;

    const TypeInfo& ObjectType() const { return *objectType; }
    virtual std::shared_ptr<ReflectionTypeResult> Result() const = 0;

private:
    const TypeInfo* objectType;
};

/// The members that carry a marker, among those the flags select.
class AttributeBindingTypeQuery final : public BaseReflectionTypeQuery {
public:
    template <class TAttribute>
    static std::shared_ptr<AttributeBindingTypeQuery> Create(const TypeInfo& objectType, Helper::MemberFlags flags) {
        return std::make_shared<AttributeBindingTypeQuery>(
            objectType, typeid(TAttribute), flags, [](const TypeInfo& type, Helper::MemberFlags memberFlags) {
                return ReflectionTypeResult(
                    type, Helper::TypeExtensions::GetFieldsWithAttribute<TAttribute>(type, memberFlags),
                    Helper::TypeExtensions::GetPropertiesWithAttribute<TAttribute>(type, memberFlags));
            });
    }

    using Select = std::function<ReflectionTypeResult(const TypeInfo&, Helper::MemberFlags)>;
    AttributeBindingTypeQuery(const TypeInfo& objectType, std::type_index attributeType, Helper::MemberFlags flags,
                              Select select)
        : BaseReflectionTypeQuery(objectType),
          attributeType(attributeType),
          bindingFlags(flags),
          select(std::move(select)) {}

    std::type_index AttributeType() const { return attributeType; }
    Helper::MemberFlags BindingFlags() const { return bindingFlags; }
    std::shared_ptr<ReflectionTypeResult> Result() const override {
        return std::make_shared<ReflectionTypeResult>(select(ObjectType(), bindingFlags));
    }

private:
    std::type_index attributeType;
    Helper::MemberFlags bindingFlags;
    Select select;
};

/// The members that serialisation writes.
class SerialisableTypeQuery final : public BaseReflectionTypeQuery {
public:
    using BaseReflectionTypeQuery::BaseReflectionTypeQuery;
    std::shared_ptr<ReflectionTypeResult> Result() const override;
};

}  // namespace Kelvane::Reflection

namespace Kelvane::Helper {

/// Keeps the answer of each query, worked out the first time it is asked, for the life of the application. Safe on
/// any thread.
struct AttributeHelper {
    static std::shared_ptr<Reflection::ReflectionTypeResult> GetReflectionTypeResult(
        const std::shared_ptr<Reflection::BaseReflectionTypeQuery>& query);
};

}  // namespace Kelvane::Helper
