// render_demo: a little farm built in code, to look at the window renderer on its own.
//
//   render_demo [--frames N] [--screenshot FILE] [--width W] [--height H] [--hidden] [--stats]
//               [--press] [--smooth] [--shadow-map N]
//
// Runs N frames (default: until the window closes; 120 with --screenshot), then writes FILE.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/input/joystick.h"
#include "platform/loop/engine.h"
#include "platform/render/animator.h"
#include "platform/render/button.h"
#include "platform/render/camera.h"
#include "platform/render/canvas.h"
#include "platform/render/follow_camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/window.h"
#include "platform/render/image.h"
#include "platform/render/joystick_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/slider.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"

using namespace platform;

namespace {

// Makes a new material on each call, even for a name used before. Objects share one only when they
// are handed the same pointer.
std::shared_ptr<Material> Mat(const char* name, const char* shader, Color c) {
  return std::make_shared<Material>(name, shader, c);
}

// Position, scale and angles are local to the parent, so the pieces of the barn or the worker are
// given relative to that object and move with it. Angles are in degrees. Returns the new object
// for callers that go on to adjust its renderer.
GameObject* Part(Scene& s, GameObject* parent, const char* name, const char* mesh, std::shared_ptr<Material> m,
                 Vector3 pos, Vector3 scale, Vector3 euler = {}) {
  GameObject* go = s.CreateObject(name, parent);
  go->transform().SetLocalPosition(pos);
  go->transform().SetLocalScale(scale);
  go->transform().SetLocalEulerAngles(euler);
  go->AddComponent<MeshRenderer>(mesh, std::move(m));
  return go;
}

// Swings the cloud gently so the demo shows movement and the follow camera.
class Bobbing : public Component {
 public:
  // Sets x and y outright from the running time, so the x and y given in Build last only until the
  // first update, while z is kept. x swings between -1.5 and 1.5 about every 10.5 seconds, y
  // between 3.05 and 3.35 about every 3.7 seconds.
  void Update() override {
    t += Engine::Current().time.deltaTime;
    Vector3 p = transform().localPosition();
    transform().SetLocalPosition({std::sin(t * 0.6f) * 1.5f, 3.2f + std::sin(t * 1.7f) * 0.15f, p.z});
  }
  float t = 0;
};

// Holds everything the demo needs for its whole run: Build fills the scene once, then Step runs
// once per frame. Members are destroyed in reverse order, so the renderer goes before the window
// and the engine with its scene goes last.
struct Demo {
  Engine engine;
  gl::Window window;
  gl::GlRenderer renderer;
  UiPointerRouter router;
  // frame counts finished steps. frames is the number to run, and 0 or less means no limit.
  int frame = 0, frames = 0;
  std::string shot;
  bool stats = false;
  double cpuSum = 0;
  int cpuCount = 0;
  // Borrowed pointers to components in the scene, null until Build sets them. Step animates ring
  // and bar, and the button's handler uses money.
  TextLabel* money = nullptr;
  Image* ring = nullptr;
  Slider* bar = nullptr;

