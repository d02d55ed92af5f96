/*
 * Feeds texts and files through one Nettle SHA-256 context and prints the result in hexadecimal; a
 * file goes in by pieces of 64 KiB, so memory use does not grow with its size.
 */
#include "host/sha256.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace tbx {

void Sha256Update(Sha256& d, std::string_view bytes) {
  sha256_update(&d.context, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
}

std::string Sha256Hex(Sha256& d) {
  uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&d.context, sizeof digest, digest);
  constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (uint8_t byte : digest) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xF];
  }
  return hex;
}

std::string Sha256Of(std::string_view bytes) {
  Sha256 d;
  Sha256Update(d, bytes);
  return Sha256Hex(d);
}

std::optional<std::string> Sha256OfFile(const std::string& hostPath) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(hostPath, ec)) return std::nullopt;
  std::ifstream in(hostPath, std::ios::binary);
  if (!in) return std::nullopt;
  Sha256 d;
  std::vector<char> buffer(1 << 16);
  // A last piece shorter than the buffer fails the read, so gcount is what still brings it in; an
  // empty file gives the digest of no bytes.
  while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
    Sha256Update(d, std::string_view(buffer.data(), static_cast<size_t>(in.gcount())));
  if (in.bad()) return std::nullopt;
  return Sha256Hex(d);
}

}  // namespace tbx
