/*
 * Follows a sound from recipe text to samples: parseRecipe turns the text into timed events,
 * render turns the events into PCM, and SoundBank does the reading for a whole directory. Rendered
 * clips are judged by measurement (loudness, peak, zero crossings, power at a frequency) and not
 * against stored audio. Some SoundBank tests read the game's own recipes under scenes/sounds, so
 * editing a recipe there can fail them. The test for broken clips writes a small bank of its own
 * to the temporary directory.
 */
#include "platform/sound/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/sound/loudness.h"
#include "platform/sound/sound_bank.h"

namespace {

// Built from the source directory given at compile time, so the tests find the recipes from
// whatever directory they are run.
const std::filesystem::path kSounds = std::filesystem::path(PW_SOURCE_DIR) / "scenes" / "sounds";

// Takes a linear peak, not a signed sample: 1 gives 0 dB, 0.5 about -6 dB, and 0 gives minus
// infinity, so a silent clip fails a lower bound.
double dbfs(float peak) {
  return 20 * std::log10(peak);
}

TEST(Recipe, ReadsEveryCommand) {
  const pw::Recipe r = pw::parseRecipe(R"(# a test clip
clip length=2 loop stereo peak=-6 kind=music
set wave=triangle attack=0.01 release=0.2
tone at=0.1 dur=0.2 freq=A4 vol=0.4     # trailing comment
sweep dur=0.3 freq=200 to=800 wave=sine vibrato=6 depth=0.05 pan=-1
noise dur=0.5 to=300
notes at=1 step=0.1 gate=0.5 : C4 - E4*2 C4+G4
repeat times=3 every=0.25
  tone at=0.05 freq=1000
end
)",
                                       "test.txt");
  // The name is the file name without its extension.
  EXPECT_EQ(r.name, "test");
  EXPECT_DOUBLE_EQ(r.length, 2);
  EXPECT_TRUE(r.loop);
  EXPECT_TRUE(r.stereo);
  EXPECT_FLOAT_EQ(r.peakDb, -6);
  EXPECT_EQ(r.kind, pw::ClipKind::music);
  // Tone, sweep and noise give three events. The notes line gives four, since the rest adds none
  // and the chord adds two, and the repeat gives three copies of its one tone.
  ASSERT_EQ(r.events.size(), 3u + 4 + 3);

  // Wave and release come from the set line. The release counts towards end(), so the tone lasts
  // until 0.5 s, and without a sweep endFreq equals freq.
  const pw::SoundEvent& tone = r.events[0];
  EXPECT_EQ(tone.wave, pw::Wave::triangle);
  EXPECT_FLOAT_EQ(tone.freq, 440);
  EXPECT_FLOAT_EQ(tone.endFreq, 440);
  EXPECT_DOUBLE_EQ(tone.envelope.release, 0.2);
  EXPECT_DOUBLE_EQ(tone.end(), 0.1 + 0.2 + 0.2);

  // A setting on the line itself wins over the set line: sine here, although set chose triangle.
  const pw::SoundEvent& sweep = r.events[1];
  EXPECT_EQ(sweep.wave, pw::Wave::sine);
  EXPECT_FLOAT_EQ(sweep.endFreq, 800);
  EXPECT_FLOAT_EQ(sweep.vibratoDepth, 0.05f);
  EXPECT_FLOAT_EQ(sweep.pan, -1);

  const pw::SoundEvent& noise = r.events[2];
  EXPECT_EQ(noise.wave, pw::Wave::noise);
  EXPECT_FLOAT_EQ(noise.freq, 8000);  // default cutoff, not the tone default
  EXPECT_FLOAT_EQ(noise.endFreq, 300);

