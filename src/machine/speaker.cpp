#include "machine/speaker.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tbx {
namespace {

constexpr int kConcertANote = 46;  // A of octave 3
constexpr int kHighestNote = 84;

struct PlayState {
  int tempo = 120;
  int octave = 4;
  int length = 4;
  double sounding = 7.0 / 8;  // share of a note's time the tone is heard
};

// Where the music string is being read; blanks between a command and its arguments do not
// count, as everywhere in the string.
struct MusicReader {
  std::string_view music;
  size_t pos = 0;
};

char Peek(MusicReader& r) {
  while (r.pos < r.music.size() && r.music[r.pos] == ' ') ++r.pos;
  return r.pos < r.music.size()
             ? static_cast<char>(std::toupper(static_cast<unsigned char>(r.music[r.pos])))
             : '\0';
}

// The number at the reading position, or -1 when there is none.
int ReadNumber(MusicReader& r) {
  if (!std::isdigit(static_cast<unsigned char>(Peek(r)))) return -1;
  int value = 0;
  while (r.pos < r.music.size() && std::isdigit(static_cast<unsigned char>(r.music[r.pos]))) {
    value = std::min(value * 10 + (r.music[r.pos] - '0'), 99999);
    ++r.pos;
  }
  return value;
}

void SetIfWithin(int& setting, int value, int low, int high) {
  if (value >= low && value <= high) setting = value;
}

// The length given after a note or pause, else the current one; then the dots.
double ReadDuration(MusicReader& r, const PlayState& state) {
  int length = state.length;
  SetIfWithin(length, ReadNumber(r), 1, 64);
  double ms = 240000.0 / (state.tempo * length);
  while (Peek(r) == '.') {
    ms *= 1.5;
    ++r.pos;
  }
  return ms;
}

int NoteFrequency(int note) {
  return static_cast<int>(std::lround(440.0 * std::pow(2.0, (note - kConcertANote) / 12.0)));
}

void Rest(Machine& m, double ms) {
  m.speaker.log.push_back({0, ms});
}

void PlayNote(Machine& m, const PlayState& state, int note, double ms) {
  double heard = ms * state.sounding;
  m.speaker.log.push_back({NoteFrequency(note), heard});
  if (heard < ms) Rest(m, ms - heard);
}

// Semitones above C of the note letters A..G.
constexpr int kLetterSemitone[7] = {9, 11, 0, 2, 4, 5, 7};

void PlayLetter(Machine& m, MusicReader& r, const PlayState& state, char letter) {
  int note = state.octave * 12 + kLetterSemitone[letter - 'A'] + 1;
  char accidental = Peek(r);
  if (accidental == '#' || accidental == '+' || accidental == '-') {
    note += accidental == '-' ? -1 : 1;
    ++r.pos;
  }
  PlayNote(m, state, std::clamp(note, 1, kHighestNote), ReadDuration(r, state));
}

void PlayNumberedNote(Machine& m, MusicReader& r, const PlayState& state) {
  int note = ReadNumber(r);
  double ms = ReadDuration(r, state);
  if (note == 0)
    Rest(m, ms);
  else if (note >= 1 && note <= kHighestNote)
    PlayNote(m, state, note, ms);
}

void SetArticulation(MusicReader& r, PlayState& state) {
  switch (Peek(r)) {
    case 'N':
      state.sounding = 7.0 / 8;
      break;
    case 'L':
      state.sounding = 1.0;
      break;
    case 'S':
      state.sounding = 3.0 / 4;
      break;
    case 'F':
    case 'B':
      break;
    default:
      return;  // not an M command: leave the character to the main loop
  }
  ++r.pos;
}

}  // namespace

void Sound(Machine& m, int frequency, double ticks) {
  m.speaker.log.push_back({frequency, ticks * kMillisecondsPerTick});
}

void Play(Machine& m, std::string_view music) {
  PlayState state;
  MusicReader r{music};
  while (Peek(r) != '\0') {
    char command = Peek(r);
    ++r.pos;
    switch (command) {
      case 'A':
      case 'B':
      case 'C':
      case 'D':
      case 'E':
      case 'F':
      case 'G':
        PlayLetter(m, r, state, command);
        break;
      case 'N':
        PlayNumberedNote(m, r, state);
        break;
      case 'P':
        Rest(m, ReadDuration(r, state));
        break;
      case 'T':
        SetIfWithin(state.tempo, ReadNumber(r), 32, 255);
        break;
      case 'O':
        SetIfWithin(state.octave, ReadNumber(r), 0, 6);
        break;
      case 'L':
        SetIfWithin(state.length, ReadNumber(r), 1, 64);
        break;
      case '<':
        state.octave = std::max(state.octave - 1, 0);
        break;
      case '>':
        state.octave = std::min(state.octave + 1, 6);
        break;
      case 'M':
        SetArticulation(r, state);
        break;
      default:
        break;  // anything else is not music
    }
  }
}

}  // namespace tbx
