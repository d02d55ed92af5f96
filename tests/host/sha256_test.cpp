#include "host/sha256.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fixture_builder.h"

namespace tbx {
namespace {

// The test vectors of FIPS 180-4's examples: the empty message, one block, two blocks (the
// 448-bit message, whose padding needs a second block) and a million "a"s.
TEST(Sha256, StandardVectors) {
  const struct {
    std::string message;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message.substr(0, 10));
    EXPECT_EQ(Sha256Of(c.message), c.digest);
  }
}

// Pieces of any size give the digest of the whole, and a file is read in pieces.
TEST(Sha256, PiecesAndFilesGiveTheDigestOfTheWhole) {
  const std::string message(200000, 'a');
  Sha256 digest;
  for (size_t at = 0, piece = 1; at < message.size(); at += piece, piece = piece * 3 + 1)
    Sha256Update(digest, std::string_view(message).substr(at, piece));
  EXPECT_EQ(Sha256Hex(digest), Sha256Of(message));
  TempDir dir;
  WriteTextFile(dir.path(), "A.BIN", message);
  EXPECT_EQ(Sha256OfFile(dir.path() + "A.BIN"), Sha256Of(message));
  EXPECT_EQ(Sha256OfFile(dir.path() + "MISSING.BIN"), std::nullopt);
  EXPECT_EQ(Sha256OfFile(dir.path()), std::nullopt) << "a folder is no file";
}

}  // namespace
}  // namespace tbx
