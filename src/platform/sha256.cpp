/*
 * Computes SHA-256 digests as lower-case hex, for bytes in memory or for a file read in pieces.
 * Bytes gather in a 64-byte block that is folded into the state as soon as it fills, so a message
 * may arrive in pieces of any size. Asking for the hex pads the object itself, so each object
 * gives one digest and takes no input afterwards.
 */
#include "platform/sha256.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace tbx {
namespace {

constexpr std::array<uint32_t, 64> kRoundConstants{
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must lie between 1 and 31, because a shift by the full 32 bits is undefined.
constexpr uint32_t Rotr(uint32_t x, int n) {
  return (x >> n) | (x << (32 - n));
}

// One 64-byte block into the state: the message schedule, then the 64 rounds.
void Compress(Sha256& d) {
  std::array<uint32_t, 64> w{};
  // Words are big-endian whatever the host: bytes 01 02 03 04 become 0x01020304.
  for (int t = 0; t < 16; ++t)
    w[t] = uint32_t{d.block[4 * t]} << 24 | uint32_t{d.block[4 * t + 1]} << 16 |
           uint32_t{d.block[4 * t + 2]} << 8 | uint32_t{d.block[4 * t + 3]};
  for (int t = 16; t < 64; ++t) {
    const uint32_t s0 = Rotr(w[t - 15], 7) ^ Rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
    const uint32_t s1 = Rotr(w[t - 2], 17) ^ Rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
    w[t] = w[t - 16] + s0 + w[t - 7] + s1;
  }
  std::array<uint32_t, 8> v = d.state;
  for (int t = 0; t < 64; ++t) {
    const uint32_t s1 = Rotr(v[4], 6) ^ Rotr(v[4], 11) ^ Rotr(v[4], 25);
    const uint32_t choice = (v[4] & v[5]) ^ (~v[4] & v[6]);
    const uint32_t t1 = v[7] + s1 + choice + kRoundConstants[t] + w[t];
    const uint32_t s0 = Rotr(v[0], 2) ^ Rotr(v[0], 13) ^ Rotr(v[0], 22);
    const uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
    // After the shift v[4] holds the old v[3], to which t1 is added; both sums had to be taken
    // before it.
    for (int i = 7; i > 0; --i) v[i] = v[i - 1];
    v[4] += t1;
    v[0] = t1 + s0 + majority;
  }
  for (int i = 0; i < 8; ++i) d.state[i] += v[i];
}

void AddByte(Sha256& d, uint8_t byte) {
  d.block[d.blockUsed++] = byte;
  if (d.blockUsed < d.block.size()) return;
  Compress(d);
  d.blockUsed = 0;
}

}  // namespace

void Sha256Update(Sha256& d, std::string_view bytes) {
  for (char ch : bytes) AddByte(d, static_cast<uint8_t>(ch));
  // Counted here and not in AddByte, so that padding never enters the length.
  d.length += bytes.size();
}

// The padding: a 1 bit, zeros up to 56 bytes into a block, then the length in bits.
std::string Sha256Hex(Sha256& d) {
  const uint64_t bits = d.length * 8;
  // For "abc" the 0x80 is byte 4, 52 zeros reach 56, and the length fills the block. With 56 bytes
  // already used, the zeros run on through a second block.
  AddByte(d, 0x80);
  while (d.blockUsed != 56) AddByte(d, 0);
  for (int shift = 56; shift >= 0; shift -= 8) AddByte(d, static_cast<uint8_t>(bits >> shift));
  constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (uint32_t word : d.state)
    for (int shift = 28; shift >= 0; shift -= 4) hex += kDigits[(word >> shift) & 0xF];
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
  // The last, short read sets the fail state but still has a count, so its bytes are hashed before
  // the loop ends.
  while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
    Sha256Update(d, std::string_view(buffer.data(), static_cast<size_t>(in.gcount())));
  if (in.bad()) return std::nullopt;
  return Sha256Hex(d);
}

}  // namespace tbx
