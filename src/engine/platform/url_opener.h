#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Uri;

/// Opens addresses in the program that the desktop picks for them: a web page in the browser, a "mailto:" in the mail
/// program. The address goes to that program as one argument, never through a shell. Reach it as
/// `App().Service<UrlOpener>()`; a test provides one that records.
class UrlOpener {
public:
    /// Whether the address was written by the program, or came from outside it (a deep link, a server, a file), in
    /// which case it may only be a web page or the store's page.
    enum class Origin { Program, Outside };

    /// The store's scheme is that of the setting "storePageUrl", when there is one.
    UrlOpener();
    explicit UrlOpener(std::vector<std::string> outsideSchemes);
    virtual ~UrlOpener() = default;

    /// False, with a warning, when the address is not an absolute URI, or came from outside with another scheme than
    /// http, https or the store's; or when no program could be started for it.
    bool Open(std::string_view address, Origin origin = Origin::Program);

protected:
    /// Starts the desktop's opener on an address that has passed the checks.
    virtual bool Launch(const Uri& address);

private:
    std::vector<std::string> outsideSchemes;
};

}  // namespace Engine
