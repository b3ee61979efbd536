// FrameGatherer: the window renderer's front end. Once per frame it reads the scene's drawables
// (its DrawRegistry, in hierarchy order) into FrameLists: mesh instances batched by mesh, level
// of detail (by their size on the screen), shader and blending, leaving out what the camera does
// not see; the shadow casters sorted into movers and still ones (ShadowCache); particle sprites
// (and particles shaped as small meshes), the world-space UI, and the screen-space UI in canvas
// order, the joystick on top. It only reads the scene, makes no GL call, and allocates nothing
// once its lists have grown to the scene's size.
#pragma once

#include <vector>

#include "platform/render/draw_registry.h"
#include "platform/render/gl/frame_lists.h"
#include "platform/render/gl/mesh_library.h"
#include "platform/render/gl/render_settings.h"
#include "platform/render/gl/shadow_cache.h"
#include "platform/render/gl/ui_batch.h"

namespace platform {
class Canvas;
class Joystick;
class MeshRenderer;
class ParticleSystem;
class Scene;
}  // namespace platform

namespace platform::gl {

class FrameGatherer {
 public:
  FrameGatherer(const SpriteSheet& sprites, const TextRenderer& text);

  // Meshes whose sphere is at least this large (world units) are backdrop (the ground).
  static constexpr float kBackdropRadius = 8;

  // What `scene` draws on a target of width x height pixels. `shadowMapSize`: the still casters'
  // shadow map's size (0: no shadows). The lists stay valid until the next call.
  // With world false only the screen canvases are gathered: a frame that shows a sheet over the
  // whole screen, with nothing of the world drawn behind it.
  const FrameLists& Gather(const Scene& scene, int width, int height, const Lighting& lighting, int shadowMapSize,
                           bool world = true);
  const FrameLists& lists() const { return lists_; }
  const ShadowCache& shadows() const { return shadows_; }

 private:
  struct UiItem {
    const Component* element;
    DrawKind kind;
    const Canvas* canvas;
    int order;  // the canvas's sorting order (screen items)
  };
  MeshBatch& BatchFor(int mesh, int lod, ShaderKind shader, bool transparent, bool backdrop);
  const MeshShape& Shape(int mesh);
  void AddMesh(const MeshRenderer& r);
  void AddParticles(const ParticleSystem& ps);

  FrameLists lists_;
  ShadowCache shadows_;
  // (((mesh * kMaxLods + lod) * kShaderCount + shader) * 2 + transparent) * 2 + backdrop -> batch or -1
  std::vector<int> batchIndex_;
  std::vector<MeshShape> shapes_;  // by mesh id, made on first use
  int culled_ = 0;
  std::vector<UiItem> worldUi_, screenUi_;
  std::vector<const Joystick*> joysticks_;
  UiBatch ui_;
  int satId_, baseMapId_, hColorId_, emissionId_;
  int sphereMesh_, cubeMesh_, cylinderMesh_, planeMesh_;
};

}  // namespace platform::gl
