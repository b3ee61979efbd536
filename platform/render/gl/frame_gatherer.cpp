// FrameGatherer: the scene's drawables into one frame's lists.
#include "platform/render/gl/frame_gatherer.h"

#include <algorithm>
#include <string>

#include "platform/input/joystick.h"
#include "platform/render/camera.h"
#include "platform/render/canvas.h"
#include "platform/render/joystick_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace platform::gl {

namespace {
// Names match exactly and with case; any other name, an empty one included, is drawn with the lit
// shader.
ShaderKind ShaderOf(const std::string& name) {
  if (name == "cloud") return kCloud;
  if (name == "face") return kFace;
  if (name == "soil") return kSoil;
  if (name == "unlit") return kUnlit;
  return kLit;
}

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

// Property and mesh names become ids once here, so the per-frame code works with integers. The
// reserves keep the first frames from growing the lists step by step.
FrameGatherer::FrameGatherer(const SpriteSheet& sprites, const TextRenderer& text)
    : ui_(sprites, text),
      satId_(Material::PropertyToID("_Saturation")),
      baseMapId_(Material::PropertyToID("_BaseMap")),
      hColorId_(Material::PropertyToID("_HColor")),
      emissionId_(Material::PropertyToID("_Emission")),
      sphereMesh_(MeshRenderer::MeshId("sphere")),
      cubeMesh_(MeshRenderer::MeshId("cube")),
      cylinderMesh_(MeshRenderer::MeshId("cylinder")),
      planeMesh_(MeshRenderer::MeshId("plane")) {
  lists_.particles.reserve(1024);
  lists_.still.rects.reserve(64);
  lists_.still.draws.reserve(512);
  lists_.still.instances.reserve(2048);
  lists_.world.reserve(4096);
  lists_.screen.reserve(4096);
  worldUi_.reserve(256);
  screenUi_.reserve(256);
}

const FrameLists& FrameGatherer::Gather(const Scene& scene, int width, int height, const Lighting& lighting,
                                        int shadowMapSize, bool world) {
  worldUi_.clear();
  screenUi_.clear();
  joysticks_.clear();
  // Batches are emptied, never removed: `batchIndex_` holds positions in this vector, and the
  // cleared lists keep their capacity.
  for (MeshBatch& b : lists_.batches) {
    b.hidden.clear();
    b.casters.clear();
    b.others.clear();
    b.radii = 0;
  }
  lists_.particles.clear();
  lists_.world.clear();
  lists_.screen.clear();
  // The view has to exist before the loop below, since AddMesh and AddParticles cull and choose
  // levels of detail with it.
  lists_.view = MakeFrameView(Camera::main(), width, height);
  // A frame without the world leaves the shadow map as it is: the next one carries on from the last.
  if (world) shadows_.Begin(lighting, shadowMapSize);
  culled_ = 0;

  // Meshes and particles as met; UI sorted into the world and the screen for later.
  if (DrawRegistry* registry = DrawRegistry::Of(scene))
    for (const DrawEntry& e : registry->InDrawOrder()) {
      if (!e.component || !e.object->activeInHierarchy()) continue;
      if (!world) {
        // Without the world, meshes, particles and the joystick drop out, as does UI with no
        // canvas or a world-space one.
        const bool screenUi = e.kind != DrawKind::Mesh && e.kind != DrawKind::Particles &&
                              e.kind != DrawKind::Joystick && e.canvas && e.canvas->screenSpace();
        if (!screenUi) continue;
      }
      switch (e.kind) {
        case DrawKind::Mesh:
          AddMesh(*static_cast<const MeshRenderer*>(e.component));
          break;
        case DrawKind::Particles:
          AddParticles(*static_cast<const ParticleSystem*>(e.component));
          break;
        case DrawKind::Joystick:
          if (const Joystick* j = static_cast<const JoystickRenderer*>(e.component)->joystick())
            joysticks_.push_back(j);
          break;
        case DrawKind::Canvas:
          break;
        // Every remaining kind is a UI element. World items get order 0 because they are never
        // sorted: they stay in registry order.
        default:
          if (e.canvas && e.canvas->screenSpace())
            screenUi_.push_back({e.component, e.kind, e.canvas, e.canvas->sortingOrder});
          else
            worldUi_.push_back({e.component, e.kind, e.canvas, 0});
      }
    }
  if (world) {
    shadows_.End(lists_.still);
  } else {
    // Emptied so that the backend does not clear and redraw the previous frame's shadow rectangles
    // a second time.
    lists_.still.rects.clear();
    lists_.still.draws.clear();
    lists_.still.instances.clear();
  }
  // MakeFrameView built a new view, so the sun's matrices are copied in each frame, also when the
  // shadow map was left alone.
  lists_.view.lightViewProj = shadows_.lightViewProj();
  lists_.view.shadowMatrix = shadows_.shadowMatrix();
  lists_.view.shadowDepth = shadows_.depthRange();
  lists_.instances = lists_.movers = 0;
  lists_.culled = culled_;
  lists_.skyHidden = false;
  for (MeshBatch& b : lists_.batches) {
    // Only the plane mesh qualifies, as FilledBy tests a flat 1x1 rectangle in x and z. One
    // instance must fill the screen by itself; `hidden` is left out because it is off the screen.
    if (b.backdrop && b.mesh == planeMesh_)
      for (const auto* list : {&b.casters, &b.others})
        for (const MeshInstance& inst : *list) lists_.skyHidden = lists_.skyHidden || lists_.view.FilledBy(inst.m);
    // On-screen movers count in both totals: with 2 hidden, 3 casters and 5 others, `instances`
    // grows by 8 and `movers` by 5.
    lists_.instances += static_cast<int>(b.size());
    lists_.movers += static_cast<int>(b.hidden.size() + b.casters.size());
    if (b.backdrop) {
      // The smaller first: what they cover of the larger is then skipped by the depth test.
      auto bySize = [this, &b](std::vector<MeshInstance>& v) {
        const MeshShape& shape = Shape(b.mesh);
        for (std::size_t i = 1; i < v.size(); ++i)
          for (std::size_t j = i; j > 0; --j) {
            Vector3 c;
            float ra, rb;
            WorldSphere(shape, v[j - 1].m, c, ra);
            WorldSphere(shape, v[j].m, c, rb);
            // Stopping at equal sizes keeps the sort stable and ends the inner loop early on
            // sorted lists.
            if (ra <= rb) break;
            std::swap(v[j - 1], v[j]);
          }
      };
      // The two lists are sorted separately: an instance moved from one to the other would enter
      // or leave the shadow pass, which draws `hidden` and `casters` only.
      bySize(b.casters);
      bySize(b.others);
    }
  }

  // World-space UI, seen by the camera.
  const FrameView& v = lists_.view;
  ui_.SetWorld(v.camRight, v.camUp);
  ui_.SetWorldView(v.viewProj, width, height);
  for (const UiItem& it : worldUi_) ui_.Add(it.kind, *it.element, lists_.world);

  // Screen canvases in ascending sorting order (stable), the joystick over them.
  auto byOrder = [](const UiItem& a, const UiItem& b) { return a.order < b.order; };
  // Canvases rarely differ in order: an insertion sort, stable, in place and quick on lists
  // that are sorted already (or in runs, one run per canvas).
  for (std::size_t i = 1; i < screenUi_.size(); ++i)
    for (std::size_t j = i; j > 0 && byOrder(screenUi_[j], screenUi_[j - 1]); --j)
      std::swap(screenUi_[j], screenUi_[j - 1]);
  Vector2 screen{static_cast<float>(width), static_cast<float>(height)};
  for (const UiItem& it : screenUi_) {
    // The canvas is never null here, since only items with a screen-space canvas enter
    // `screenUi_`. The scale must be set before Add, as neighbouring items can belong to different
    // canvases.
    ui_.SetScreen(it.canvas->ScaleFactor(screen));
    ui_.Add(it.kind, *it.element, lists_.screen);
  }
  for (const Joystick* j : joysticks_) ui_.AddJoystick(*j, lists_.screen);
  return lists_;
}

// Finds the batch through a mixed-radix key, creating it on first use. For mesh 0, level 1, kSoil
// (3), opaque backdrop, the key is ((0 + 1) * 5 + 3) * 4 + 1 = 33. `lod` must stay below kMaxLods,
// or the key runs into the next mesh's. The returned reference holds only until a later call adds
// a batch.
MeshBatch& FrameGatherer::BatchFor(int mesh, int lod, ShaderKind shader, bool transparent, bool backdrop) {
  auto key = [&](int level) {
    return ((static_cast<std::size_t>(mesh) * kMaxLods + level) * kShaderCount + shader) * 4 + (transparent ? 2 : 0) +
           (backdrop ? 1 : 0);
  };
  // Sized for the mesh's highest level at once; -1 marks a slot without a batch.
  if (key(kMaxLods - 1) >= batchIndex_.size()) batchIndex_.resize(key(kMaxLods - 1) + 1, -1);
  if (batchIndex_[key(lod)] < 0) {
    // Every level at once, so that an object changing its level later starts no batch (which
    // would allocate in the middle of a game).
    for (int level = 0; level < std::max(Shape(mesh).lods, lod + 1); ++level) {
      if (batchIndex_[key(level)] >= 0) continue;
      batchIndex_[key(level)] = static_cast<int>(lists_.batches.size());
      MeshBatch b;
      b.mesh = mesh;
      b.lod = level;
      b.shader = shader;
      b.transparent = transparent;
      b.backdrop = backdrop;
      b.hidden.reserve(16);
      b.casters.reserve(64);
      b.others.reserve(64);
      lists_.batches.push_back(std::move(b));
    }
  }
  return lists_.batches[batchIndex_[key(lod)]];
}

// A radius of -1 marks a shape not yet made, so each is worked out on first request. Asking for a
// higher id can resize the vector and invalidate references returned earlier.
const MeshShape& FrameGatherer::Shape(int mesh) {
  std::size_t i = mesh < 0 ? 0 : static_cast<std::size_t>(mesh);
  if (i >= shapes_.size()) shapes_.resize(i + 1, MeshShape{{0, 0, 0}, {0, 0, 0}, -1});  // not known yet
  if (shapes_[i].radius < 0) shapes_[i] = ShapeOf(MeshRenderer::MeshName(static_cast<int>(i)));
  return shapes_[i];
}

void FrameGatherer::AddMesh(const MeshRenderer& r) {
  const Material* mat = r.sharedMaterial.get();
  ShaderKind shader = mat ? ShaderOf(mat->shader) : kLit;
  Color c = Mul(mat ? mat->color : Color::White(), r.tint);
  // Tint counts too: material alpha 1 with tint alpha 0.5 gives 0.5, so the mesh is blended and
  // casts no shadow. Faces are blended whatever their alpha.
  bool transparent = c.a < 0.999f || shader == kFace;
  MeshInstance inst;
  r.transform().WorldMatrix(inst.m);
  const int mesh = r.mesh < 0 ? 0 : r.mesh;
  // This reference survives the BatchFor call below, which asks for the same mesh and so does not
  // resize `shapes_`.
  const MeshShape& shape = Shape(mesh);
  Vector3 centre;
  float radius;
  WorldSphere(shape, inst.m, centre, radius);
  const bool caster = r.castShadow && !transparent;
  // Asked before the visibility test, because a caster off the screen can still throw its shadow
  // into view. A false answer makes it a mover, drawn into the shadow map this frame.
  const bool mover = caster && !shadows_.Caster(r, inst.m, mesh, shape);
  const bool seen = lists_.view.Sees(centre, radius);
  culled_ += seen ? 0 : 1;
  // An unseen mover carries on and ends up in `hidden`, though it is counted as culled.
  if (!seen && !mover) return;
  inst.color[0] = c.r;
  inst.color[1] = c.g;
  inst.color[2] = c.b;
  inst.color[3] = c.a;
  inst.params[0] = inst.params[1] = inst.params[2] = inst.params[3] = 0;
  // The meaning of `params` depends on the shader; without a material they stay zero.
  if (mat) switch (shader) {
      case kCloud:
        inst.params[0] = mat->HasProperty(satId_) ? mat->GetFloat(satId_) : 1.0f;
        break;
      case kFace: {
        Vector2 o = mat->GetTextureOffset(baseMapId_);
        inst.params[0] = o.x;
        inst.params[1] = o.y;
        break;
      }
      case kSoil: {
        Color h = mat->GetColor(hColorId_);
        inst.params[0] = h.r;
        inst.params[1] = h.g;
        inst.params[2] = h.b;
        break;
      }
      default:
        inst.params[0] = mat->GetFloat(emissionId_);
        break;
    }
  // PixelRadius holds the depth at 0.3 or more, so even a mover behind the camera gets a finite,
  // positive size.
  const int lod = LevelFor(shape, lists_.view.PixelRadius(centre, LodRadius(shape, inst.m)));
  MeshBatch& b = BatchFor(mesh, lod, shader, transparent, !transparent && radius >= kBackdropRadius);
  (!seen ? b.hidden : mover ? b.casters : b.others).push_back(inst);
  // Hidden instances are left out because DrawMeshes divides this sum by size(), which does not
  // count them either.
  if (seen) b.radii += radius;
}

void FrameGatherer::AddParticles(const ParticleSystem& ps) {
  const auto& st = ps.settings;
  Vector3 origin = ps.transform().position();
  for (const auto& p : ps.sim().particles) {
    float t = p.age / p.life;
    Color c = Color::Lerp(st.startColor, st.endColor, t);
    float size = LerpUnclamped(st.startSize, st.endSize, t);
    // Local particles take only the emitter's position; its rotation and scale do not affect them.
    Vector3 pos = st.worldSpace ? p.position : origin + p.position;
    using S = ParticleSystem::Shape;
    if (st.shape == S::Sphere || st.shape == S::Cube || st.shape == S::Coin) {
      int mesh = st.shape == S::Sphere ? sphereMesh_ : st.shape == S::Cube ? cubeMesh_ : cylinderMesh_;
      MeshInstance inst;
      // `spin` shifts the starting angles so that particles do not tumble in step: spin 10 at age
      // 0.5 gives 10 + 45 = 55 and 20 + 70 = 90.
      Quaternion q = Quaternion::Euler(p.spin + p.age * 90, p.spin * 2 + p.age * 140, 0);
      // A coin is the cylinder flattened to 18% of its size along y.
      Vector3 sc = st.shape == S::Coin ? Vector3{size, size * 0.18f, size} : Vector3{size, size, size};
      float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z, xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
      float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
      float* m = inst.m;
      // Column-major: each rotation column is multiplied by its axis's scale, and the position
      // sits in m[12] to m[14], where FrameView::FilledBy also reads it.
      m[0] = (1 - 2 * (yy + zz)) * sc.x, m[1] = 2 * (xy + wz) * sc.x, m[2] = 2 * (xz - wy) * sc.x, m[3] = 0;
      m[4] = 2 * (xy - wz) * sc.y, m[5] = (1 - 2 * (xx + zz)) * sc.y, m[6] = 2 * (yz + wx) * sc.y, m[7] = 0;
      m[8] = 2 * (xz + wy) * sc.z, m[9] = 2 * (yz - wx) * sc.z, m[10] = (1 - 2 * (xx + yy)) * sc.z, m[11] = 0;
      m[12] = pos.x, m[13] = pos.y, m[14] = pos.z, m[15] = 1;
      const MeshShape& shape = Shape(mesh);
      Vector3 centre;
      float radius;
      WorldSphere(shape, m, centre, radius);
      if (!lists_.view.Sees(centre, radius)) {
        ++culled_;
        continue;
      }
      // Alpha is fixed at 1 because these go into an opaque batch; the colour's own alpha has no
      // effect on mesh particles.
      inst.color[0] = c.r, inst.color[1] = c.g, inst.color[2] = c.b, inst.color[3] = 1;
      inst.params[0] = inst.params[1] = inst.params[2] = inst.params[3] = 0;
      const int lod = LevelFor(shape, lists_.view.PixelRadius(centre, LodRadius(shape, m)));
      // They go into `others` since they cast no shadow, and `radii` is not increased for them.
      BatchFor(mesh, lod, kLit, false, false).others.push_back(inst);
      continue;
    }
    // Stretching wins over the shape: a stretched star is drawn as a streak (1), not a sparkle
    // (2).
    float shape = (st.stretch || st.shape == S::Drop) ? 1.0f : st.shape == S::Star ? 2.0f : 0.0f;
    lists_.particles.push_back(
        {pos.x, pos.y, pos.z, size, c.r, c.g, c.b, c.a, p.velocity.x, p.velocity.y, p.velocity.z, shape});
  }
}

}  // namespace platform::gl
