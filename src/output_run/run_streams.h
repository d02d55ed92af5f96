// The streams a run's formats write through, over the files the run opened: the output file,
// and the label file when it is open. Their failures are handed back to those files when the
// streams end, so that the end of the run reports them as it reports its files' own.
#pragma once
#include <optional>

#include "formats/table_sink.h"
#include "host/output_stream.h"
#include "machine/dos_files.h"

namespace tbx {

class RunStreams {
 public:
  explicit RunStreams(DosFiles& files);
  // Flushes the streams, a failure kept by the file it came from.
  ~RunStreams();
  RunStreams(const RunStreams&) = delete;
  RunStreams& operator=(const RunStreams&) = delete;

  const SinkFiles& Files() const { return sinkFiles_; }

 private:
  DosFiles& files_;
  std::optional<FileStream> output_, labels_;
  SinkFiles sinkFiles_;
};

}  // namespace tbx
