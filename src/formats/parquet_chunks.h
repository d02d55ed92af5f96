// One column of a Parquet file, a row group at a time: its values gathered as they come (a
// string as its index in the row group's dictionary, a null as a definition level of 0), then
// written as a column chunk (the dictionary page of a string column, then one data page, each
// compressed with Zstandard) with the statistics the footer gives of it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/parquet_encoding.h"
#include "formats/thrift_compact.h"
#include "host/output_stream.h"

namespace tbx {

// The physical types the columns are stored in.
enum class ParquetType : int32_t { kInt32 = 1, kDouble = 5, kByteArray = 6 };

// What the footer says of a column chunk written.
struct ChunkRecord {
  std::vector<int32_t> encodings;
  int64_t values = 0;  // the nulls among them
  int64_t nulls = 0;
  int64_t uncompressedSize = 0;  // the pages with their headers
  int64_t compressedSize = 0;    // the bytes written
  std::optional<int64_t> dictionaryPageOffset;
  int64_t dataPageOffset = 0;
  std::optional<std::string> min, max;  // as statistics hold them: PLAIN, a string's bytes alone
};

class ParquetColumn {
 public:
  ParquetColumn(ParquetType type, bool nullable) : type_(type), nullable_(nullable) {}

  ParquetType Type() const { return type_; }
  bool Nullable() const { return nullable_; }

  void AddNull();
  void AddInt32(int32_t value);
  void AddDouble(double value);
  void AddString(std::string_view utf8);

  // The chunk's pages written to out, the first at file offset `at`; the column is then empty,
  // ready for the next row group. A failure to compress is the stream's failure.
  ChunkRecord WriteChunk(OutputStream& out, int64_t at);

 private:
  void Defined();
  void Extend(double value);
  std::string DataPage() const;
  void Clear();

  ParquetType type_;
  bool nullable_;
  std::vector<uint32_t> levels_;   // a nullable column's: 1 for a value, 0 for a null
  std::string plain_;              // the numbers, PLAIN
  std::vector<uint32_t> indexes_;  // the strings, in the dictionary
  StringDictionary dictionary_;
  int64_t values_ = 0;
  int64_t nulls_ = 0;
  std::optional<double> least_, greatest_;  // of the numbers
  std::optional<std::string> leastString_, greatestString_;
};

// The column's ColumnMetaData (its name, type, codec, sizes, offsets and statistics) as a
// ColumnChunk struct of a row group's list.
void WriteChunkMetaData(ThriftWriter& thrift, const std::string& name, ParquetType type,
                        const ChunkRecord& chunk);

}  // namespace tbx
