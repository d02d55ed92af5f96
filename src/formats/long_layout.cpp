/*
 * Names the dimension columns and walks the dimensions in step with a row's cells. LongCells
 * copies what it needs from the notes when built; StartRow goes back to the first cell and Next
 * moves on by one, so the caller keeps them in time with the values.
 */
#include "formats/long_layout.h"

#include <unordered_set>

#include "machine/cp437.h"

namespace tbx {
namespace {

const std::vector<std::string> kFixedColumns = {"area_code", "area_name", "cell", "value"};
const std::string kNoLabel;

}  // namespace

std::vector<std::string> DimensionColumnNames(const SinkNotes& notes) {
  std::unordered_set<std::string> taken;
  for (const std::string& name : kFixedColumns) taken.insert(name);
  std::vector<std::string> names;
  for (const NotesDimension& d : notes.dimensions) {
    std::string name = Cp437ToUtf8(d.code);
    // Both names must be free: a code "VALUE" meets the fixed "value" and becomes "VALUE_dim".
    while (taken.contains(LowerCase(name)) || taken.contains(LowerCase(name + "_label")))
      name += "_dim";
    taken.insert(LowerCase(name));
    taken.insert(LowerCase(name + "_label"));
    names.push_back(name);
  }
  return names;
}

LongCells::LongCells(const SinkNotes& notes) : cells_(notes.cells) {
  for (const NotesDimension& d : notes.dimensions) {
    numbers_.push_back(d.itemNumbers);
    std::vector<std::string>& labels = labels_.emplace_back();
    for (const std::string& label : d.itemLabels) labels.push_back(Cp437ToUtf8(label));
  }
  items_.assign(numbers_.size(), 0);
}

void LongCells::StartRow() {
  items_.assign(items_.size(), 0);
  characteristic_ = 0;
}

void LongCells::Next() {
  ++characteristic_;
  // Counts like an odometer: sizes 2 and 3 give (0,0), (0,1), (0,2), (1,0). Past the last cell the
  // items wrap to zeros while characteristic_ runs on.
  for (size_t d = items_.size(); d-- > 0;) {
    if (++items_[d] < numbers_[d].size()) return;
    items_[d] = 0;
  }
}

int LongCells::ItemNumber(size_t d) const {
  // A dimension without items has no entry 0, so the number is 0.
  return items_[d] < numbers_[d].size() ? numbers_[d][items_[d]] : 0;
}

const std::string& LongCells::ItemLabel(size_t d) const {
  return items_[d] < labels_[d].size() ? labels_[d][items_[d]] : kNoLabel;
}

int32_t LongCells::Cell() const {
  return characteristic_ < cells_.size() ? cells_[characteristic_] : 0;
}

}  // namespace tbx