  void Build() {
    Scene& s = engine.scene;
    // Named so that it lives until the end of Build; an unnamed temporary would be gone before the
    // first object is created.
    Scene::BuildScope build(s);
    auto grass = Mat("grass", "lit", {0.55f, 0.8f, 0.36f, 1});
    auto grassDark = Mat("grass_dark", "lit", {0.45f, 0.7f, 0.3f, 1});
    auto path = Mat("path", "lit", {0.93f, 0.82f, 0.6f, 1});
    auto wood = Mat("wood", "lit", {0.72f, 0.5f, 0.32f, 1});
    auto woodDark = Mat("wood_dark", "lit", {0.55f, 0.36f, 0.22f, 1});
    auto barnRed = Mat("barn", "lit", {0.86f, 0.3f, 0.26f, 1});
    auto roof = Mat("roof", "lit", {0.96f, 0.94f, 0.9f, 1});
    auto leaf = Mat("leaf", "lit", {0.36f, 0.72f, 0.3f, 1});
    auto tree = Mat("tree", "lit", {0.38f, 0.7f, 0.35f, 1});
    auto carrot = Mat("carrot", "lit", {1.0f, 0.55f, 0.15f, 1});
    auto water = Mat("water", "lit", {0.35f, 0.7f, 1.0f, 1});
    // The one material in this list with an alpha below 1, for the dome around the flask's water.
    auto glass = Mat("glass", "lit", {0.75f, 0.9f, 1.0f, 0.55f});
    auto skin = Mat("skin", "lit", {1.0f, 0.8f, 0.64f, 1});
    auto shirt = Mat("shirt", "lit", {0.3f, 0.55f, 0.95f, 1});
    auto hat = Mat("hat", "lit", {0.98f, 0.82f, 0.32f, 1});
    auto steel = Mat("steel", "lit", {0.8f, 0.84f, 0.9f, 1});
    auto locked = Mat("locked", "lit", {0.7f, 0.66f, 0.6f, 1});
    auto cloudMat = Mat("cloud", "cloud", {1, 1, 1, 1});
    auto faceMat = Mat("face", "face", {1, 1, 1, 1});

    GameObject* camGo = s.CreateObject("Main Camera");
    auto& cam = camGo->AddComponent<Camera>();
    cam.fieldOfView = 42;
    cam.background = {0.6f, 0.82f, 0.96f, 1};
    s.CreateObject("CameraRig")->AddComponent<CameraRig>();

    // Ground and paths.
    Part(s, nullptr, "Ground", "plane", grass, {0, 0, 0}, {80, 1, 80});
    Part(s, nullptr, "Path", "rounded_box", path, {0, -0.04f, 3.5f}, {2.2f, 0.1f, 30});
    Part(s, nullptr, "Meadow", "rounded_box", grassDark, {-9, -0.02f, 8}, {6, 0.06f, 6});

    // Garden beds: dry, half watered, watered with crops; one for sale.
    int hcolor = Material::PropertyToID("_HColor");
    // Six beds in two columns and three rows: even i goes left and odd i right, and the integer
    // division i / 2 gives the row. Bed 3 has i / 2 = 1, so it stands at x = 3.2, z = -1.5 + 3.4 =
    // 1.9.
    for (int i = 0; i < 6; ++i) {
      float x = (i % 2 == 0) ? -3.2f : 3.2f;
      float z = -1.5f + (i / 2) * 3.4f;
      // Each bed gets its own soil material because each is tinted differently below.
      GameObject* bed =
          Part(s, nullptr, "Bed", "rounded_box", Mat("dry", "soil", {1, 1, 1, 1}), {x, 0.15f, z}, {3.6f, 0.35f, 2.6f});
      float watered = i == 0 ? 0.0f : i == 1 ? 0.5f : 1.0f;
      // Blends from white for a dry bed to brown for a watered one. The half-watered bed 1 comes
      // out at (0.75, 0.6, 0.5).
      bed->GetComponent<MeshRenderer>()->material().SetColor(hcolor,
                                                             Color::Lerp(Color::White(), {0.5f, 0.2f, 0, 1}, watered));
      if (i >= 2 && i < 5)
        for (int k = 0; k < 4; ++k) {
          // k % 2 picks the side and k / 2 the row, so k = 0 lands at (-0.8, -0.55) from the bed's
          // centre and k = 3 at (0.8, 0.55).
          float px = x + ((k % 2) ? 0.8f : -0.8f), pz = z + ((k / 2) ? 0.55f : -0.55f);
          // Turning each plant 37 degrees further than the last (0, 37, 74, 111) keeps the four
          // from looking like copies.
          Part(s, nullptr, "Crop", "crop", leaf, {px, 0.3f, pz}, {0.9f, 1.0f, 0.9f}, {0, 37.0f * k, 0});
          // Only bed 3 shows carrots; the half turn about x puts the cone upside down.
          if (i == 3) Part(s, nullptr, "Carrot", "cone", carrot, {px, 0.36f, pz}, {0.32f, 0.3f, 0.32f}, {180, 0, 0});
        }
      if (i == 5) {
        // Replaces the tinted soil, so the watering colour set above has no effect on the bed for
        // sale.
        bed->GetComponent<MeshRenderer>()->SetSharedMaterial(locked);
        GameObject* ringGo = s.CreateObject("Ring");
        ringGo->transform().SetPosition({x, 0.36f, z});
        // A faint full ring lies under the fill, so the part not yet filled stays visible. Both
        // have the same size and must be changed together, and neither turns to the camera, so
        // they stay flat to their object.
        auto& back = ringGo->AddComponent<Image>("ring", Vector2{2.4f, 2.4f});
        back.faceCamera = false;
        back.SetColor({1, 1, 1, 0.35f});
        GameObject* fillGo = s.CreateObject("Fill", ringGo);
        ring = &fillGo->AddComponent<Image>("ring", Vector2{2.4f, 2.4f});
        ring->faceCamera = false;
        ring->fillMethod = Image::FillMethod::Radial360;
        ring->SetColor({0.35f, 0.95f, 0.45f, 1});
        GameObject* price = s.CreateObject("Price");
        price->transform().SetPosition({x + 0.25f, 1.3f, z});
        auto& label = price->AddComponent<TextLabel>("25");
        label.fontSize = 0.9f;
        label.bold = true;
        label.outlineWidth = 4;
        // The coin hangs on the price label, so moving the label moves both. The label sits 0.25
        // right of the bed's centre and the coin 0.75 left of the label, which puts the pair on
        // either side of the middle.
        GameObject* coin = s.CreateObject("Coin", price);
        coin->transform().SetLocalPosition({-0.75f, 0.0f, 0});
        coin->AddComponent<Image>("coin", Vector2{0.75f, 0.75f});
      }
      if (i == 1) {
        GameObject* barGo = s.CreateObject("WaterBar");
        barGo->transform().SetPosition({x, 1.6f, z});
        bar = &barGo->AddComponent<Slider>();
        bar->size = {1.8f, 0.28f};
        // Only a starting value; Step overwrites it on each frame.
        bar->value = 0.5f;
      }
    }
    // Fence along the beds.
    for (int i = 0; i < 12; ++i) {
      // Twelve posts per side run from z = -3.4 to -3.4 + 11 * 1.05 = 8.15. The rails below are
      // placed by hand to match: centred at 2.4 and 11.6 long, they reach from -3.4 to 8.2, so a
      // change in post count or spacing needs new rail numbers.
      float z = -3.4f + i * 1.05f;
      Part(s, nullptr, "Post", "fence_post", wood, {-5.7f, 0, z}, {1, 1.1f, 1});
      Part(s, nullptr, "Post", "fence_post", wood, {5.7f, 0, z}, {1, 1.1f, 1});
    }
    Part(s, nullptr, "Rail", "cube", woodDark, {-5.7f, 0.6f, 2.4f}, {0.08f, 0.1f, 11.6f});
    Part(s, nullptr, "Rail", "cube", woodDark, {5.7f, 0.6f, 2.4f}, {0.08f, 0.1f, 11.6f});

    // Barn.
    GameObject* barn = s.CreateObject("Barn");
    barn->transform().SetPosition({-3.5f, 0, 12});
    Part(s, barn, "Walls", "rounded_box", barnRed, {0, 1.3f, 0}, {4.2f, 2.6f, 3.4f});
    Part(s, barn, "Roof", "cone", roof, {0, 3.25f, 0}, {4.6f, 1.4f, 4.0f});
    // The walls are 3.4 deep, so their front is at z = -1.7. Centring the door at -1.72 lets it
    // stand out a little instead of sharing the wall's surface.
    Part(s, barn, "Door", "rounded_box", roof, {0, 0.9f, -1.72f}, {1.5f, 1.8f, 0.1f});
    // Water flask.
    GameObject* flask = s.CreateObject("Flask");
    flask->transform().SetPosition({3.8f, 0, 11});
    Part(s, flask, "Base", "cylinder", steel, {0, 0.2f, 0}, {2.6f, 0.4f, 2.6f});
    Part(s, flask, "Water", "cylinder", water, {0, 0.9f, 0}, {1.7f, 1.4f, 1.7f});
    Part(s, flask, "Glass", "sphere", glass, {0, 1.6f, 0}, {2.0f, 2.2f, 2.0f});
    // Trees.
    const Vector3 trees[] = {{-9, 0, 3}, {-10, 0, 11}, {9, 0, 4}, {10, 0, 13}, {-8, 0, -4}, {8.5f, 0, -3}};
    for (Vector3 t : trees) {
      // Adding the offset to t keeps trunk and leaves together, so a tree is moved or added by its
      // one entry in the array.
      Part(s, nullptr, "Trunk", "cylinder", woodDark, t + Vector3{0, 0.6f, 0}, {0.4f, 1.2f, 0.4f});
      Part(s, nullptr, "Leaves", "sphere", tree, t + Vector3{0, 1.9f, 0}, {2.0f, 1.8f, 2.0f});
      Part(s, nullptr, "Leaves", "sphere", tree, t + Vector3{0.5f, 2.6f, 0.2f}, {1.2f, 1.1f, 1.2f});
    }
    // A worker with a scythe.
    GameObject* worker = s.CreateObject("Worker");
    worker->transform().SetPosition({0.6f, 0, 0.8f});
    worker->transform().SetEulerAngles({0, -30, 0});
    Part(s, worker, "Body", "capsule", shirt, {0, 0.75f, 0}, {1.1f, 1.0f, 1.1f});
    Part(s, worker, "Head", "sphere", skin, {0, 1.5f, 0}, {0.55f, 0.55f, 0.55f});
    Part(s, worker, "Hat", "cylinder", hat, {0, 1.76f, 0}, {0.75f, 0.06f, 0.75f});
    Part(s, worker, "HatTop", "cylinder", hat, {0, 1.86f, 0}, {0.42f, 0.2f, 0.42f});
    Part(s, worker, "Handle", "cylinder", wood, {0.42f, 0.9f, 0.1f}, {0.07f, 1.2f, 0.07f}, {0, 0, -15});
    // Uses the same -15 degree tilt as the handle, so the two read as one tool; change both
    // together.
    Part(s, worker, "Blade", "rounded_box", steel, {0.55f, 1.45f, 0.3f}, {0.08f, 0.12f, 0.6f}, {0, 0, -15});
    // Set once here and not cleared later, so the worker walks for the whole run.
    worker->AddComponent<Animator>().SetBool("Walk", true);

    // The player's cloud: a cluster of spheres with a face.
    GameObject* cloud = s.CreateObject("Cloud");
    cloud->transform().SetPosition({0, 3.2f, 3.5f});
    // Moves the Cloud object itself, and with it the puffs, the face and the rain, which are all
    // below it.
    cloud->AddComponent<Bobbing>();
    GameObject* view = s.CreateObject("View", cloud);
    // x, y, z is the offset from the cloud's centre and w the width; the height is 0.9 of w, which
    // flattens each ball slightly.
    struct Puff {
      float x, y, z, w;
    };
    const Puff puffs[] = {{0, 0, 0, 2.0f},
                          {-1.0f, -0.15f, 0.1f, 1.5f},
                          {1.0f, -0.1f, 0.05f, 1.55f},
                          {-0.45f, 0.55f, 0.2f, 1.4f},
                          {0.5f, 0.5f, 0.25f, 1.3f},
                          {0, -0.35f, -0.2f, 1.4f},
                          {-1.6f, -0.35f, 0.2f, 0.9f},
                          {1.6f, -0.3f, 0.2f, 0.95f}};
    for (const auto& p : puffs) {
      GameObject* puff = Part(s, view, "Puff", "sphere", cloudMat, {p.x, p.y, p.z}, {p.w, p.w * 0.9f, p.w});
      puff->GetComponent<MeshRenderer>()->castShadow = true;
    }
    // The change is made on the first puff, and the loop below hands that puff's material instance
    // to the others, so all eight share one material and the same saturation.
    view->child(0)->GetComponent<MeshRenderer>()->material().SetFloat("_Saturation", 0.85f);
    // Goes over every child the view has at this point, so the face must be created after this
    // loop. Made earlier, it would be given the cloud's material.
    for (std::size_t i = 1; i < view->childCount(); ++i)
      view->child(i)->GetComponent<MeshRenderer>()->SetSharedMaterial(
          view->child(0)->GetComponent<MeshRenderer>()->materialInstance());
    // Lies on the negative z side, towards the follow camera, whose offset also has a negative z.
    GameObject* face = Part(s, view, "Face", "quad", faceMat, {0, 0.05f, -1.02f}, {1.3f, 1.3f, 1});
    face->GetComponent<MeshRenderer>()->material().SetTextureOffset("_BaseMap", {0, 0.6f});
    face->GetComponent<MeshRenderer>()->castShadow = false;
    // Rain under the cloud.
    GameObject* rainGo = s.CreateObject("Rain", cloud);
    // The emitter is a child of the cloud, so the rain starts 0.6 below it wherever it swings.
    rainGo->transform().SetLocalPosition({0, -0.6f, 0});
    auto& rain = rainGo->AddComponent<ParticleSystem>();
    rain.settings.rate = 70;
    rain.settings.lifetime = 0.5f;
    rain.settings.speed = 7;
    rain.settings.direction = {0, -1, 0};
    rain.settings.spread = 4;
    rain.settings.gravity = 6;
    rain.settings.emitBox = {2.6f, 0.1f, 1.6f};
    rain.settings.startColor = {0.55f, 0.78f, 1.0f, 0.9f};
    rain.settings.endColor = {0.55f, 0.78f, 1.0f, 0.6f};
    rain.settings.startSize = 0.09f;
    rain.settings.endSize = 0.07f;
    rain.settings.stretch = true;
    rain.Play();
    // Sparkles over the grown bed.
    GameObject* sparkGo = s.CreateObject("Sparkles");
    // These are the coordinates of bed 3, written out by hand, so they must follow any change to
    // the bed layout. The emit box of 2.6 by 1.8 stays inside the bed's 3.6 by 2.6.
    sparkGo->transform().SetPosition({3.2f, 0.8f, 1.9f});
    auto& spark = sparkGo->AddComponent<ParticleSystem>();
    spark.settings.rate = 10;
    spark.settings.lifetime = 1.2f;
    spark.settings.speed = 0.8f;
    spark.settings.spread = 35;
    spark.settings.emitBox = {2.6f, 0.2f, 1.8f};
    spark.settings.startColor = {1, 0.95f, 0.5f, 1};
    // Ends at alpha 0, so the stars fade out instead of vanishing at full strength.
    spark.settings.endColor = {1, 0.9f, 0.4f, 0};
    spark.settings.startSize = 0.35f;
    spark.settings.endSize = 0.1f;
    spark.settings.shape = ParticleSystem::Shape::Star;
    spark.Play();

    auto& follow = s.CreateObject("CloudCamera")->AddComponent<FollowCamera>();
    // Keeps a plain pointer to the cloud's transform, so the cloud has to stay alive as long as
    // this camera rig uses it.
    follow.follow = &cloud->transform();
    follow.lookAt = &cloud->transform();
    follow.followOffset = {0, 15, -12.5f};

    // Screen UI: money bar at the top, an upgrade button, the joystick.
    GameObject* canvasGo = s.CreateObject("Canvas");
    canvasGo->AddComponent<Canvas>();
    GameObject* top = s.CreateObject("MoneyBar", canvasGo);
    auto& anchor = top->AddComponent<UIAnchor>();
    // The anchor is a fraction of the screen measured from the bottom left, so (0.5, 1) is the
    // middle of the top edge, and the negative offset brings the bar down into view. The button
    // uses (0.5, 0) with a positive offset for the same reason.
    anchor.anchor = {0.5f, 1};
    anchor.offset = {0, -120};
    auto& pill = top->AddComponent<Image>("rounded_rect", Vector2{380, 110});
    pill.SetColor({0.12f, 0.2f, 0.35f, 0.55f});
    GameObject* coinIcon = s.CreateObject("Coin", top);
    // The bar is 380 wide, so its left edge is at -190. A coin 96 wide centred at -130 reaches to
    // -178 and stays inside.
    coinIcon->transform().SetLocalPosition({-130, 0, 0});
    coinIcon->AddComponent<Image>("coin", Vector2{96, 96});
    GameObject* moneyGo = s.CreateObject("Money", top);
    moneyGo->transform().SetLocalPosition({30, 0, 0});
    money = &moneyGo->AddComponent<TextLabel>("1250");
    money->fontSize = 72;
    money->bold = true;
    money->outlineWidth = 5;

    GameObject* buttonGo = s.CreateObject("Upgrade", canvasGo);
    auto& bAnchor = buttonGo->AddComponent<UIAnchor>();
    bAnchor.anchor = {0.5f, 0};
    bAnchor.offset = {0, 190};
    auto& button = buttonGo->AddComponent<Button>();
    button.size = {440, 150};
    button.color = {0.35f, 0.82f, 0.35f, 1};
    // The label's text is the only store of the amount: a click reads it back as a number and
    // writes it 100 higher, so 1250 becomes 1350. The handler captures this, which holds because
    // the scene with the button belongs to the same Demo.
    button.onClick += [this] { money->SetNumber(std::atoll(money->text().c_str()) + 100); };
    GameObject* bLabel = s.CreateObject("Label", buttonGo);
    auto& bl = bLabel->AddComponent<TextLabel>("UPGRADE");
    bl.fontSize = 64;
    bl.bold = true;
    bl.outlineWidth = 4;
    bl.outlineColor = {0.1f, 0.35f, 0.1f, 1};
    GameObject* hint = s.CreateObject("Hint", canvasGo);
    auto& hAnchor = hint->AddComponent<UIAnchor>();
    hAnchor.anchor = {0.5f, 0.82f};
    auto& hl = hint->AddComponent<TextLabel>("Fly to the flask to fill up!");
    hl.fontSize = 50;
    hl.outlineWidth = 4;
    GameObject* stickGo = s.CreateObject("Joystick", canvasGo);
    stickGo->AddComponent<Joystick>();
    stickGo->AddComponent<JoystickRenderer>();
    s.CreateObject("View", stickGo);
  }

