// DOS names on a Linux file system.
#pragma once
#include <string>
#include <string_view>

namespace tbx {

// The host path of a DOS-style name: "\" and "/" both separate, a leading drive ("D:") is
// dropped, CP437 becomes UTF-8, and each component that does not exist as spelt is matched
// without regard to case (discs copied to Linux arrive in either case).
std::string ResolveHostPath(std::string_view dosName);

// Whether a file name matches a pattern of "*" and "?", ignoring case.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// Where the file name starts in a DOS name: after its last "\", "/" or drive ":".
size_t FileNamePart(std::string_view name);

// Whether a DOS name uses "/" (a path typed the Linux way).
bool UsesSlash(std::string_view dosName);

}  // namespace tbx