  // notes: C4 at 1.0, rest, E4 held two steps at 1.2, a chord at 1.4
  const double at[] = {1.0, 1.2, 1.4, 1.4};
  // A note sounds for steps * step * gate: 1 * 0.1 * 0.5 = 0.05 s for C4, and 2 * 0.1 * 0.5 = 0.1
  // s for E4*2. Both notes of the chord share one start and one duration.
  const double dur[] = {0.05, 0.1, 0.05, 0.05};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(r.events[3 + i].at, at[i], 1e-9) << i;
    EXPECT_NEAR(r.events[3 + i].duration, dur[i], 1e-9) << i;
  }
  EXPECT_NEAR(r.events[6].freq, 392.0, 0.01);  // G4

  // A copy starts at its round times every, plus the line's own at: 0.05, 0.30 and 0.55 s.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.events[7 + i].at, 0.05 + 0.25 * i, 1e-9) << i;
}

TEST(Recipe, ErrorsNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"tone freq=440\nbuzz at=0\n", "bad.txt:2: unknown command \"buzz\""},
      {"\n\ntone wave=sinus\n", "bad.txt:3: unknown wave \"sinus\""},
      {"tone freq=H4\n", "bad.txt:1: freq needs Hz or a note name"},
      {"tone dur=-1\n", "bad.txt:1: dur must lie between"},
      {"tone vol=loud\n", "bad.txt:1: vol needs a number, not \"loud\""},
      {"tone colour=red\n", "bad.txt:1: unknown setting \"colour=red\""},
      {"sweep freq=200\n", "bad.txt:1: sweep needs to="},
      {"# fine\nrepeat times=2\ntone\n", "bad.txt:2: repeat without end"},
      {"tone\nend\n", "bad.txt:2: end without repeat"},
      {"notes step=0.1 :\n", "bad.txt:1: notes needs a list"},
      {"notes : C4 X9\n", "bad.txt:1: note needs Hz or a note name, not \"X9\""},
      {"tone : C4\n", "bad.txt:1: only notes takes a list"},
      {"tone\n  : C4\n", "bad.txt:2: a list after ':' belongs to a notes line"},
      {"clip loud\n", "bad.txt:1: unknown clip setting \"loud\""},
      {"clip kind=noisy\n", "bad.txt:1: unknown kind \"noisy\""},
      {"tone at=59.9 dur=1\n", "bad.txt: the clip would last longer than 60 s"},
      {"clip loop kind=music\ntone at=599.9 dur=1\n",
       "bad.txt: the clip would last longer than 600 s"},
      {"repeat times=1000 every=1\ntone\nend\n", "bad.txt:3: a note starts after 600 s"},
  };
  for (const Case& c : cases) {
    try {
      pw::parseRecipe(c.text, "bad.txt");
      ADD_FAILURE() << "no error for: " << c.text;
    } catch (const pw::RecipeError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << "got: " << e.what() << "\nwanted: " << c.message;
    }
  }
}

TEST(Recipe, FrequenciesFromNumbersAndNoteNames) {
  struct Case {
    const char* text;
    float hz;  // 0: not a frequency
  };
  // Note letters may be lower case, but the octave is required, and the whole text must be used
  // up, so "440hz" fails although it begins with a number. A0 lies four octaves below A4: 440 / 16
  // = 27.5.
  const Case cases[] = {{"440", 440},     {"A4", 440},      {"C4", 261.626f}, {"C#5", 554.365f},
                        {"Bb3", 233.08f}, {"c5", 523.251f}, {"A0", 27.5f},    {"H4", 0},
                        {"C", 0},         {"C#", 0},        {"440hz", 0},     {"", 0}};
  for (const Case& c : cases) {
    float hz = 0;
    const bool ok = pw::parseFrequency(c.text, hz);
    EXPECT_EQ(ok, c.hz > 0) << c.text;
    if (ok) {
      EXPECT_NEAR(hz, c.hz, 0.01) << c.text;
    }
  }
}

// A hash inside a word belongs to the note name. One after a space, or at the start of a line,
// begins a comment, so the second line adds no event.
TEST(Recipe, ASharpIsANoteAndAHashAfterASpaceAComment) {
  const pw::Recipe r = pw::parseRecipe("tone freq=C#5 # then a comment\n#tone\n", "s.txt");
  ASSERT_EQ(r.events.size(), 1u);
  EXPECT_NEAR(r.events[0].freq, 554.365f, 0.01);
}

