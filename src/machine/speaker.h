// The PC speaker: tones by frequency and clock ticks, and tunes in the music-macro language
// of BASIC's PLAY. Every tone goes into the machine's speaker log, which the backend makes
// audible and tests read back.
#pragma once
#include <string_view>

#include "machine/machine.h"

namespace tbx {

// One tick of the PC clock, 18.2 per second.
constexpr double kMillisecondsPerTick = 1000.0 / 18.2;

// A tone of a frequency (Hz) for a number of clock ticks.
void Sound(Machine& machine, int frequency, double ticks);

// Plays a music string, case-insensitive, blanks and unknown characters skipped:
//   T n    tempo, 32..255 quarter notes a minute (120)
//   O n    octave 0..6 (4); "<" and ">" step it down and up
//   L n    length of the notes that follow, 1..64 (4 = a quarter note)
//   A..G   a note of the octave; then "#" or "+" for sharp or "-" for flat, a length, dots
//   N n    note 1..84 counted from C of octave 0 (0 rests); then dots
//   P n    a pause of length n; then dots
//   MN     normal: a note sounds for 7/8 of its time (the default)
//   MS ML  staccato (3/4) and legato (all of it)
//   MF MB  foreground and background: accepted; the log is not timed, so nothing to do
// Octave 3 starts at middle C, so "O3 A" is concert A, 440 Hz; the scale is equal-tempered.
// Each dot adds half again to the duration before it. A value out of range leaves the
// setting as it was. The silent part of an articulated note is logged as a rest of its own,
// so the log holds exactly what a listener would hear.
void Play(Machine& machine, std::string_view music);

}  // namespace tbx
