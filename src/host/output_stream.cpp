#include "host/output_stream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "machine/fatal.h"

namespace tbx {

void OutputStream::Write(std::string_view bytes) {
  written_ += static_cast<int64_t>(bytes.size());
  if (error_ != 0) return;
  if (buffer_.size() + bytes.size() > kBufferSize && Flush() != 0) return;
  if (bytes.size() >= kBufferSize)
    error_ = Deliver(bytes);
  else
    buffer_ += bytes;
}

void OutputStream::Rewrite(int64_t position, std::string_view bytes) {
  if (Flush() != 0) return;
  if (!CanRewrite() || position < 0 || position + static_cast<int64_t>(bytes.size()) > written_) {
    Fail(failure::kDeviceIoError);
    return;
  }
  error_ = DeliverAt(position, bytes);
}

int OutputStream::Flush() {
  if (error_ == 0 && !buffer_.empty()) error_ = Deliver(buffer_);
  buffer_.clear();
  return error_;
}

void OutputStream::Fail(int failureNumber) {
  if (error_ == 0) error_ = failureNumber;
  buffer_.clear();
}

namespace {

// Bytes written whole through a write that may take only part of them at a time.
template <typename WriteSome>
int WriteWhole(std::string_view bytes, WriteSome writeSome) {
  while (!bytes.empty()) {
    const ssize_t n = writeSome(bytes);
    if (n < 0 && errno == EINTR) continue;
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
