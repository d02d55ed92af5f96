// What a run's progress reports besides its percent (0..100): the notice shown and removed,
// and the sorting that follows a run's reading.
#pragma once

namespace tbx {

constexpr int kProgressShow = -1;
constexpr int kProgressRemove = -2;
constexpr int kProgressSorting = -3;  // any value below kProgressRemove

}  // namespace tbx
