// The recipes of the game's sounds.
#include "feedback/sound_bank.h"

#include <vector>

using platform::synth::Envelope;
using platform::synth::NoiseSource;
using platform::synth::Track;
using platform::synth::Wave;

namespace {

constexpr int kRate = SoundBank::kSampleRate;

// Note frequencies (equal temperament, A4 = 440 Hz).
constexpr float C5 = 523.25f, E5 = 659.26f, G5 = 783.99f, C6 = 1046.5f, E6 = 1318.5f, G6 = 1568.0f, C7 = 2093.0f,
                G7 = 3136.0f;

// A short bright pluck: quick attack, fast fall.
constexpr Envelope kPluck{0.002f, 0.04f, 0.35f, 0.06f};
// A bell: instant attack, long fall.
constexpr Envelope kBell{0.001f, 0.12f, 0.25f, 0.12f};

Track CoinPaid() {
  Track t(kRate, 0.09f);
  // Equal start and end frequencies hold the pitch steady. The second tone lies a fifth above
  // (3136 / 2093 is about 1.5) and ends 0.03 s sooner.
  t.Tone(0, 0.09f, C7, C7, Wave::Sine, 0.7f, {0.001f, 0.03f, 0.3f, 0.05f});
  t.Tone(0, 0.06f, G7, G7, Wave::Sine, 0.3f, {0.001f, 0.02f, 0.2f, 0.03f});
  // Levelling comes after the last layer, because each added tone changes the peak of the mix.
  t.Normalize(0.9f);
  return t;
}

Track BedBought() {
  // A cheerful rising chime with a soft thump of soil under it.
  Track t(kRate, 0.55f);
  // The thump slides down from 170 to 80 Hz and is over at 0.14 s, just as the third note enters.
  t.Tone(0, 0.14f, 170, 80, Wave::Sine, 0.6f, {0.002f, 0.05f, 0.3f, 0.06f});
  const float notes[] = {C5, E5, G5, C6};
  for (int i = 0; i < 4; ++i) {
    // Notes enter at 0, 0.07, 0.14 and 0.21 s, and each is given the time left to the end of the
    // track, so the last gets 0.34 s.
    const float at = 0.07f * static_cast<float>(i);
    t.Tone(at, 0.55f - at, notes[i], notes[i], Wave::Triangle, 0.45f, kBell);
    // An octave above the note, quieter and shorter: 0.3 s for the first note, 0.195 s for the
    // last.
    t.Tone(at, 0.3f - at * 0.5f, notes[i] * 2, notes[i] * 2, Wave::Sine, 0.15f, kBell);
  }
  t.Normalize(0.9f);
  return t;
}

Track Rain() {
  // A soft, steady patter with droplets ticking in it; two seconds that loop. The hiss is kept
  // low and dark (most of it under 3 kHz) so that the effects stay in front of it.
  const float crossfade = 0.25f;
  Track t(kRate, 2.0f + crossfade);
  t.Noise(0, t.seconds(), 400, 2600, 0.6f, {0, 0, 1, 0}, 11);
  t.Noise(0, t.seconds(), 150, 900, 0.45f, {0, 0, 1, 0}, 12);
  NoiseSource place(13);
  for (int i = 0; i < 70; ++i) {
    const float at = place.Range(0, t.seconds() - 0.03f);
    const float f = place.Range(1400, 3000);
    t.Tone(at, 0.025f, f, f * 0.6f, Wave::Sine, place.Range(0.08f, 0.22f), {0.001f, 0.01f, 0.2f, 0.012f});
  }
  t.MakeLoop(crossfade);
  t.Normalize(0.8f);
  return t;
}

Track CropReady() {
  // Two bubbly rising "bloops" and a sparkle.
  Track t(kRate, 0.42f);
  t.Tone(0, 0.13f, 380, 820, Wave::Sine, 0.6f, {0.005f, 0.04f, 0.6f, 0.05f});
  // Starts 0.02 s before the first bloop ends, so the two run into each other.
  t.Tone(0.11f, 0.2f, 560, 1250, Wave::Sine, 0.55f, {0.005f, 0.05f, 0.5f, 0.08f});
  t.Tone(0.2f, 0.22f, E6, E6, Wave::Sine, 0.25f, kBell, 7, 0.01f);
  t.Normalize(0.85f);
  return t;
}

Track ScytheHit() {
  // A swish of air, then the crunch of stalks and a dull thunk.
  Track t(kRate, 0.17f);
  t.Noise(0, 0.12f, 1800, 8000, 0.55f, {0.04f, 0.04f, 0.4f, 0.04f}, 21);
  // Crunch and thunk both start at 0.06 s, halfway through the swish, so the blow lands inside the
  // movement.
  t.Noise(0.06f, 0.07f, 300, 2500, 0.6f, {0.002f, 0.03f, 0.3f, 0.03f}, 22);
  t.Tone(0.06f, 0.09f, 230, 110, Wave::Triangle, 0.55f, {0.002f, 0.03f, 0.3f, 0.05f});
  t.Normalize(0.85f);
  return t;
}

Track Sale() {
  // "Ka-ching": the drawer's click and two bells.
  Track t(kRate, 0.45f);
  t.Noise(0, 0.03f, 2500, 9000, 0.5f, {0.001f, 0.01f, 0.3f, 0.015f}, 31);
  t.Tone(0.03f, 0.42f, G6, G6, Wave::Sine, 0.5f, kBell);
  // The factor 2.76 is not a whole number, which gives the metallic ring of a bell instead of a
  // plain overtone: 1568 Hz gets a partner near 4328 Hz.
  t.Tone(0.03f, 0.3f, G6 * 2.76f, G6 * 2.76f, Wave::Sine, 0.12f, kBell);
  t.Tone(0.1f, 0.35f, C7, C7, Wave::Sine, 0.5f, kBell);
  t.Tone(0.1f, 0.25f, C7 * 2.76f, C7 * 2.76f, Wave::Sine, 0.1f, kBell);
  t.Normalize(0.85f);
  return t;
}

Track MoneyCollected() {
  // Coins poured into the cloud: a quick run up an arpeggio.
  Track t(kRate, 0.34f);
  const float notes[] = {C6, E6, G6, C7};
  for (int i = 0; i < 4; ++i) {
    // Starts are 0.05 s apart while a note lasts 0.14 s, so neighbours overlap; the last one ends
    // at 0.29 s, inside the 0.34 s track.
    const float at = 0.05f * static_cast<float>(i);
    t.Tone(at, 0.14f, notes[i], notes[i], Wave::Sine, 0.5f, kPluck);
    t.Tone(at, 0.1f, notes[i] * 2, notes[i] * 2, Wave::Triangle, 0.12f, kPluck);
  }
  t.Normalize(0.85f);
  return t;
}

Track Upgrade() {
  // A power-up sweep under a bright major arpeggio.
  Track t(kRate, 0.65f);
  // The sweep climbs two octaves, from 260 to 1040 Hz, at a low level that leaves the arpeggio in
  // front.
  t.Tone(0, 0.4f, 260, 1040, Wave::Square, 0.18f, {0.01f, 0.1f, 0.7f, 0.15f}, 9, 0.02f);
  const float notes[] = {C5, E5, G5, C6, E6};
  for (int i = 0; i < 5; ++i) {
    const float at = 0.06f * static_cast<float>(i);
    t.Tone(at, 0.65f - at, notes[i], notes[i], Wave::Triangle, 0.35f, kBell);
  }
  // Enters 0.06 s after the last arpeggio note, at 0.24 s, and so continues the run as its sixth
  // step; it ends exactly with the track.
  t.Tone(0.3f, 0.35f, G6, G6, Wave::Sine, 0.2f, kBell, 6, 0.01f);
  t.Normalize(0.9f);
  return t;
}

Track ButtonPress() {
  // A soft, short pop.
  Track t(kRate, 0.06f);
  t.Tone(0, 0.06f, 950, 480, Wave::Sine, 0.7f, {0.001f, 0.02f, 0.3f, 0.03f});
  t.Noise(0, 0.008f, 2000, 8000, 0.15f, {0.001f, 0.003f, 0.3f, 0.004f}, 41);
  t.Normalize(0.8f);
  return t;
}

Track Ambient() {
  // A soft wind that swells twice over six seconds, with a few birds; it loops.
  const float crossfade = 0.5f;
  Track t(kRate, 6.0f + crossfade);
  t.Noise(0, t.seconds(), 70, 450, 0.8f, {0, 0, 1, 0}, 51);
  t.Noise(0, t.seconds(), 300, 1200, 0.12f, {0, 0, 1, 0}, 52);
  // The loop is closed before the swell and the birds are added. The swells then span the looped
  // length, and no chirp is blended into the seam; the last one ends at 5.275 s.
  t.MakeLoop(crossfade);
  t.Swell(2, 0.6f);
  const float chirps[] = {1.3f, 1.42f, 4.1f, 4.21f, 4.32f, 5.2f};
  NoiseSource pitch(53);
  for (float at : chirps) {
    // Each chirp draws its own base pitch and rises by 35 percent, for example from 3000 to 4050
    // Hz.
    const float f = pitch.Range(2600, 3300);
    t.Tone(at, 0.075f, f, f * 1.35f, Wave::Sine, 0.18f, {0.006f, 0.02f, 0.7f, 0.03f}, 35, 0.03f);
  }
  t.Normalize(0.7f);
  return t;
}

}  // namespace

