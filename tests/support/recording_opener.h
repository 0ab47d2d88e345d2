#pragma once

#include <string>
#include <vector>

#include "engine/platform/uri.h"
#include "engine/platform/url_opener.h"

namespace Testing {

/// An opener that starts no program: it keeps every address that passed the checks, in order.
class RecordingOpener final : public Engine::UrlOpener {
public:
    using UrlOpener::UrlOpener;
    std::vector<std::string> opened;

protected:
    bool Launch(const Engine::Uri& address) override {
        opened.push_back(address.Text());
        return true;
    }
};

}  // namespace Testing
