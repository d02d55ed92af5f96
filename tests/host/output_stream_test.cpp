/*
 * Tests the buffered output streams: when bytes leave the buffer, how written bytes are
 * overwritten, and which error is kept. Written bytes wait in the buffer until it fills or is
 * flushed, so the tests check delivery counts, stored bytes and errors around those moments.
 */
#include "host/output_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "machine/fatal.h"

namespace tbx {
namespace {

// A memory stream that counts the buffers handed to it.
class CountingStream final : public MemoryStream {
 public:
  int deliveries = 0;

 private:
  int Deliver(std::string_view bytes) override {
    ++deliveries;
    return MemoryStream::Deliver(bytes);
  }
};

TEST(OutputStream, SmallWritesReachTheirPlaceABufferAtATime) {
  CountingStream out;
  const std::string record(100, 'r');
  // The division rounds down to whole records, so the total falls under 100 bytes short of two and
  // a half buffers: two full deliveries, with a rest left for Flush.
  const size_t records = 5 * OutputStream::kBufferSize / 2 / record.size();  // two and a half
  for (size_t i = 0; i < records; ++i) out.Write(record);
  EXPECT_EQ(out.deliveries, 2);
  EXPECT_EQ(out.Written(), static_cast<int64_t>(records * record.size()));
  EXPECT_EQ(out.Flush(), 0);
  EXPECT_EQ(out.deliveries, 3);
  EXPECT_EQ(out.Bytes().size(), records * record.size());
  // The Flush above emptied the buffer, so this piece goes out without another Flush.
  out.Write(std::string(OutputStream::kBufferSize, 'w'));  // a piece as large as a buffer
  EXPECT_EQ(out.deliveries, 4);
}

TEST(OutputStream, BytesWrittenCanBeWrittenOverWhereTheStreamAllows) {
  MemoryStream memory;
  memory.Write("COUNT=00;rows");
  memory.Rewrite(6, "42");
  EXPECT_EQ(memory.Flush(), 0);
  EXPECT_EQ(memory.Bytes(), "COUNT=42;rows");
  // The stream holds 13 bytes, so twelve more from offset 12 would run past its end.
  memory.Rewrite(12, "past the end");
  EXPECT_EQ(memory.Error(), failure::kDeviceIoError);

  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  FileStream pipe(fds[1], false);
  pipe.Write("header");
  EXPECT_FALSE(pipe.CanRewrite());
  pipe.Rewrite(0, "H");
  EXPECT_EQ(pipe.Error(), failure::kDeviceIoError);
  char read[16] = {};
  // The write end is still open, so this would block if the header had not been delivered.
  EXPECT_EQ(::read(fds[0], read, sizeof read), 6) << "what came before the failure is written";
  ::close(fds[0]);
  ::close(fds[1]);
}

// The first failure stays; a failure a library reports is kept the same way.
TEST(OutputStream, TheFirstFailureIsKept) {
  const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  FileStream full(fd, true);
  full.Write("lost");
  EXPECT_EQ(full.Error(), 0) << "still in the buffer";
  EXPECT_EQ(full.Flush(), FailureFromErrno(ENOSPC));
  full.Fail(failure::kDeviceIoError);
  EXPECT_EQ(full.Error(), FailureFromErrno(ENOSPC));
  ::close(fd);

  MemoryStream memory;
  memory.Write("kept");
  // "kept" is still in the buffer here, so the failure loses it as well.
  memory.Fail(failure::kDiskFull);
  memory.Write("dropped");
  EXPECT_EQ(memory.Flush(), failure::kDiskFull);
  EXPECT_EQ(memory.Bytes(), "");
}

}  // namespace
}  // namespace tbx
