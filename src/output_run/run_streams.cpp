/*
 * Exposes files that are already open as sinks and, on destruction, flushes each stream and passes
 * a failure to NoteWriteFailure under that file's number.
 */
#include "output_run/run_streams.h"

#include "core/file_numbers.h"

namespace tbx {

RunStreams::RunStreams(DosFiles& files) : files_(files) {
  sinkFiles_.utf8Text = files.utf8Text;
  if (IsOpen(files, kOutputFile)) {
    const DosFile& file = *files.slots[kOutputFile];
    output_.emplace(FileDescriptor(files, kOutputFile), file.printer <= 0);
    // Points into this object's own member, so a copy would still lead to the original's stream.
    sinkFiles_.output = &*output_;
    sinkFiles_.path = file.path;
    sinkFiles_.replaces = file.finalPath;
    // Captures the file table by reference, so the table must outlive this callback.
    sinkFiles_.writeInPlace = [&files] { WriteInPlace(files, kOutputFile); };
  }
  if (IsOpen(files, kLabelFile)) {
    labels_.emplace(FileDescriptor(files, kLabelFile), true);
    sinkFiles_.labels = &*labels_;
  }
}

RunStreams::~RunStreams() {
  if (output_ && output_->Flush() != 0) NoteWriteFailure(files_, kOutputFile, output_->Error());
  if (labels_ && labels_->Flush() != 0) NoteWriteFailure(files_, kLabelFile, labels_->Error());
}

}  // namespace tbx
