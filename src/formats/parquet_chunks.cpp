#include "formats/parquet_chunks.h"

#include <zstd.h>

#include <algorithm>
#include <bit>

#include "machine/fatal.h"

namespace tbx {
namespace {

// Encodings, the codec and page types by their numbers in the format.
constexpr int32_t kPlain = 0;
constexpr int32_t kRle = 3;
constexpr int32_t kRleDictionary = 8;
constexpr int32_t kZstd = 6;
constexpr int32_t kDataPage = 0;
constexpr int32_t kDictionaryPage = 2;

// Zstandard's own default: most of the gain of the higher levels at a fraction of their time.
constexpr int kZstdLevel = 3;

std::string Compressed(std::string_view page, OutputStream& out) {
  std::string compressed(ZSTD_compressBound(page.size()), '\0');
  const size_t size =
      ZSTD_compress(compressed.data(), compressed.size(), page.data(), page.size(), kZstdLevel);
  if (ZSTD_isError(size)) {
    out.Fail(failure::kOutOfMemory);
    return "";
  }
  compressed.resize(size);
  return compressed;
}

struct PageKind {
  int32_t type = kDataPage;
  int32_t values = 0;
  int32_t encoding = kPlain;  // of a data page's values
};

// The page's header (PageHeader: its type, its sizes, then the header of its kind), then the
// page compressed; both counted in the chunk's sizes.
void WritePage(OutputStream& out, ChunkRecord& chunk, const PageKind& kind,
               const std::string& page) {
  const std::string compressed = Compressed(page, out);
  ThriftWriter header;
  header.I32(1, kind.type);
  header.I32(2, static_cast<int32_t>(page.size()));
  header.I32(3, static_cast<int32_t>(compressed.size()));
  if (kind.type == kDictionaryPage) {
    header.BeginStruct(7);
    header.I32(1, kind.values);
    header.I32(2, kPlain);
  } else {
    header.BeginStruct(5);
    header.I32(1, kind.values);
    header.I32(2, kind.encoding);
    header.I32(3, kRle);  // the definition levels'
    header.I32(4, kRle);  // the repetition levels', which no column has
  }
  header.End();
  header.End();
  out.Write(header.Bytes());
  out.Write(compressed);
  chunk.uncompressedSize += static_cast<int64_t>(header.Bytes().size() + page.size());
  chunk.compressedSize += static_cast<int64_t>(header.Bytes().size() + compressed.size());
}

std::string PlainBytes(ParquetType type, double value) {
  std::string bytes;
  if (type == ParquetType::kInt32)
    AppendLittleEndian(bytes, static_cast<uint32_t>(static_cast<int32_t>(value)), 4);
  else
    AppendLittleEndian(bytes, std::bit_cast<uint64_t>(value), 8);
  return bytes;
}

}  // namespace

void ParquetColumn::Defined() {
  if (nullable_) levels_.push_back(1);
  ++values_;
}

void ParquetColumn::AddNull() {
  levels_.push_back(0);
  ++values_;
  ++nulls_;
}

void ParquetColumn::Extend(double value) {
  least_ = std::min(least_.value_or(value), value);
  greatest_ = std::max(greatest_.value_or(value), value);
}

void ParquetColumn::AddInt32(int32_t value) {
  Defined();
  AppendLittleEndian(plain_, static_cast<uint32_t>(value), 4);
  Extend(value);
}

void ParquetColumn::AddDouble(double value) {
  Defined();
  AppendLittleEndian(plain_, std::bit_cast<uint64_t>(value), 8);
  Extend(value);
}

// Only a string new to the dictionary can move the bounds.
void ParquetColumn::AddString(std::string_view utf8) {
  Defined();
  bool isNew = false;
  indexes_.push_back(dictionary_.IndexOf(utf8, isNew));
  if (!isNew) return;
  if (!leastString_ || utf8 < *leastString_) leastString_ = std::string(utf8);
  if (!greatestString_ || utf8 > *greatestString_) greatestString_ = std::string(utf8);
}

// The definition levels of a nullable column (their length in 4 bytes, then the hybrid of width
// 1), then the values: PLAIN numbers, or the strings' indexes led by the width of each.
std::string ParquetColumn::DataPage() const {
  std::string page;
  if (nullable_) {
    std::string levels;
    AppendHybrid(levels, levels_, 1);
    AppendLittleEndian(page, levels.size(), 4);
    page += levels;
  }
  if (type_ != ParquetType::kByteArray) return page + plain_;
  const int width = BitWidthOf(std::max<uint32_t>(dictionary_.Count(), 1) - 1);
  page += static_cast<char>(width);
  AppendHybrid(page, indexes_, width);
  return page;
}

void ParquetColumn::Clear() {
  levels_.clear();
  plain_.clear();
  indexes_.clear();
  dictionary_.Clear();
  values_ = nulls_ = 0;
  least_ = greatest_ = std::nullopt;
  leastString_ = greatestString_ = std::nullopt;
}

ChunkRecord ParquetColumn::WriteChunk(OutputStream& out, int64_t at) {
  ChunkRecord chunk;
  chunk.values = values_;
  chunk.nulls = nulls_;
  chunk.encodings.push_back(kPlain);
  if (nullable_) chunk.encodings.push_back(kRle);
  const auto values = static_cast<int32_t>(values_);
  if (type_ == ParquetType::kByteArray) {
    chunk.encodings.push_back(kRleDictionary);
    chunk.dictionaryPageOffset = at;
    WritePage(out, chunk, {kDictionaryPage, static_cast<int32_t>(dictionary_.Count())},
              dictionary_.Plain());
    chunk.min = leastString_;
    chunk.max = greatestString_;
  } else if (least_) {
    // A zero bound is given the sign that takes in the zeros of both signs.
    chunk.min = PlainBytes(type_, *least_ == 0 ? -0.0 : *least_);
    chunk.max = PlainBytes(type_, *greatest_ == 0 ? 0.0 : *greatest_);
  }
  chunk.dataPageOffset = at + chunk.compressedSize;
  WritePage(out, chunk,
            {kDataPage, values, type_ == ParquetType::kByteArray ? kRleDictionary : kPlain},
            DataPage());
  Clear();
  return chunk;
}

void WriteChunkMetaData(ThriftWriter& thrift, const std::string& name, ParquetType type,
                        const ChunkRecord& chunk) {
  thrift.BeginElement();  // ColumnChunk
  thrift.I64(2, 0);       // file_offset: no metadata outside the footer
  thrift.BeginStruct(3);  // ColumnMetaData
  thrift.I32(1, static_cast<int32_t>(type));
  thrift.BeginList(2, ThriftType::kI32, chunk.encodings.size());
  for (const int32_t encoding : chunk.encodings) thrift.ElementI32(encoding);
  thrift.BeginList(3, ThriftType::kBinary, 1);
  thrift.ElementBinary(name);
  thrift.I32(4, kZstd);
  thrift.I64(5, chunk.values);
  thrift.I64(6, chunk.uncompressedSize);
  thrift.I64(7, chunk.compressedSize);
  thrift.I64(9, chunk.dataPageOffset);
  if (chunk.dictionaryPageOffset) thrift.I64(11, *chunk.dictionaryPageOffset);
  thrift.BeginStruct(12);  // Statistics
  thrift.I64(3, chunk.nulls);
  if (chunk.max) thrift.Binary(5, *chunk.max);
  if (chunk.min) thrift.Binary(6, *chunk.min);
  thrift.End();
  thrift.End();
  thrift.End();
}

}  // namespace tbx
