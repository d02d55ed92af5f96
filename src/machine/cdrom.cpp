/*
 * Finds mounted discs by reading the kernel's mount table and looking at file system types, so no
 * drive is opened. Both questions have a form that reads the live table and passes it to one
 * taking the table as text, which holds the logic. Paths are made absolute before they are
 * compared with mount points.
 */
#include "machine/cdrom.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "machine/cp437.h"
#include "machine/dos_path.h"

namespace tbx {
namespace {

struct Mount {
  std::string point;  // as the host spells it (UTF-8)
  std::string type;
};

bool IsOctalDigit(char ch) {
  return ch >= '0' && ch <= '7';
}

// The mount table writes blank, tab, newline and backslash in names as "\ooo".
std::string DecodeMountField(std::string_view field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    // The bound keeps all three digits inside the field; a backslash without them is copied as it
    // stands. "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
    if (field[i] == '\\' && i + 3 < field.size() && IsOctalDigit(field[i + 1]) &&
        IsOctalDigit(field[i + 2]) && IsOctalDigit(field[i + 3])) {
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                               (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

std::vector<Mount> ParseMounts(std::string_view text) {
  std::vector<Mount> mounts;
  std::istringstream lines{std::string(text)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string device, point, type;
    // Split first, decode after: an escaped blank must not end the field.
    if (fields >> device >> point >> type)
      mounts.push_back({DecodeMountField(point), DecodeMountField(type)});
  }
  return mounts;
}

bool IsDiscFileSystem(const std::string& type) {
  return type == "iso9660" || type == "udf";
}

// An unreadable table gives empty text, hence no mounts.
std::string ReadMountTable() {
  std::ifstream in("/proc/self/mounts");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Whether hostPath is the mount point or lies below it.
bool IsUnder(std::string_view hostPath, std::string_view point) {
  if (!hostPath.starts_with(point)) return false;
  // "/mnt/cd" must not claim "/mnt/cdrom"; the root already ends in its slash.
  return hostPath.size() == point.size() || point.ends_with('/') || hostPath[point.size()] == '/';
}

// The absolute host path of a DOS or Linux name, symbolic links followed where they exist.
std::string AbsoluteHostPath(std::string_view path) {
  std::error_code error;
  std::string resolved = ResolveHostPath(path);
  std::filesystem::path host = std::filesystem::absolute(resolved.empty() ? "." : resolved, error);
  std::filesystem::path canonical = std::filesystem::weakly_canonical(host, error);
  // When links cannot be resolved, "." and ".." are still folded by spelling alone.
  return (error ? host.lexically_normal() : canonical).string();
}

}  // namespace

std::string FirstCdRomDrive() {
  return FirstCdRomDrive(ReadMountTable());
}

std::string FirstCdRomDrive(std::string_view mountsText) {
  for (const Mount& mount : ParseMounts(mountsText))
    if (IsDiscFileSystem(mount.type)) return Cp437(mount.point);
  return "";
}

bool IsCdRomDrive(std::string_view path) {
  return IsCdRomDrive(path, ReadMountTable());
}

bool IsCdRomDrive(std::string_view path, std::string_view mountsText) {
  std::string host = AbsoluteHostPath(path);
  std::vector<Mount> mounts = ParseMounts(mountsText);
  const Mount* holder = nullptr;
  // The longest mount point holding the path decides; on a tie the later entry wins, since it
  // covers the earlier mount.
  for (const Mount& mount : mounts)
    if (IsUnder(host, mount.point) && (!holder || mount.point.size() >= holder->point.size()))
      holder = &mount;
  return holder && IsDiscFileSystem(holder->type);
}

}  // namespace tbx