TEST(Synth, RendersTheClipLengthAtItsKindsLoudness) {
  const pw::Recipe r =
      pw::parseRecipe("tone at=0.1 dur=0.3 freq=A4 vol=0.3 release=0.1\n", "a.txt");
  const pw::Pcm pcm = pw::render(r);
  EXPECT_EQ(pcm.channels, 1);
  // The length follows from the last event: 0.1 start + 0.3 held + 0.1 release = 0.5 s, half the
  // sample rate in frames.
  EXPECT_EQ(pcm.frames(), std::size_t(pw::kSampleRate / 2));
  EXPECT_NEAR(pw::measureLoudness(pcm).momentaryMax, pw::loudnessTarget(pw::ClipKind::effect),
              0.01);
  // A steady tone made loud meets its ceiling first.
  const pw::Pcm held =
      pw::render(pw::parseRecipe("clip kind=reward peak=-20\ntone dur=1\n", "b.txt"));
  EXPECT_NEAR(dbfs(pw::truePeak(held)), -20, 0.01);
  // Silence before the note, and ramps to zero at both ends.
  EXPECT_EQ(pcm.samples[pw::kSampleRate / 20], 0.0f);
  EXPECT_NEAR(pcm.samples.front(), 0, 1e-6);
  EXPECT_NEAR(pcm.samples.back(), 0, 1e-6);
  // About 440 zero crossings per second while the note holds.
  int crossings = 0;
  // The window from 0.2 to 0.3 s lies well inside the note, which holds from 0.1 to 0.4 s. The
  // wave crosses zero twice a cycle, so 0.1 s of A4 gives 2 * 440 * 0.1 = 88.
  for (std::size_t i = pw::kSampleRate / 5; i < std::size_t(pw::kSampleRate * 0.3); ++i)
    crossings += (pcm.samples[i - 1] < 0) != (pcm.samples[i] < 0);
  EXPECT_NEAR(crossings, 2 * 440 * 0.1, 4);

  const std::vector<std::int16_t> pcm16 = pcm.toStereo().toInt16();
  // Stereo samples are interleaved, so frame i sits at 2 * i and 2 * i + 1, and a mono clip must
  // give the same value in both. The tolerance of 1 allows for rounding to integers.
  ASSERT_EQ(pcm16.size(), pcm.samples.size() * 2);
  EXPECT_EQ(pcm16[2 * 10000], pcm16[2 * 10000 + 1]);
  EXPECT_NEAR(pcm16[2 * 10000], pcm.samples[10000] * 32767, 1);
}

// The note runs from 0.9 to 1.1 s in a clip of 1 s, so its last 0.1 s must sound at the start. The
// first 0.05 s is searched for it, and 0.2 to 0.7 s must be exactly silent.
TEST(Synth, LoopingClipWrapsItsTailsToTheStart) {
  const pw::Recipe r =
      pw::parseRecipe("clip length=1 loop\ntone at=0.9 dur=0.2 release=0\n", "loop.txt");
  const pw::Pcm pcm = pw::render(r);
  ASSERT_EQ(pcm.frames(), std::size_t(pw::kSampleRate));
  float start = 0, middle = 0;
  for (std::size_t i = 0; i < pw::kSampleRate / 20; ++i) start = std::max(start, pcm.samples[i]);
  for (std::size_t i = 0; i < pw::kSampleRate / 2; ++i)
    middle = std::max(middle, pcm.samples[i + pw::kSampleRate / 5]);
  EXPECT_GT(start, 0.5f * pcm.peak());  // the note rings on past the end, at the start
  EXPECT_EQ(middle, 0.0f);
}

