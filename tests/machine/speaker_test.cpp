/*
 * Plays notes and music strings on a fresh Machine and compares the tones collected in its speaker
 * log, so frequencies and lengths are checked without any sound.
 */
#include "machine/speaker.h"

#include <gtest/gtest.h>

#include <vector>

namespace tbx {
namespace {

// The sizes are asserted first because the loop indexes both lists. Frequencies may be 1 off,
// since the expected ones are whole numbers.
void ExpectTones(const std::vector<Tone>& actual, const std::vector<Tone>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(actual[i].frequency, expected[i].frequency, 1) << "tone " << i;
    EXPECT_NEAR(actual[i].milliseconds, expected[i].milliseconds, 0.01) << "tone " << i;
  }
}

// Sound counts in ticks of 1/18.2 s: 1 tick is 54.945 ms, and 9.1 ticks are 500 ms.
TEST(Speaker, SoundAppendsOneToneOfClockTicks) {
  Machine m;
  m.speaker.log.push_back({440, 10});
  Sound(m, 100, 1);
  Sound(m, 800, 9.1);
  ExpectTones(m.speaker.log, {{440, 10}, {100, 54.945}, {800, 500}});
}

// At tempo 240 an eighth lasts 125 ms and a half 500 ms; a normal note sounds for 7/8 of
// its time and rests for the other 1/8.
TEST(Speaker, WarningTuneGivesItsNotesAndRests) {
  Machine m;
  Play(m, "T240 o2 P2 P8 L8 GGG L2 E-P24 P8 L8 FFF L2 D");
  // 125 ms splits into 109.375 of sound and 15.625 of rest, 500 ms into 437.5 and 62.5.
  const Tone g{196, 109.375}, f{175, 109.375}, eighthGap{0, 15.625};
  const Tone eFlat{156, 437.5}, d{147, 437.5}, halfGap{0, 62.5};
  // clang-format off
  ExpectTones(m.speaker.log, {{0, 500}, {0, 125},                        // P2 P8
                              g, eighthGap, g, eighthGap, g, eighthGap,  // GGG
                              eFlat, halfGap,                            // E-
                              {0, 41.667}, {0, 125},                     // P24 P8
                              f, eighthGap, f, eighthGap, f, eighthGap,  // FFF
                              d, halfGap});                              // D
  // clang-format on
}

TEST(Speaker, PlayCommands) {
  struct Case {
    const char* music;
    std::vector<Tone> tones;
  };
  // A quarter lasts 500 ms at first, in octave 4. ML leaves no rest and MS sounds 3/4 of the time.
  // Each dot multiplies by 1.5, so P4.. is 500 x 2.25 = 1125. T300, O7 and L65 change nothing.
  const Case cases[] = {
      {"O3 A", {{440, 437.5}, {0, 62.5}}},
      {"ml o3 a", {{440, 500}}},
      {"MS L8 O3 C", {{262, 187.5}, {0, 62.5}}},
      {"ML N46 N0 N37", {{440, 500}, {0, 500}, {262, 500}}},
      {"ML A", {{880, 500}}},
      {"ML O3 A# B- A+", {{466, 500}, {466, 500}, {466, 500}}},
      {"ML O3 C-", {{247, 500}}},
      {"ML O3 > A < < A", {{880, 500}, {220, 500}}},
      {"ML O0 < C O6 > B", {{33, 500}, {3951, 500}}},
      {"ML O3 A8. A16 L2 A", {{440, 375}, {440, 125}, {440, 1000}}},
      {"ML P4.. P", {{0, 1125}, {0, 500}}},
      {"ML T60 O3 A", {{440, 1000}}},
      {"ML T300 O7 L65 A", {{880, 500}}},
      {"ML MF MB xyz; O3 A", {{440, 500}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.music);
    Machine m;
    Play(m, c.music);
    ExpectTones(m.speaker.log, c.tones);
  }
}

}  // namespace
}  // namespace tbx
