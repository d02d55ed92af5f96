// An output's bytes on their way to a file or to memory: gathered in a buffer and handed on a
// buffer at a time (one call of the system, or of the place they go, per buffer), so that a
// format writes its records in as many small pieces as it likes. The first failure is kept and
// what comes after it is dropped; the owner of the stream flushes it and reads its failure.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tbx {

class OutputStream {
 public:
  // A pipe's buffer: a slow reader (a printer) holds the program, deaf to its keys, no longer
  // than this takes to drain. A file's is larger, for fewer calls of the system.
  static constexpr size_t kBufferSize = 1 << 16;
  static constexpr size_t kFileBufferSize = 1 << 18;

  explicit OutputStream(size_t bufferSize = kBufferSize) : bufferSize_(bufferSize) {}
  virtual ~OutputStream() = default;
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  void Write(std::string_view bytes);
  // For a format that writes its bytes in place: room for size bytes (at most kBufferSize) at
  // the end of the buffer, then the end of what was written there, which the stream keeps.
  char* Room(size_t size);
  void Wrote(const char* end);
  // Items 0 to count - 1 written in place, put(at, i) writing item i at at in at most room
  // bytes and returning the end of it, as many at a time as a quarter of the buffer holds.
  template <typename Put>
  void PutEach(int count, size_t room, Put put) {
    const size_t share = bufferSize_ / 4 / std::max<size_t>(room, 1);
    const int atOnce = static_cast<int>(std::max<size_t>(share, 1));
    for (int from = 0; from < count; from += atOnce) {
      const int to = std::min(count, from + atOnce);
      char* at = Room(static_cast<size_t>(to - from) * room);
      for (int i = from; i < to; ++i) at = put(at, i);
      Wrote(at);
    }
  }
  // Whether bytes already written can be written over (not on a pipe, as to a printer).
  virtual bool CanRewrite() const = 0;
  // Writes bytes over those already written from position (counted from the stream's first
  // byte): a header's count set once the rows are known. Fails the stream when it cannot.
  void Rewrite(int64_t position, std::string_view bytes);
  // Hands the buffer on; returns the stream's failure.
  int Flush();
  // A failure of a library that writes the stream's file itself, kept as the stream's own.
  void Fail(int failureNumber);
  // The failure number of the first failure, 0 for none.
  int Error() const { return error_; }
  // The bytes written so far, those still in the buffer included.
  int64_t Written() const { return written_; }

 protected:
  // Where the bytes go: all of them after those handed on before, or over those at position.
  // Each returns 0 or a failure number (machine/fatal.h).
  virtual int Deliver(std::string_view bytes) = 0;
  virtual int DeliverAt(int64_t position, std::string_view bytes) = 0;

 private:
  size_t bufferSize_;
  std::unique_ptr<char[]> buffer_;  // bufferSize_ bytes, made on the first write
  size_t buffered_ = 0;
  int64_t written_ = 0;
  int error_ = 0;
};

// A stream into a file descriptor it does not own, at the descriptor's offset; rewritten in
// place unless rewritable is false (a pipe).
class FileStream final : public OutputStream {
 public:
  FileStream(int fd, bool rewritable)
      : OutputStream(rewritable ? kFileBufferSize : kBufferSize),
        fd_(fd),
        rewritable_(rewritable) {}
  bool CanRewrite() const override { return rewritable_; }

 private:
  int Deliver(std::string_view bytes) override;
  int DeliverAt(int64_t position, std::string_view bytes) override;
  int fd_;
  bool rewritable_;
};

// A stream into memory.
class MemoryStream : public OutputStream {
 public:
  bool CanRewrite() const override { return true; }
  // What was handed on so far: everything once flushed.
  const std::string& Bytes() const { return bytes_; }

 protected:
  int Deliver(std::string_view bytes) override;
  int DeliverAt(int64_t position, std::string_view bytes) override;

 private:
  std::string bytes_;
};

}  // namespace tbx
