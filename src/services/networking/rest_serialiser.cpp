/*
 * Converts between JSON text and `nlohmann::json` objects carried in `std::any`. Both directions
 * check the type first, and reading separates malformed text, which throws, from text with no
 * document in it, which gives an empty `std::any`.
 */
#include "services/networking/rest_serialiser.h"

#include <nlohmann/json.hpp>

#include "engine/core/errors.h"
#include "engine/core/text.h"

namespace Kelvane::Networking {

std::string JsonDocumentSerialiser::Serialise(const std::any& object) {
    const auto* document = std::any_cast<nlohmann::json>(&object);
    if (!document) throw InvalidCastError("A JSON document serialiser writes only JSON documents.");
    return document->dump();
}

std::any JsonDocumentSerialiser::Deserialise(std::string_view text, const std::type_info& type) {
    if (type != typeid(nlohmann::json)) throw InvalidCastError("A JSON document serialiser reads only JSON documents.");
    const std::string_view trimmed = Trim(text);
    if (trimmed.empty()) return {};
    // With exceptions turned off, malformed text such as `{"a":` gives a discarded value, which is
    // then reported as this code's own error type.
    nlohmann::json parsed = nlohmann::json::parse(trimmed, nullptr, false);
    if (parsed.is_discarded()) throw FormatError("The reply is not JSON.");
    if (parsed.is_null()) return {};
    return std::make_any<nlohmann::json>(std::move(parsed));
}

}  // namespace Kelvane::Networking
