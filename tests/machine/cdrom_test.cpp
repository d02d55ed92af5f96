/*
 * Checks the search for CD-ROM file systems against mount tables passed in as text, so no real
 * drive is needed. FirstCdRomDrive picks a mount point by file system type, and IsCdRomDrive
 * decides for a path by the mount that covers it.
 */
#include "machine/cdrom.h"

#include <gtest/gtest.h>

namespace tbx {
namespace {

constexpr const char* kRootOnly = "/dev/sda1 / ext4 rw,relatime 0 0\n";

// Mount tables write a space as the octal escape \040, which must be decoded before paths are
// compared. /mnt/cd, /mnt/cd/extra and /mnt/cdrom overlap on purpose.
constexpr const char* kDiscs =
    "/dev/sda1 / ext4 rw,relatime 0 0\n"
    "proc /proc proc rw,nosuid 0 0\n"
    "/dev/sr0 /media/STATS\\040CAN udf ro,nosuid 0 0\n"
    "/dev/sr1 /mnt/cd iso9660 ro 0 0\n"
    "/dev/sdb1 /mnt/cd/extra ext4 rw 0 0\n"
    "/dev/sr2 /mnt/cdrom iso9660 ro 0 0\n";

TEST(CdRom, FirstDiscIsTheFirstIsoOrUdfMount) {
  EXPECT_EQ(FirstCdRomDrive(""), "");
  EXPECT_EQ(FirstCdRomDrive(kRootOnly), "");
  EXPECT_EQ(FirstCdRomDrive("/dev/sda1 / ext4 rw 0 0\n/dev/sr0 /mnt/cd iso9660 ro 0 0\n"),
            "/mnt/cd");
  EXPECT_EQ(FirstCdRomDrive(kDiscs), "/media/STATS CAN");
}

TEST(CdRom, PathLiesOnTheFileSystemOfItsLongestMountPoint) {
  struct Case {
    const char* path;
    bool onDisc;
  };
  // /mnt/cd/extra/DATA lies under /, /mnt/cd and /mnt/cd/extra; the last is longest and is ext4,
  // so the answer is false.
  const Case cases[] = {
      {"/mnt/cd", true},
      {"/mnt/cd/DATA/CENSUS.DEF", true},
      {"\\mnt\\cd\\DATA\\", true},
      {"D:\\mnt\\cd", true},
      {"/media/STATS CAN/DATA", true},
      {"/mnt/cd/extra/DATA", false},  // another file system mounted inside the disc
      {"/mnt/cdrom/DATA", true},
      {"/mnt/cdr", false},  // a mount point is a whole component, not a prefix of the name
      {"/home/user", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsCdRomDrive(c.path, kDiscs), c.onDisc) << c.path;
  EXPECT_FALSE(IsCdRomDrive("/mnt/cd", kRootOnly));
}

TEST(CdRom, LaterMountOnTheSamePointHidesTheEarlier) {
  EXPECT_FALSE(IsCdRomDrive("/mnt/cd/x",
                            "/dev/sr0 /mnt/cd iso9660 ro 0 0\n"
                            "/dev/sdb1 /mnt/cd ext4 rw 0 0\n"));
  EXPECT_TRUE(IsCdRomDrive("/mnt/cd/x",
                           "/dev/sdb1 /mnt/cd ext4 rw 0 0\n"
                           "/dev/sr0 /mnt/cd iso9660 ro 0 0\n"));
}

}  // namespace
}  // namespace tbx
