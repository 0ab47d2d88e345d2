#pragma once

#include <string>
#include <string_view>

#include "foundation/io/paths.h"

namespace Kelvane::Helper {

/// Mail addresses, and a mail to write in the mail program.
struct EmailHelper {
    /// Trims spaces (only spaces) from both ends, into the caller's variable, then checks that there is an "@" that
    /// neither starts nor ends it, and that it does not end in ".".
    static bool ValidateAddress(std::string& address);
    /// URL escaping with a space as "%20".
    static std::string EscapeText(std::string_view text);
    /// Opens a new mail in the mail program; false, opening nothing, for an address that is not valid. The address is
    /// escaped too, "@" aside, so that it cannot add fields of its own.
    static bool SendEmail(std::string address, std::string_view subject, std::string_view body);
};

/// Addresses of files.
struct FilenameHelper {
    /// "file://", then "/" and each part of the path, escaped as `EmailHelper::EscapeText` does.
    static std::string GetFileUrl(const Io::Path::SystemPath& path);
};

}  // namespace Kelvane::Helper