  // Runs one frame in a fixed order: input, UI routing, simulation, drawing, then the swap. The
  // time step is always 1/60 second whatever the real speed, so 120 frames are 2 seconds of demo
  // time and a given frame number shows the same moment on fast and slow machines.
  void Step() {
    window.PollEvents(engine.input);
    // Comes before the engine's frame, so a press on the UI is handled ahead of this frame's
    // updates.
    router.Process(engine.scene, engine.input);
    engine.Frame(1.0f / 60);
    // The amount grows by 0.5 per second and starts again at 1.2, so a cycle lasts 2.4 seconds. It
    // reaches 1 after 2 seconds, and the remaining 0.4 is a pause before the ring restarts.
    if (ring) ring->SetFillAmount(std::fmod(static_cast<float>(engine.time.time) * 0.5f, 1.2f));
    if (bar) bar->value = 0.5f + 0.5f * std::sin(static_cast<float>(engine.time.time));
    // Read again for each frame so that drawing follows a resized window.
    renderer.SetFramebufferSize(window.framebufferWidth(), window.framebufferHeight());
    renderer.Render(engine.scene);
    // frame is still the count before this step, so steps 0 to 10 are left out of the average and
    // start-up work does not distort it.
    if (frame > 10) {
      cpuSum += renderer.CpuMillisLastFrame();
      ++cpuCount;
    }
    // Raised before the tests below, so frame == frames is true on the last step: with 120 frames,
    // on the 120th.
    ++frame;
    if (!shot.empty() && frame == frames) {
      // Has to come before SwapBuffers, after which the contents of the back buffer are no longer
      // defined.
      bool ok = renderer.Screenshot(shot);
      std::printf("%s %s\n", ok ? "wrote" : "could not write", shot.c_str());
    }
    // Prints on every 60th frame and on the last one. In a run too short to have any samples the
    // average is shown as 0 instead of dividing by zero.
    if (stats && (frame % 60 == 0 || frame == frames))
      std::printf("frame %d: %d draw calls, %d instances, %d particles, render cpu %.2f ms (avg %.2f)\n", frame,
                  renderer.DrawCallsLastFrame(), renderer.InstancesLastFrame(), renderer.ParticlesLastFrame(),
                  renderer.CpuMillisLastFrame(), cpuCount ? cpuSum / cpuCount : 0.0);
    window.SwapBuffers();
  }
};

// The browser's main loop takes a plain function pointer, so its lambda can capture nothing and
// reaches the demo through this global.
Demo* g_demo = nullptr;

}  // namespace

