// A script carried in a link: "#watch=" and then the base64url form (no padding) of the raw DEFLATE stream of
// the script's UTF-8 text. The page makes and opens such links; --script and --watch take them too.
#pragma once

#include <string>
#include <string_view>

#include "hosts/script/Script.h"

namespace vk {

// Anything holding "#watch=" is a link rather than a file's name.
bool IsScriptLink(std::string_view text);

// The script the link carries, inflated under the script limits (the inflating stops at the size limit) and
// parsed; a script from a link is named "link" in messages. Throws ScriptError (status 2) for a link that is
// not base64url, not DEFLATE, or too large.
Script ReadScriptLink(std::string_view link);

// The script's text in the link, unparsed (for tests and for the fuzzer).
std::string InflateScriptLink(std::string_view link);

}  // namespace vk
