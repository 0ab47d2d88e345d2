#pragma once

#include <any>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "foundation/engine_names.h"

namespace Kelvane::Networking {

/// Turns a request's body object into text, and a reply's body into an object of the type a typed send asks for. A
/// client chooses one by the reply's content type, a request by its format. Objects travel as `std::any`: one of a
/// type the serialiser does not handle throws `InvalidCastError`, text that does not fit throws `FormatError`, and an
/// empty result is a reply with no object in it. Replies are read on the main thread.
class ISerialiser {
public:
    virtual ~ISerialiser() = default;

    virtual std::string Serialise(const std::any& object) = 0;
    virtual std::any Deserialise(std::string_view text, const std::type_info& type) = 0;
    template <class TObject>
    TObject Deserialise(std::string_view text) {
        return std::any_cast<TObject>(Deserialise(text, typeid(TObject)));
    }

    /// Kept for the serialiser's own use; the client reads none of them.
    virtual const std::string& RootElement() const = 0;
    virtual void SetRootElement(std::string value) = 0;
    virtual const std::string& Namespace() const = 0;
    virtual void SetNamespace(std::string value) = 0;
    virtual const std::string& DateFormat() const = 0;
    virtual void SetDateFormat(std::string value) = 0;

    /// The content type of the bodies it writes.
    virtual std::string RequestContentType() const = 0;
    /// The content types of the replies it reads, in the order a client registers them. "*+json" stands for every
    /// type with that suffix.
    virtual std::vector<std::string> ReponseContentTypeList() const = 0;
};

/// The kinds of serialiser a request keeps, one for each of its formats.
class IJsonSerialiser : public ISerialiser {};
class IXmlSerialiser : public ISerialiser {};

/// The base of JSON serialisers: it keeps the three texts and names the JSON content types.
class JsonSerialiserCommon : public IJsonSerialiser {
public:
    const std::string& RootElement() const override { return rootElement; }
    void SetRootElement(std::string value) override { rootElement = std::move(value); }
    const std::string& Namespace() const override { return nameSpace; }
    void SetNamespace(std::string value) override { nameSpace = std::move(value); }
    const std::string& DateFormat() const override { return dateFormat; }
    void SetDateFormat(std::string value) override { dateFormat = std::move(value); }

    std::string RequestContentType() const override { return "application/json"; }
    std::vector<std::string> ReponseContentTypeList() const override {
        return {"application/json", "text/json", "text/x-json", "text/javascript", "*+json"};
    }

private:
    std::string rootElement, nameSpace, dateFormat;
};

/// JSON documents as they stand, `nlohmann::json` objects: what every client reads its JSON replies with, and every
/// request writes its JSON bodies with, until given another. An empty body and "null" are no document.
class JsonDocumentSerialiser final : public JsonSerialiserCommon {
public:
    std::string Serialise(const std::any& object) override;
    std::any Deserialise(std::string_view text, const std::type_info& type) override;
    using ISerialiser::Deserialise;
};

}  // namespace Kelvane::Networking
