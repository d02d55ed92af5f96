/*
 * Gathers bytes in one buffer and passes them to the Deliver of a derived stream, which writes to
 * a descriptor or appends to a string. Write copies through Room and Wrote, the pair that in-place
 * writers also use. Once error_ is set, nothing more is delivered, though the calls still work and
 * written_ still counts.
 */
#include "host/output_stream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "machine/fatal.h"

namespace tbx {

void OutputStream::Write(std::string_view bytes) {
  if (bytes.size() >= bufferSize_) {
    written_ += static_cast<int64_t>(bytes.size());
    // A piece that would fill the buffer bypasses it, after a flush that keeps the bytes in order.
    if (Flush() == 0) error_ = Deliver(bytes);
    return;
  }
  char* at = Room(bytes.size());
  Wrote(std::copy(bytes.begin(), bytes.end(), at));
}

char* OutputStream::Room(size_t size) {
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(bufferSize_);
  if (buffered_ + size > bufferSize_) Flush();
  return buffer_.get() + buffered_;
}

void OutputStream::Wrote(const char* end) {
  const auto size = static_cast<size_t>(end - (buffer_.get() + buffered_));
  written_ += static_cast<int64_t>(size);
  if (error_ == 0) buffered_ += size;  // after a failure the buffer is scratch room
}

void OutputStream::Rewrite(int64_t position, std::string_view bytes) {
  // The bytes to be replaced may still be in the buffer, so they are delivered first.
  if (Flush() != 0) return;
  if (!CanRewrite() || position < 0 || position + static_cast<int64_t>(bytes.size()) > written_) {
    Fail(failure::kDeviceIoError);
    return;
  }
  error_ = DeliverAt(position, bytes);
}

int OutputStream::Flush() {
  if (error_ == 0 && buffered_ > 0) error_ = Deliver(std::string_view(buffer_.get(), buffered_));
  buffered_ = 0;
  return error_;
}

void OutputStream::Fail(int failureNumber) {
  if (error_ == 0) error_ = failureNumber;
  buffered_ = 0;
}

namespace {

// Bytes written whole through a write that may take only part of them at a time.
template <typename WriteSome>
int WriteWhole(std::string_view bytes, WriteSome writeSome) {
  while (!bytes.empty()) {
    const ssize_t n = writeSome(bytes);
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 counts as a failure, or the loop might never end.
    if (n <= 0) return n < 0 ? FailureFromErrno(errno) : failure::kDeviceIoError;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

}  // namespace

int FileStream::Deliver(std::string_view bytes) {
  return WriteWhole(
      bytes, [this](std::string_view rest) { return ::write(fd_, rest.data(), rest.size()); });
}

int FileStream::DeliverAt(int64_t position, std::string_view bytes) {
  const size_t total = bytes.size();
  return WriteWhole(bytes, [&](std::string_view rest) {
    // With 10 bytes for position 100 and 4 already taken, the rest goes to 104. pwrite leaves the
    // descriptor's offset alone, so later deliveries still append.
    return ::pwrite(fd_, rest.data(), rest.size(),
                    static_cast<off_t>(position + static_cast<int64_t>(total - rest.size())));
  });
}

int MemoryStream::Deliver(std::string_view bytes) {
  bytes_ += bytes;
  return 0;
}

int MemoryStream::DeliverAt(int64_t position, std::string_view bytes) {
  std::copy(bytes.begin(), bytes.end(), bytes_.begin() + position);
  return 0;
}

}  // namespace tbx
