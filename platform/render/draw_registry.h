// DrawRegistry: every component a renderer draws (meshes, particle effects, UI graphics, canvases,
// joystick renderers) in one scene, kept in the order a depth-first walk of the scene meets them.
//
// A drawable joins when it is enabled on an active object (OnEnable) and leaves when it is
// disabled, hidden or destroyed (OnDisable), so a frame reads a ready list instead of searching
// the scene. The order is the hierarchy's: an object before its children, siblings and the
// components of one object in their order. It matters: later UI draws on top, blended meshes and
// particles blend in that order, and particle effects draw their random numbers in that order.
// Each member also knows the canvas it is drawn on (the nearest enabled canvas at or above it;
// on its own object, only a canvas component that comes before it).
//
// The order is brought up to date when asked for (InDrawOrder), and only when needed: after a
// member joined, after a canvas joined or left, or after an object on a member's parent chain
// moved. To notice moves, every member remembers its chain: each object up to the root with its
// place among its siblings; a steady frame only compares those.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class Canvas;
class Component;
class DrawRegistry;
class GameObject;
class Scene;

enum class DrawKind : unsigned char { Mesh, Particles, Text, Image, Slider, Button, Joystick, Canvas };

// One component's membership: Join in OnEnable, Leave in OnDisable.
class DrawHandle {
 public:
  DrawHandle() = default;
  DrawHandle(const DrawHandle&) = delete;
  DrawHandle& operator=(const DrawHandle&) = delete;
  ~DrawHandle() { Leave(); }

  // Joins the registry of the component's scene (nothing happens in a scene without one).
  void Join(Component& component, DrawKind kind);
  void Leave();
  bool joined() const { return registry_ != nullptr; }

 private:
  friend class DrawRegistry;
  DrawRegistry* registry_ = nullptr;
  std::uint32_t index_ = 0;  // its entry in the registry's list
};

struct DrawEntry {
  Component* component = nullptr;  // null: it left since the order was last brought up to date
  DrawKind kind = DrawKind::Mesh;
  const Canvas* canvas = nullptr;  // the canvas it is drawn on; null: in the world
  const GameObject* object = nullptr;
  DrawHandle* handle = nullptr;
  std::uint32_t chain = 0;  // its chain in the registry's links, `depth` of them from the object up
  std::uint32_t depth = 0;
};

class DrawRegistry {
 public:
  // The engine makes one for its scene; while it lives, Of finds it.
  explicit DrawRegistry(const Scene& scene);
  DrawRegistry(const DrawRegistry&) = delete;
  DrawRegistry& operator=(const DrawRegistry&) = delete;
  ~DrawRegistry();

  // The registry of `scene`, or null (the newest, should there be two).
  static DrawRegistry* Of(const Scene& scene);
  // The registry made last of those that live (the running engine's), or null.
  static DrawRegistry* Latest();

  // Whether a renderer draws the scene from this list each frame; the engine keeps it equal to
  // its own drawn() (see there): work that is only ever seen asks this.
  bool drawn() const { return drawn_; }
  void SetDrawn(bool on) { drawn_ = on; }

  // Every member in drawing order, the order brought up to date first. Entries whose component is
  // null left since (skip them). Allocates nothing once the lists have grown to the scene's size.
  // Nothing may join while the list is being read.
  const std::vector<DrawEntry>& InDrawOrder();

  // Members now (those that left are not counted).
  std::size_t size() const { return entries_.size() - holes_; }
  // How many times the order was rebuilt from the scene (it is not, in a steady frame).
  unsigned rebuilds() const { return rebuilds_; }

 private:
  friend class DrawHandle;
  struct Link {
    const GameObject* object;
    std::uint32_t index;  // its place among its parent's children (or the scene's roots)
  };
  struct ByObject {
    const GameObject* object;
    std::uint32_t entry;
  };

  void Add(DrawHandle& handle, Component& component, DrawKind kind);
  void Remove(DrawHandle& handle);
  bool StillPlaced(const DrawEntry& e) const;
  void Compact();
  void Reindex();
  void Rebuild();
  void Visit(const GameObject& go, std::uint32_t index, const Canvas* canvas);
  void Place(DrawEntry e, const Canvas* canvas);
  void PlaceUnmet(DrawEntry e);

  const Scene* scene_;
  DrawRegistry* older_ = nullptr;  // the live registries, newest first
  bool drawn_ = false;
  std::vector<DrawEntry> entries_;  // in drawing order once brought up to date
  std::vector<DrawEntry> scratch_;  // the next order while rebuilding
  std::vector<Link> links_;         // every member's chain
  std::vector<Link> path_;          // the walk's current chain, root first
  std::vector<ByObject> byObject_;  // the members sorted by object, to find them during the walk
  std::vector<unsigned char> placed_;
  std::size_t holes_ = 0;
  bool rebuild_ = false;
  unsigned rebuilds_ = 0;
};

}  // namespace platform