// Reads the options, opens the window, starts the renderer, builds the scene and then steps it.
// Returns 2 for an unknown option and 1 when the window or the renderer cannot start.
int main(int argc, char** argv) {
  // On the heap because in the browser the frames run after main's own stack frame has been left.
  auto* demo = new Demo;
  g_demo = demo;
  gl::WindowOptions wo;
  gl::RendererOptions ro;
  bool pressStick = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // At the end of the line this gives an empty string, which atoi turns into 0: a last
    // "--frames" means no limit, and a last "--screenshot" means no picture.
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--frames")
      demo->frames = std::atoi(next());
    else if (a == "--screenshot")
      demo->shot = next();
    else if (a == "--width")
      wo.width = std::atoi(next());
    else if (a == "--height")
      wo.height = std::atoi(next());
    else if (a == "--hidden")
      wo.visible = false;
    else if (a == "--stats")
      demo->stats = true;
    else if (a == "--smooth")
      ro.smoothEdges = gl::EdgeSmoothing::On;
    else if (a == "--shadow-map")
      ro.shadowMapSize = std::atoi(next());
    else if (a == "--press")
      pressStick = true;  // hold the joystick down, to see it in screenshots
    else {
      std::fprintf(stderr,
                   "usage: render_demo [--frames N] [--screenshot FILE] [--width W] [--height H] [--hidden] [--stats] "
                   "[--press] [--smooth] [--shadow-map N]\n");
      return 2;
    }
  }
  // The picture is taken when frame equals frames, which could not happen without a limit.
  if (!demo->shot.empty() && demo->frames <= 0) demo->frames = 120;
  std::string error;
  // The window comes first, because the renderer's start-up needs the OpenGL context that belongs
  // to it.
  if (!demo->window.Open(wo, &error)) {
    std::fprintf(stderr, "render_demo: %s\n", error.c_str());
    return 1;
  }
  if (!demo->renderer.Init(ro, &error)) {
    std::fprintf(stderr, "render_demo: %s\n", error.c_str());
    return 1;
  }
  demo->engine.SetDrawn(true);
  // Polled once ahead of the first step, since the press below already asks the input for the
  // screen size.
  demo->window.PollEvents(demo->engine.input);
  demo->Build();
  if (pressStick) {
    Vector2 sz = demo->engine.input.screenSize();
    // Presses at the middle of the width and 30% of the height, then drags 60 right and 50 up. On
    // a 1000 by 2000 screen that is from (500, 600) to (560, 650). No release follows, so the
    // stick stays deflected.
    demo->engine.input.PointerDown({sz.x * 0.5f, sz.y * 0.3f});
    demo->engine.input.PointerMove({sz.x * 0.5f + 60, sz.y * 0.3f + 50});
  }
#ifdef __EMSCRIPTEN__
  // A rate of 0 lets the browser pace the frames, and the final 1 makes this call not return, so
  // the code after it does not run and the demo stays alive for the callbacks.
  emscripten_set_main_loop([] { g_demo->Step(); }, 0, 1);
#else
  while (!demo->window.ShouldClose() && (demo->frames <= 0 || demo->frame < demo->frames)) demo->Step();
  // Done by hand while main is still running, so the renderer and the window are closed in the
  // order Demo's members set.
  delete demo;
#endif
  return 0;
}
