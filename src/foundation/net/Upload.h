#pragma once

#include <string>
#include <string_view>

namespace Brell::Helper {

// Posts a file as the form field "file" to an http or https address and returns the body of the answer. It blocks, for
// 100 seconds at most, and throws when the file cannot be read, the exchange fails or the server answers with an error.
// An empty `fileName` stands for what follows the last backslash of `path`.
std::string HttpUploadFile(const std::string& url, const std::string& path, std::string_view fileName = {});

// False only on a carrier's data network, so also true without any connection.
bool IsInWifi();

} // namespace Brell::Helper
