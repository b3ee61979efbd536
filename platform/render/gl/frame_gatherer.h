// FrameGatherer: the window renderer's front end. Once per frame it reads the scene's drawables
// (its DrawRegistry, in hierarchy order) into FrameLists: mesh instances batched by mesh, shader
// and blending, particle sprites (and particles shaped as small meshes), the world-space UI, and
// the screen-space UI in canvas order, the joystick on top. It only reads the scene, makes no GL
// call, and allocates nothing once its lists have grown to the scene's size.
#pragma once

#include <vector>

#include "platform/render/draw_registry.h"
#include "platform/render/gl/frame_lists.h"
#include "platform/render/gl/render_settings.h"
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

  // What `scene` draws on a target of width x height pixels. `shadowMapSize` (0: no shadows)
  // places the sun's shadow box. The lists stay valid until the next call.
  // With world false only the screen canvases are gathered: a frame that shows a sheet over the
  // whole screen, with nothing of the world drawn behind it.
  const FrameLists& Gather(const Scene& scene, int width, int height, const Lighting& lighting, int shadowMapSize,
                           bool world = true);
  const FrameLists& lists() const { return lists_; }

 private:
  struct UiItem {
    const Component* element;
    DrawKind kind;
    const Canvas* canvas;
    int order;  // the canvas's sorting order (screen items)
  };
  MeshBatch& BatchFor(int mesh, ShaderKind shader, bool transparent);
  void AddMesh(const MeshRenderer& r);
  void AddParticles(const ParticleSystem& ps);

  FrameLists lists_;
  std::vector<int> batchIndex_;  // (mesh * kShaderCount + shader) * 2 + transparent -> batch or -1
  std::vector<UiItem> worldUi_, screenUi_;
  std::vector<const Joystick*> joysticks_;
  UiBatch ui_;
  int satId_, baseMapId_, hColorId_, emissionId_;
  int sphereMesh_, cubeMesh_, cylinderMesh_;
};

}  // namespace platform::gl