TEST(Synth, StereoPansAndNoiseIsRepeatable) {
  const char* text = "clip stereo\ntone dur=0.2 pan=-1\nnoise at=0.3 dur=0.2 cutoff=2000\n";
  const pw::Pcm a = pw::render(pw::parseRecipe(text, "s.txt"));
  const pw::Pcm b = pw::render(pw::parseRecipe(text, "s.txt"));
  ASSERT_EQ(a.channels, 2);
  // Exact equality over all samples: the noise must come out the same on each render, whatever was
  // rendered before it in the process.
  EXPECT_EQ(a.samples, b.samples);
  float right = 0, noise = 0;
  // Odd indices are the right channel, which a tone panned to -1 must leave at exactly zero. The
  // noise is searched in the same channel from 0.3 to 0.5 s; it sets no pan, so it has to be heard
  // there.
  for (std::size_t i = 0; i < pw::kSampleRate / 5; ++i)
    right = std::max(right, a.samples[2 * i + 1]);
  for (std::size_t i = pw::kSampleRate * 3 / 10; i < pw::kSampleRate / 2; ++i)
    noise = std::max(noise, std::abs(a.samples[2 * i + 1]));
  EXPECT_EQ(right, 0.0f);
  EXPECT_GT(noise, 0.1f);
}

TEST(SoundBank, HoldsEveryClipTheGameNames) {
  const pw::SoundBank bank(kSounds);
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(bank.errors().empty()) << bank.errors().front();
  std::vector<std::string> clips = {"click", "whoosh", "fanfare", "greatjob",
                                    "drill", "hiss",   "music"};
  for (int i = 1; i <= 8; ++i) clips.push_back("fix" + std::to_string(i));
  for (const auto& clip : clips) {
    const pw::Recipe* r = bank.recipe(clip);
    ASSERT_NE(r, nullptr) << clip;
    const pw::Pcm pcm = pw::render(*r);
    EXPECT_NEAR(pcm.seconds(), bank.length(clip), 1.0 / pw::kSampleRate) << clip;
    // As linear peaks the two bounds are about 0.72 and 0.1, which leaves headroom above and rules
    // out a clip that is nearly silent.
    EXPECT_LE(dbfs(pcm.peak()), -2.9) << clip;
    EXPECT_GE(dbfs(pcm.peak()), -20) << clip;
    if (clip != "music") {
      EXPECT_LT(bank.length(clip), 4) << clip;
    }
  }
  EXPECT_TRUE(bank.recipe("music")->streamed());
  EXPECT_GE(bank.length("music"), 150)
      << "the music comes round again within two and a half minutes";
  // Its four sections differ from one another, and the third is the quiet one.
  const pw::Pcm music = pw::render(*bank.recipe("music"));
  const std::size_t section = music.samples.size() / 4;
  // Cuts out one quarter as a clip of its own for measureLoudness. The channel count is set to 2
  // by hand, so the music recipe has to stay stereo.
  auto part = [&](std::size_t k) {
    pw::Pcm p;
    p.channels = 2;
    p.samples.assign(music.samples.begin() + std::ptrdiff_t(k * section),
                     music.samples.begin() + std::ptrdiff_t((k + 1) * section));
    return p;
  };
  const double quiet = pw::measureLoudness(part(2)).momentaryMax;
  for (std::size_t k = 0; k < 4; ++k) {
    if (k != 2) {
      EXPECT_GT(pw::measureLoudness(part(k)).momentaryMax, quiet + 3) << "section " << k + 1;
    }
    // Compares each pair of sections once, sample by sample. An exact repeat would give a largest
    // difference of 0; at least a tenth of the music's peak is required.
    for (std::size_t other = k + 1; other < 4; ++other) {
      float apart = 0;
      for (std::size_t i = 0; i < section; ++i)
        apart = std::max(
            apart, std::abs(music.samples[k * section + i] - music.samples[other * section + i]));
      EXPECT_GT(apart, 0.1f * music.peak()) << "section " << other + 1 << " repeats " << k + 1;
    }
  }
}

// Soft for small ears: the bright waves only low down, where their overtones are not shrill.
TEST(SoundBank, SquareAndSawWavesOnlyBelowC5) {
  const pw::SoundBank bank(kSounds);
  float c5 = 0;
  ASSERT_TRUE(pw::parseFrequency("C5", c5));
  for (const std::string& clip : bank.names())
    for (const pw::SoundEvent& e : bank.recipe(clip)->events) {
      if (e.wave == pw::Wave::square || e.wave == pw::Wave::saw) {
        // Takes the highest pitch the event can reach: the higher end of a sweep, raised by the
        // vibrato. B4 at 493.9 Hz with a depth of 0.05 reaches 518.6 and passes; with 0.06 it
        // reaches 523.5 and fails.
        EXPECT_LT(std::max(e.freq, e.endFreq) * (1 + e.vibratoDepth), c5) << clip;
      }
    }
}

