// Tests of Bootstrap: one instance, installers and injection, restarts, the camera installer.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/framework_fixture.h"
#include "framework/states/game_system_with_screen.h"
#include "framework/ui/game_ui_screen.h"
#include "platform/render/camera.h"

using namespace Velbrook;
using testing_support::FrameworkScene;
using testing_support::Recorder;
using testing_support::Trace;
using V = std::vector<std::string>;

namespace {

// The fixture already holds a Bootstrap, so the component added here is the duplicate.
TEST(BootstrapTest, ADuplicateIsReportedAndRemovedAndTheFirstSurvives) {
  platform::LogCapture capture;
  FrameworkScene s;
  auto* second = s.engine.scene.CreateObject("SecondBootstrap", s.root);
  second->AddComponent<Bootstrap>();
  // The Ref turns false once its object is destroyed, which a raw pointer could not show.
  platform::Ref<platform::GameObject> secondRef = second;
  s.State(GameStateID::Game);
  s.Start();
  EXPECT_EQ(Bootstrap::Instance, s.bootstrap);
  EXPECT_FALSE(secondRef);
  // Counting the errors as well as comparing their text proves that the duplicate is reported
  // exactly once.
  int errors = 0;
  for (auto& l : capture.Lines())
    if (l.level == platform::LogLevel::Error) {
      ++errors;
      EXPECT_EQ(l.text,
                "Found duplicate Singleton in scene hierarchy. Type of: Bootstrap and GO name: SecondBootstrap!");
    }
  EXPECT_EQ(errors, 1);
}

// Writes to the same trace as the recorder systems, so one list shows the order of installers and
// system calls together.
struct OrderedInstaller : Installer {
  int order;
  std::string name;
  OrderedInstaller(int o, std::string n) : order(o), name(std::move(n)) {}
  int Order() const override { return order; }
  void Process() override { Trace().push_back("install " + name); }
};

TEST(BootstrapTest, StartUpRunsInstallersAscendingThenPreStartStartAndLaunch) {
  FrameworkScene s;
  auto* extra = s.engine.scene.CreateObject("Extra", s.root);
  // Added in descending order, 500 before 0, so the expected trace can come only from sorting by
  // Order and not from the order of creation.
  extra->AddComponent<OrderedInstaller>(500, "late");
  extra->AddComponent<OrderedInstaller>(0, "early");
  auto& game = s.State(GameStateID::Game);
  s.System<Recorder<1>>(game);
  // The build is ended by hand instead of through Start, so that the pre-start handler can
  // subscribe before the first frame runs the start-up.
  s.engine.scene.EndBuild();
  Bootstrap::Instance->GamePreStartEvent.Subscribe([] { Trace().push_back("pre-start"); });
  s.engine.Frame(1.0f / 60);
  EXPECT_EQ(Trace(),
            (V{"install early", "install late", "pre-start", "S1.OnGameStart", "S1.OnInit", "S1.OnStateEnter"}));
  ASSERT_NE(Bootstrap::Instance->PlayerData(), nullptr);
  EXPECT_EQ(Bootstrap::Instance->PlayerData()->Money, 25);
}

struct ScreenA : UIScreen {};
// The two getters open inherited members to the test, which compares them by address.
struct NeedsScreen : GameSystemWithScreen<ScreenA> {
  CLOUDACRE_SYSTEM(NeedsScreen)
  ScreenA* got() const { return screen; }
  GameConfig* cfg() const { return config; }
};

TEST(BootstrapTest, InjectionHandsEverySystemTheSharedRecordsAndItsScreen) {
  FrameworkScene s;
  auto* ui = s.engine.scene.CreateObject("ScreenA", s.root);
  auto& screen = ui->AddComponent<ScreenA>();
  auto& game = s.State(GameStateID::Game);
  auto& sys = s.System<NeedsScreen>(game);
  s.Start();
  // These are pointer comparisons: a system must receive the shared object itself, since a copy
  // with equal contents would miss later changes.
  EXPECT_EQ(sys.got(), &screen);
  EXPECT_EQ(sys.cfg(), &s.config);
  EXPECT_EQ(sys.player, Bootstrap::Instance->PlayerData());
  EXPECT_EQ(sys.game, Bootstrap::Instance->GameData());
}

// First and Second both convert to Base, so either one fits the field that TakesBase declares.
struct Base : IInjectable {};
struct First : Base {};
struct Second : Base {};
struct TakesBase : GameSystem {
  CLOUDACRE_SYSTEM(TakesBase)
  Base* base = nullptr;
  void DeclareInjections(Injector& i) override {
    // The base call keeps the inherited fields declared; an override without it would ask for the
    // new field alone.
    GameSystem::DeclareInjections(i);
    i.Field(base);
  }
};

TEST(BootstrapTest, TheLastCompatibleInjectionWins) {
  FrameworkScene s;
  First first;
  Second second;
  auto& game = s.State(GameStateID::Game);
  auto& sys = s.System<TakesBase>(game);
  // The list has to be in place before Start, which carries out the injection. Both entries fit
  // the field, and the later one must overwrite the earlier.
  s.engine.scene.FindObjectOfType<InjectionsInstaller>(true)->additionalInjections = {&first, &second};
  s.Start();
  EXPECT_EQ(sys.base, &second);
}

TEST(BootstrapTest, TwoSystemsOfOneClassStopTheStart) {
  FrameworkScene s;
  auto& game = s.State(GameStateID::Game);
  s.System<Recorder<1>>(game);
  s.System<Recorder<1>>(game);
  // Ending the build outside the EXPECT_THROW shows that the exception comes from the first frame
  // and not from building the scene.
  s.engine.scene.EndBuild();
  EXPECT_THROW(s.engine.Frame(1.0f / 60), std::runtime_error);
}

TEST(BootstrapTest, GameRestartRunsGameEndAndASaveBeforeTheSceneReloads) {
  FrameworkScene s;
  auto& game = s.State(GameStateID::Game);
  s.System<Recorder<1>>(game);
  s.Start();
  int reloadedWith = -1;
  // Replaces the real scene load with a record of the index. The lambda holds references to
  // locals, so the loader is reset before the test returns.
  Bootstrap::SceneLoader() = [&](int i) {
    Trace().push_back("reload");
    reloadedWith = i;
  };
  Bootstrap::Instance->SaveEvent.Subscribe([] { Trace().push_back("save"); });
  // Drops the calls traced during start-up, so that entry 0 is the first call made by the restart.
  Trace().clear();
  Bootstrap::Instance->GameRestart(3);
  s.engine.Frame(1.0f / 60);
  Bootstrap::SceneLoader() = nullptr;
  EXPECT_EQ(reloadedWith, 3);
  ASSERT_GE(Trace().size(), 3u);
  EXPECT_EQ(Trace()[0], "S1.OnGameEnd");
  EXPECT_EQ(Trace()[1], "save");
  EXPECT_TRUE(s.prefs.HasKey("saveKey"));
}

TEST(CameraInstallerTest, FitKeepsTheTargetHorizontalViewAndIsIdempotent) {
  struct Case {
    float base, targetAspect, screenAspect;
  };
  for (Case c : {Case{60, 1080.0f / 1920, 1080.0f / 1920}, Case{60, 1080.0f / 1920, 1080.0f / 2340},
                 Case{60, 1080.0f / 1920, 1.0f}}) {
    float v = CameraInstaller::FitValue(c.base, c.targetAspect, c.screenAspect);
    const double d2r = 3.14159265358979 / 180.0;
    // The tangent of half the horizontal angle is the tangent of half the vertical angle times the
    // aspect. For 60 degrees at 1080x1920 that is 0.577 * 0.5625 = 0.325; at 1080x2340 the same
    // width needs 0.325 / 0.4615 = 0.704, a vertical view of about 70.3 degrees.
    double targetHalfH = std::atan(std::tan(c.base * d2r / 2) * c.targetAspect);
    double fittedHalfH = std::atan(std::tan(v * d2r / 2) * c.screenAspect);
    EXPECT_NEAR(targetHalfH, fittedHalfH, 1e-5) << "horizontal view kept";
  }
  EXPECT_NEAR(CameraInstaller::FitValue(60, 0.5625f, 0.5625f), 60.0f, 1e-4);

  FrameworkScene s;
  auto* camGo = s.engine.scene.CreateObject("Camera", s.root);
  auto& cam = camGo->AddComponent<platform::Camera>();
  cam.fieldOfView = 60;
  auto& fit = s.engine.scene.CreateObject("Cams", s.root)->AddComponent<CameraInstaller>();
  s.engine.input.SetScreenSize({1080, 2340});
  s.State(GameStateID::Game);
  s.Start();
  float once = cam.fieldOfView;
  EXPECT_GT(once, 60.0f) << "a taller screen needs a taller view to keep the width";
  // A second fit on the same screen must start from the camera's original view; starting from the
  // fitted one would widen it again with each call.
  fit.Resize();
  EXPECT_FLOAT_EQ(cam.fieldOfView, once);
  // A window made wider fits again on the next frame.
  s.engine.input.SetScreenSize({1080, 1920});
  s.engine.Frame(1.0f / 60);
  // Returning to 60 shows that the wider view of the taller screen was not taken as the new base.
  EXPECT_NEAR(cam.fieldOfView, 60.0f, 1e-3f);
  platform::LogCapture capture;
  // The installer has already taken up this camera by itself, so adding it by hand must only log
  // the message.
  fit.AddCamera(&cam, true);
  ASSERT_FALSE(capture.Lines().empty());
  EXPECT_EQ(capture.Lines().back().text, "Camera was already added");
}

TEST(CameraInstallerTest, FitInsideKeepsTheTargetHeightOnWiderScreensAndItsWidthOnTallerOnes) {
  FrameworkScene s;
  auto& cam = s.engine.scene.CreateObject("Camera", s.root)->AddComponent<platform::Camera>();
  cam.fieldOfView = 32;
  auto& fit = s.engine.scene.CreateObject("Cams", s.root)->AddComponent<CameraInstaller>();
  // The target aspect is 1080 / 2070 = 0.522. The first screen, 780 / 1688 = 0.462, is narrower
  // and so is fitted by width; the later ones, 0.5625 and 1.78, are wider and keep the 32 degrees.
  fit.targetResolution = {1080, 2070};
  fit.fitInside = true;
  s.engine.input.SetScreenSize({780, 1688});
  s.State(GameStateID::Game);
  s.Start();
  const float target = 1080.0f / 2070;
  EXPECT_NEAR(cam.fieldOfView, CameraInstaller::FitValue(32, target, 780.0f / 1688), 1e-4f) << "taller: the width";
  EXPECT_GT(cam.fieldOfView, 32.0f);
  // Wider screens (the 9:16 window, a landscape one) keep the height the target shows.
  for (platform::Vector2 screen : {platform::Vector2{540, 960}, platform::Vector2{1920, 1080}}) {
    s.engine.input.SetScreenSize(screen);
    s.engine.Frame(1.0f / 60);
    EXPECT_NEAR(cam.fieldOfView, 32.0f, 1e-4f) << screen.x << "x" << screen.y;
  }
}

}  // namespace
