// CD-ROM drives, found among the file systems the kernel has mounted: a disc is an iso9660
// or udf file system, and its "drive" is the mount point.
#pragma once
#include <string>
#include <string_view>

namespace tbx {

// The mount point of the first mounted disc (no trailing slash, CP437), or "" when none is.
std::string FirstCdRomDrive();
// The same, read from a mount table in the form of /proc/self/mounts.
std::string FirstCdRomDrive(std::string_view mountsText);

// Whether a path (DOS or Linux spelling, CP437; "" is the current directory) lies on a
// mounted disc. The file system holding it is the one of the longest mount point that
// contains it; of two mounts on one point the later hides the earlier.
bool IsCdRomDrive(std::string_view path);
bool IsCdRomDrive(std::string_view path, std::string_view mountsText);

}  // namespace tbx