TEST(SoundBank, UnknownAndBrokenClipsAreSilent) {
  const auto dir = std::filesystem::temp_directory_path() / "pw-synth-bank";
  std::filesystem::create_directories(dir);
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // before the bank reads them.
  std::ofstream(dir / "good.txt") << "tone dur=0.4 release=0.1\n";
  std::ofstream(dir / "broken.txt") << "tone\ntone wave=kazoo\n";
  std::ofstream(dir / "notes.md") << "not a recipe\n";
  const pw::SoundBank bank(dir);
  // The directory goes before the first query, so the answers below must come from what the
  // constructor read.
  std::filesystem::remove_all(dir);

  // Names come sorted and only from .txt files. A broken recipe keeps its name but loses all its
  // events, even the valid tone before the bad line, so it renders to nothing. An unknown name
  // gives a null recipe instead, yet both have length 0.
  EXPECT_EQ(bank.names(), (std::vector<std::string>{"broken", "good"}));
  ASSERT_EQ(bank.errors().size(), 1u);
  EXPECT_NE(bank.errors()[0].find("broken.txt:2:"), std::string::npos) << bank.errors()[0];
  EXPECT_DOUBLE_EQ(bank.length("good"), 0.5);
  EXPECT_DOUBLE_EQ(bank.length("broken"), 0);
  EXPECT_TRUE(pw::render(*bank.recipe("broken")).samples.empty());
  EXPECT_EQ(bank.recipe("nothing"), nullptr);
  EXPECT_DOUBLE_EQ(bank.length("nothing"), 0);

  const auto read = pw::readSoundBank(kSounds);
  EXPECT_GT(read->length("click"), 0);
  EXPECT_DOUBLE_EQ(read->length("nothing"), 0);
}

// Noise power around one frequency, averaged over windowed blocks (Goertzel).
double powerAt(const pw::Pcm& pcm, double hz) {
  constexpr std::size_t kBlock = 2048;
  const double w = 2 * 3.141592653589793 * hz / pw::kSampleRate;
  double sum = 0;
  int blocks = 0;
  // Only whole blocks are used, and the samples are read as mono. The clip must hold at least 2048
  // samples, or the division by blocks gives no number.
  for (std::size_t at = 0; at + kBlock <= pcm.samples.size(); at += kBlock, ++blocks) {
    double s1 = 0, s2 = 0;
    for (std::size_t i = 0; i < kBlock; ++i) {
      // The Hann window fades each block to zero at its ends. Without it, the strong noise below
      // the cutoff would leak into the weak reading at 6000 Hz.
      const double hann = 0.5 - 0.5 * std::cos(2 * 3.141592653589793 * double(i) / kBlock);
      const double s = pcm.samples[at + i] * hann + 2 * std::cos(w) * s1 - s2;
      s2 = s1;
      s1 = s;
    }
    // Gets the power at hz from the last two filter states alone, with no complex arithmetic.
    sum += s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
  }
  return sum / blocks;
}

TEST(Synth, NoiseFallsTwelveDecibelsAnOctaveAboveItsCutoff) {
  // No attack and full sustain keep the noise level, so the blocks can be averaged; a single block
  // of noise would scatter too much for these bounds.
  const pw::Pcm pcm =
      pw::render(pw::parseRecipe("noise dur=4 cutoff=1000 attack=0 sustain=1\n", "n.txt"));
  // 3000 to 6000 Hz is one octave, well above the 1000 Hz cutoff. Twelve decibels is a power ratio
  // of about 16.
  const double octave = 10 * std::log10(powerAt(pcm, 3000) / powerAt(pcm, 6000));
  EXPECT_GT(octave, 10.5);
  EXPECT_LT(octave, 14);
  EXPECT_NEAR(10 * std::log10(powerAt(pcm, 200) / powerAt(pcm, 400)), 0, 1.5);  // flat below it
}

}  // namespace
