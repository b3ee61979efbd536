// The game's signal vocabulary: every signal type and its payload.
#pragma once

#include "platform/core/math.h"
#include "platform/signals/signal_hub.h"

class GardenBedComponent;
class WaterWorkerZone;

// Garden beds.
struct BuyingGardenBedSignal : platform::Signal<GardenBedComponent*> {};
struct StopBuyingGardenBedSignal : platform::Signal<> {};
struct BoughtGardenSignal : platform::Signal<> {};
struct WateringSignal : platform::Signal<GardenBedComponent*> {};
struct StopWateringSignal : platform::Signal<GardenBedComponent*> {};
struct CultureGrowthSignal : platform::Signal<GardenBedComponent*> {};
struct CultureCollectedSignal : platform::Signal<> {};
// The crop of a bed has finished growing; a worker's scythe has hit a crop. Heard by the sounds.
struct CultureGrownSignal : platform::Signal<GardenBedComponent*> {};
struct CultureHitSignal : platform::Signal<GardenBedComponent*> {};

// Money.
struct SpawnMoneySignal : platform::Signal<int> {};
struct GetMoneySignal : platform::Signal<int> {};
struct SpendMoneySignal : platform::Signal<int> {};
struct UpdateTextSignal : platform::Signal<> {};
struct TutorialSellSignal : platform::Signal<int> {};
struct CoinTransitionSignal : platform::Signal<platform::Vector3> {};

// Zones and upgrade panels.
struct BuyingWorkerSignal : platform::Signal<> {};
struct StopBuyingWorkerSignal : platform::Signal<> {};
struct OpenWaterUpgradesSignal : platform::Signal<> {};
struct CloseWaterUpgradesSignal : platform::Signal<> {};

// Haptics.
struct VibrationSignal : platform::Signal<> {};
struct TickVibrationSignal : platform::Signal<> {};
struct StopTickVibrationSignal : platform::Signal<> {};

// Declared for completeness; nothing sends or receives them.
struct SellCultureSignal : platform::Signal<int> {};
struct SpawnWaterWorkerSignal : platform::Signal<WaterWorkerZone*> {};
