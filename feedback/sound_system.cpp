// The game's sound: effects on the game's signals, the rain and ambient loops, the sound switch.
#include "feedback/sound_system.h"

#include <algorithm>
#include <cmath>

#include "feedback/settings_data.h"
#include "feedback/settings_ui.h"
#include "framework/data/game_data.h"
#include "framework/signals/signals.h"
#include "garden/garden_bed_component.h"
#include "platform/audio/audio.h"
#include "platform/loop/engine.h"
#include "platform/time/time.h"
#include "player/player_component.h"

namespace {

// Loudness of each effect, before the distance to the cloud.
constexpr float kCoin = 0.4f, kBed = 0.8f, kCrop = 0.5f, kHit = 0.4f, kSale = 0.5f, kMoney = 0.55f, kUpgrade = 0.8f,
                kButton = 0.55f;

}  // namespace

void SoundSystem::OnInit() {
  platform::Audio& audio = platform::Audio::Current();
  audio.Reset();
  ready_ = true;
  // The time away played at a launch is heard of by nobody: the sounds are made when watching starts.
  if (platform::Engine::Watched()) MakeSounds();

  // The stored switch applies from the first frame: the panel may not have started yet.
  OnSoundStateChanged(settings ? Snippets::Settings::SettingsData().SoundState() : true);
  if (settings) settings->OnSoundStateChanged.Subscribe([this](bool on) { OnSoundStateChanged(on); }, this);

  platform::Signals::Get<CoinTransitionSignal>().Subscribe(
      [this](platform::Vector3) { PlaySpaced(SoundCue::CoinPaid, kCoin, 0.07, 0.025f, 16); }, this);
  platform::Signals::Get<BoughtGardenSignal>().Subscribe([this] { Play(SoundCue::BedBought, kBed); }, this);
  platform::Signals::Get<CultureGrownSignal>().Subscribe(
      [this](GardenBedComponent* bed) {
        PlaySpaced(SoundCue::CropReady, kCrop * Nearness(bed->transform().position()), 0.1, 0.04f, 6);
      },
      this);
  platform::Signals::Get<CultureHitSignal>().Subscribe(
      [this](GardenBedComponent* bed) {
        PlaySpaced(SoundCue::ScytheHit, kHit * Nearness(bed->transform().position()), 0.04);
      },
      this);
  platform::Signals::Get<SpawnMoneySignal>().Subscribe([this](int) { PlaySpaced(SoundCue::Sale, kSale, 0.08); }, this);
  platform::Signals::Get<GetMoneySignal>().Subscribe(
      [this](int) { PlaySpaced(SoundCue::MoneyCollected, kMoney, 0.06, 0.04f, 8); }, this);
  platform::Signals::Get<VibrationSignal>().Subscribe([this] { Play(SoundCue::Upgrade, kUpgrade); }, this);
  platform::Button::onAnyClick.Subscribe([this](platform::Button&) { Play(SoundCue::ButtonPress, kButton); }, this);
}

void SoundSystem::MakeSounds() {
  if (made_) return;
  made_ = true;
  platform::Audio& audio = platform::Audio::Current();
  bank_.Build(audio);
  audio.SetLoop(kAmbientChannel, bank_.Id(SoundCue::Ambient), ambientVolume);
}

void SoundSystem::OnDestroy() {
  // The sounds belong to this scene; the backend outlives it.
  if (ready_) platform::Audio::Current().Reset();
}

void SoundSystem::OnSoundStateChanged(bool on) {
  soundOn_ = on;
  platform::Audio::Current().SetMuted(!on);
}

void SoundSystem::OnUpdate() {
  if (!made_) {
    if (!platform::Engine::Watched()) return;
    MakeSounds();
  }
  const PlayerComponent* cloud = game ? game->PlayerComponent : nullptr;
  const bool raining = cloud && cloud->raining;
  const float dt = platform::Time::deltaTime();
  const float before = rainLevel_;
  if (raining)
    rainLevel_ = std::min(1.0f, rainLevel_ + (rainFadeIn > 0 ? dt / rainFadeIn : 1.0f));
  else
    rainLevel_ = std::max(0.0f, rainLevel_ - (rainFadeOut > 0 ? dt / rainFadeOut : 1.0f));
  if (rainLevel_ == before) return;
  platform::Audio& audio = platform::Audio::Current();
  if (rainLevel_ > 0)
    audio.SetLoop(kRainChannel, bank_.Id(SoundCue::Rain), rainVolume * rainLevel_);
  else
    audio.SetLoop(kRainChannel, platform::kNoSound, 0);
}

void SoundSystem::Play(SoundCue cue, float gain, float pitch) {
  // Nothing is heard of the time away played out at once.
  if (!soundOn_ || gain <= 0 || !platform::Engine::Watched()) return;
  MakeSounds();
  platform::Audio::Current().Play(bank_.Id(cue), gain, pitch);
}

void SoundSystem::PlaySpaced(SoundCue cue, float gain, double gap, float climb, int steps) {
  Spacing& s = spacing_[static_cast<std::size_t>(cue)];
  const double now = platform::Time::time();
  // A refused play leaves the spacing untouched, so a dense stream is thinned, not blocked: coins
  // every 0.03 s with a gap of 0.07 play at 0, 0.09 and 0.18 s.
  if (now - s.last < gap) return;
  // A pause of a few gaps ends the run.
  s.run = now - s.last < gap * 5 ? std::min(s.run + 1, steps) : 0;
  // Updated only after the run was worked out from the old time. This happens with sound off too,
  // because the switch is checked later, in Play.
  s.last = now;
  Play(cue, gain, 1.0f + climb * static_cast<float>(s.run));
}

float SoundSystem::Nearness(platform::Vector3 where) const {
  const PlayerComponent* cloud = game ? game->PlayerComponent : nullptr;
  if (!cloud) return 1;
  const platform::Vector3 c = cloud->transform().position();
  // Distance over the ground only; the cloud's height does not make a bed quieter.
  const float d = std::hypot(where.x - c.x, where.z - c.z);
  constexpr float kNear = 8, kFar = 30, kFarGain = 0.2f;
  if (d <= kNear) return 1;
  if (d >= kFar) return kFarGain;
  // A straight line between the two limits: at distance 19, halfway from 8 to 30, the result is 1
  // - 0.8 * 11 / 22 = 0.6.
  return 1.0f - (1.0f - kFarGain) * (d - kNear) / (kFar - kNear);
}