const char* SoundBank::Name(SoundCue cue) {
  switch (cue) {
    case SoundCue::CoinPaid:
      return "coin paid";
    case SoundCue::BedBought:
      return "bed bought";
    case SoundCue::Rain:
      return "rain (loop)";
    case SoundCue::CropReady:
      return "crop ready";
    case SoundCue::ScytheHit:
      return "scythe hit";
    case SoundCue::Sale:
      return "sale at the barn";
    case SoundCue::MoneyCollected:
      return "money collected";
    case SoundCue::Upgrade:
      return "upgrade";
    case SoundCue::ButtonPress:
      return "button press";
    case SoundCue::Ambient:
      return "ambient (loop)";
    case SoundCue::Count:
      break;
  }
  return "?";
}

Track SoundBank::Make(SoundCue cue) {
  switch (cue) {
    case SoundCue::CoinPaid:
      return CoinPaid();
    case SoundCue::BedBought:
      return BedBought();
    case SoundCue::Rain:
      return Rain();
    case SoundCue::CropReady:
      return CropReady();
    case SoundCue::ScytheHit:
      return ScytheHit();
    case SoundCue::Sale:
      return Sale();
    case SoundCue::MoneyCollected:
      return MoneyCollected();
    case SoundCue::Upgrade:
      return Upgrade();
    case SoundCue::ButtonPress:
      return ButtonPress();
    case SoundCue::Ambient:
      return Ambient();
    case SoundCue::Count:
      break;
  }
  return Track(kRate, 0);
}

// Must run before Id or Seconds are of use. Both arrays are indexed by the cue's number, so the
// enum has to stay gapless from 0 with Count last.
void SoundBank::Build(platform::Audio& audio) {
  for (int i = 0; i < kCues; ++i) {
    const auto cue = static_cast<SoundCue>(i);
    const Track track = Make(cue);
    const std::vector<std::int16_t> pcm = track.ToPcm16();
    ids_[static_cast<std::size_t>(i)] = audio.AddSound(pcm.data(), pcm.size(), track.sampleRate());
    seconds_[static_cast<std::size_t>(i)] = track.seconds();
  }
}
