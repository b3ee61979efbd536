/*
 * Sorts the systems of a state and its joined states into one list per phase, so a phase call
 * reaches just the systems that override its hook. Setup builds the lists at construction and
 * again after ContactStates; the phase methods then walk them. Each walk first copies the shared
 * pointer to the lists, which keeps them alive if a hook causes a rebuild.
 */
#include "framework/states/game_state.h"

#include <cstring>
#include <memory>

#include "platform/loop/engine.h"

namespace Velbrook {

namespace {

struct HookName {
  const char* name;
  unsigned bit;
};
constexpr HookName kHooks[] = {
    {"OnGameStart", kOnGameStart},   {"OnStateEnter", kOnStateEnter}, {"OnInit", kOnInit},
    {"OnUpdate", kOnUpdate},         {"OnLateUpdate", kOnLateUpdate}, {"OnFixedUpdate", kOnFixedUpdate},
    {"OnCustomTick", kOnCustomTick}, {"OnStateExit", kOnStateExit},   {"OnGameEnd", kOnGameEnd},
};

// Keeps the order of `all`, so systems are called in the order they were gathered.
void Collect(const std::vector<IGameSystem*>& all, const char* hook, std::vector<IGameSystem*>& out) {
  out.clear();
  for (IGameSystem* s : all)
    if (GameState::Data::IsOverride(s, hook)) out.push_back(s);
}

template <class F>
void Walk(const std::vector<IGameSystem*>& list, F call) {
  // Index loop over a stable copy: a hook may change state, which never alters the lists of a
  // state that already exists, but may rebuild this one's data.
  for (std::size_t i = 0; i < list.size(); ++i) call(list[i]);
}

}  // namespace

// A name missing from kHooks counts as not overridden, so a misspelt hook leaves its phase list
// empty.
bool GameState::Data::IsOverride(const IGameSystem* system, const char* methodName) {
  for (auto& h : kHooks)
    if (std::strcmp(h.name, methodName) == 0) return (system->OverriddenHooks() & h.bit) != 0;
  return false;
}

GameState::Data::Data(const std::vector<IGameSystem*>& systems) : systems_(systems) {
  Collect(systems_, "OnGameStart", starting_);
  Collect(systems_, "OnStateEnter", entering_);
  Collect(systems_, "OnInit", initing_);
  Collect(systems_, "OnStateExit", exiting_);
  Collect(systems_, "OnGameEnd", ending_);
}

void GameState::Data::FillFrameLists() {
  Collect(systems_, "OnUpdate", updating_);
  Collect(systems_, "OnLateUpdate", lateUpdating_);
  Collect(systems_, "OnFixedUpdate", fixedUpdating_);
  Collect(systems_, "OnCustomTick", ticking_);
}

GameState::GameState(GameStateID id, std::vector<IGameSystem*> systems) : id_(id), systems_(std::move(systems)) {
  statesIncludingSubstates_ = {this};
  Setup();
}

GameState::~GameState() = default;

void GameState::Setup() {
  std::vector<IGameSystem*> all;
  // Takes each listed state's own systems, not those of its substates; a state listed twice has
  // its systems called twice.
  for (GameState* s : statesIncludingSubstates_) all.insert(all.end(), s->systems_.begin(), s->systems_.end());
  data_ = std::make_shared<Data>(all);
  // The per-frame half is handed back to the main thread and runs after this frame's updates.
  std::weak_ptr<Data> weak = data_;
  if (platform::Engine::HasCurrent())
    platform::Engine::Current().RunLater([weak] {
      // The weak pointer makes this call do nothing when the state is gone or a newer Setup has
      // replaced its lists.
      if (auto d = weak.lock()) d->FillFrameLists();
    });
  else
    data_->FillFrameLists();
}

// New states wrap around the present list: for a state S, begin {A} and end {B} give A, S, B, and
// a later begin {C} gives C, A, S, B.
void GameState::ContactStates(const std::vector<GameState*>& begin, const std::vector<GameState*>& end) {
  std::vector<GameState*> joined = begin;
  joined.insert(joined.end(), statesIncludingSubstates_.begin(), statesIncludingSubstates_.end());
  joined.insert(joined.end(), end.begin(), end.end());
  statesIncludingSubstates_ = std::move(joined);
  Setup();
}

void GameState::EnterState(GameStateID id) {
  if (id != id_) return;
  // On the first entry all OnInit calls finish before any OnStateEnter. The lists are taken only
  // afterwards, so a rebuild made by an OnInit is already used for the entry.
  Init();
  auto keep = data_;
  Walk(keep->StateEnteringSystems(), [](IGameSystem* s) { s->OnStateEnter(); });
}

void GameState::ExitState(GameStateID id) {
  if (id != id_) return;
  auto keep = data_;
  Walk(keep->StateExitingSystems(), [](IGameSystem* s) { s->OnStateExit(); });
}

void GameState::Init() {
  // The flag outlives ContactStates, so systems joined after the first Init get no OnInit from
  // this state.
  if (isInited_) return;
  auto keep = data_;
  Walk(keep->InitingSystems(), [](IGameSystem* s) { s->OnInit(); });
  isInited_ = true;
}

void GameState::GameStart() {
  auto keep = data_;
  Walk(keep->StartingSystems(), [](IGameSystem* s) { s->OnGameStart(); });
}
void GameState::GameEnd() {
  auto keep = data_;
  Walk(keep->GameEndingSystems(), [](IGameSystem* s) { s->OnGameEnd(); });
}
void GameState::Update() {
  auto keep = data_;
  for (IGameSystem* s : keep->UpdatingSystems()) s->OnUpdate();
}
void GameState::LateUpdate() {
  auto keep = data_;
  for (IGameSystem* s : keep->LateUpdatingSystems()) s->OnLateUpdate();
}
void GameState::FixedUpdate() {
  auto keep = data_;
  for (IGameSystem* s : keep->FixedUpdatingSystems()) s->OnFixedUpdate();
}
void GameState::CustomTick() {
  auto keep = data_;
  for (IGameSystem* s : keep->TickingSystems()) s->OnCustomTick();
}

}  // namespace Velbrook
