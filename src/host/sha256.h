// SHA-256 (FIPS 180-4), computed by Nettle: the digests the provenance records give of the
// files a run read and wrote, so that anyone can tell later whether a file is still the one the
// record describes.
#pragma once
#include <nettle/sha2.h>

#include <optional>
#include <string>
#include <string_view>

namespace tbx {

// A digest computed piece by piece: Sha256Update as the bytes come, Sha256Hex once at the end.
struct Sha256 {
  Sha256() { sha256_init(&context); }
  sha256_ctx context;
};

void Sha256Update(Sha256& digest, std::string_view bytes);

// The digest of everything taken in, as 64 lower-case hexadecimal digits (as sha256sum prints
// it). The digest is finished by this call: it takes no more bytes after it.
std::string Sha256Hex(Sha256& digest);

// The digest of a whole text.
std::string Sha256Of(std::string_view bytes);

// The digest of a file of this machine, read in pieces; nothing when it cannot be read.
std::optional<std::string> Sha256OfFile(const std::string& hostPath);

}  // namespace tbx
