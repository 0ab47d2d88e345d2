#include "data/helpers/email_helper.h"

#include "engine/core/text.h"
#include "engine/platform/uri.h"
#include "engine/platform/url_opener.h"
#include "engine/scene/application.h"

namespace Kelvane::Helper {

bool EmailHelper::ValidateAddress(std::string& address) {
    if (address.empty()) return false;
    const auto first = address.find_first_not_of(' ');
    address =
        first == std::string::npos ? std::string() : address.substr(first, address.find_last_not_of(' ') - first + 1);
    return address.find('@') != std::string::npos && !address.starts_with('@') && !address.ends_with('@') &&
           !address.ends_with('.');
}

std::string EmailHelper::EscapeText(std::string_view text) {
    return Engine::ReplaceAll(Engine::EscapeUrl(text, true), "+", "%20");
}

bool EmailHelper::SendEmail(std::string address, std::string_view subject, std::string_view body) {
    if (!ValidateAddress(address)) return false;
    const std::string to = Engine::ReplaceAll(EscapeText(address), "%40", "@");
    Engine::App().Service<Engine::UrlOpener>().Open("mailto:" + to + "?subject=" + EscapeText(subject) +
                                                    "&body=" + EscapeText(body));
    return true;
}

std::string FilenameHelper::GetFileUrl(const Io::Path::SystemPath& path) {
    std::string url = "file://";
    for (const std::filesystem::path& part : path.ToFilesystemPath()) {
        const std::string text = part.string();
        if (text.empty() || text == "/") continue;
        url += "/" + EmailHelper::EscapeText(text);
    }
    return url;
}

}  // namespace Kelvane::Helper
