// DrawRegistry: the drawables of a scene in hierarchy order (see the header).
#include "platform/render/draw_registry.h"

#include <algorithm>
#include <cassert>
#include <functional>

#include "platform/render/canvas.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace platform {

namespace {
DrawRegistry* g_newest = nullptr;

// A root has no parent, so its siblings are the scene's roots.
const std::vector<GameObject*>& SiblingsOf(const GameObject& go, const Scene& scene) {
  return go.parent() ? go.parent()->children() : scene.roots();
}
}  // namespace

void DrawHandle::Join(Component& component, DrawKind kind) {
  // A handle stands for at most one entry: joining again without leaving would overwrite index_
  // and strand the old entry.
  Leave();
  registry_ = DrawRegistry::Of(component.scene());
  if (registry_) registry_->Add(*this, component, kind);
}

void DrawHandle::Leave() {
  if (!registry_) return;
  registry_->Remove(*this);
  registry_ = nullptr;
}

DrawRegistry::DrawRegistry(const Scene& scene) : scene_(&scene), older_(g_newest) {
  g_newest = this;
  entries_.reserve(256);
  scratch_.reserve(256);
  links_.reserve(1024);
  path_.reserve(32);
  byObject_.reserve(256);
  placed_.reserve(256);
}

DrawRegistry::~DrawRegistry() {
  for (DrawRegistry** r = &g_newest; *r; r = &(*r)->older_)
    if (*r == this) {
      *r = older_;
      break;
    }
  for (DrawEntry& e : entries_)
    if (e.handle) e.handle->registry_ = nullptr;
}

DrawRegistry* DrawRegistry::Of(const Scene& scene) {
  for (DrawRegistry* r = g_newest; r; r = r->older_)
    if (r->scene_ == &scene) return r;
  return nullptr;
}

DrawRegistry* DrawRegistry::Latest() { return g_newest; }

void DrawRegistry::Add(DrawHandle& handle, Component& component, DrawKind kind) {
  // Where nothing asks for the order (headless runs), the places of members that left are
  // reused here, so that showing and hiding pooled effects does not grow the list.
  // The same before the list would grow: a panel shown again takes the places its members left.
  if (holes_ > 0 && (entries_.size() == entries_.capacity() || (holes_ >= 32 && holes_ * 2 >= entries_.size())))
    Compact();
  DrawEntry e;
  e.component = &component;
  e.kind = kind;
  e.object = component.gameObject();
  e.handle = &handle;
  handle.index_ = static_cast<std::uint32_t>(entries_.size());
  entries_.push_back(e);
  rebuild_ = true;
}

void DrawRegistry::Remove(DrawHandle& handle) {
  assert(handle.index_ < entries_.size() && entries_[handle.index_].handle == &handle);
  DrawEntry& e = entries_[handle.index_];
  // Every member below a canvas that leaves is drawn elsewhere now.
  if (e.kind == DrawKind::Canvas) rebuild_ = true;
  // The entry stays behind as a hole instead of being erased, so the other handles' indices hold
  // and a loop over the list can go on while members leave.
  e.component = nullptr;
  e.handle = nullptr;
  ++holes_;
}

const std::vector<DrawEntry>& DrawRegistry::InDrawOrder() {
  // Holes go first: their object may already be destroyed, and both StillPlaced() and Rebuild()
  // follow that pointer.
  if (holes_) Compact();
  if (!rebuild_)
    for (const DrawEntry& e : entries_)
      if (!StillPlaced(e)) {
        rebuild_ = true;
        break;
      }
  if (rebuild_) Rebuild();
  return entries_;
}

// Climbs from the object to the root beside the recorded links. For the third child of the second
// root these are {child, 2} and {root, 1}; a sibling inserted before either shifts an index and
// fails the test.
bool DrawRegistry::StillPlaced(const DrawEntry& e) const {
  const GameObject* o = e.object;
  for (std::uint32_t k = 0; k < e.depth; ++k) {
    const Link& l = links_[e.chain + k];
    if (o != l.object) return false;
    const std::vector<GameObject*>& siblings = SiblingsOf(*o, *scene_);
    if (l.index >= siblings.size() || siblings[l.index] != o) return false;
    o = o->parent();
  }
  // Running out of links must coincide with running out of parents, otherwise a former root that
  // was given a parent could pass. Depth 0 means the entry was never placed.
  return e.depth > 0 && o == nullptr;
}

// Erasing keeps the relative order, so no rebuild is needed. The chains of erased entries stay
// unused in links_ until the next Rebuild() clears it.
void DrawRegistry::Compact() {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const DrawEntry& e) { return !e.component; }),
                 entries_.end());
  holes_ = 0;
  Reindex();
}

void DrawRegistry::Reindex() {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].handle) entries_[i].handle->index_ = static_cast<std::uint32_t>(i);
}

void DrawRegistry::Rebuild() {
  byObject_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i)
    byObject_.push_back({entries_[i].object, static_cast<std::uint32_t>(i)});
  // std::less gives a total order even for pointers to unrelated objects, which plain < does not
  // promise. Visit() must search with the same comparison.
  std::sort(byObject_.begin(), byObject_.end(), [](const ByObject& a, const ByObject& b) {
    if (a.object != b.object) return std::less<const GameObject*>()(a.object, b.object);
    return a.entry < b.entry;
  });
  placed_.assign(entries_.size(), 0);
  scratch_.clear();
  links_.clear();
  path_.clear();
  const std::vector<GameObject*>& roots = scene_->roots();
  for (std::size_t i = 0; i < roots.size(); ++i) Visit(*roots[i], static_cast<std::uint32_t>(i), nullptr);
  // The life cycle lets no member stay on a hidden object; should one be met, it keeps a place
  // after the rest (the renderer skips hidden objects) rather than being lost.
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (!placed_[i]) PlaceUnmet(entries_[i]);
  // Only now may the lists change places: byObject_ and placed_ hold indices into the old order.
  // Swapping also keeps both buffers' capacity for the next rebuild.
  entries_.swap(scratch_);
  Reindex();
  rebuild_ = false;
  ++rebuilds_;
}

// The canvas is passed by value, so one found on this object reaches its later components and its
// children, but not its siblings.
void DrawRegistry::Visit(const GameObject& go, std::uint32_t index, const Canvas* canvas) {
  if (!go.activeInHierarchy()) return;
  path_.push_back({&go, index});
  auto lo = std::lower_bound(byObject_.begin(), byObject_.end(), &go, [](const ByObject& a, const GameObject* o) {
    return std::less<const GameObject*>()(a.object, o);
  });
  auto hi = lo;
  while (hi != byObject_.end() && hi->object == &go) ++hi;
  if (lo != hi) {
    // The object's members in the order of its components; a canvas counts from its place on.
    for (const auto& c : go.components())
      for (auto it = lo; it != hi; ++it) {
        DrawEntry& e = entries_[it->entry];
        if (e.component != c.get()) continue;
        if (e.kind == DrawKind::Canvas) canvas = static_cast<const Canvas*>(e.component);
        Place(e, canvas);
        placed_[it->entry] = 1;
      }
  }
  const std::vector<GameObject*>& children = go.children();
  for (std::size_t i = 0; i < children.size(); ++i) Visit(*children[i], static_cast<std::uint32_t>(i), canvas);
  path_.pop_back();
}

void DrawRegistry::Place(DrawEntry e, const Canvas* canvas) {
  e.canvas = canvas;
  e.chain = static_cast<std::uint32_t>(links_.size());
  e.depth = static_cast<std::uint32_t>(path_.size());
  // The path runs root first, the stored chain object first: a path of root, panel, label is saved
  // as label, panel, root with depth 3, the direction in which StillPlaced() climbs.
  for (std::size_t k = path_.size(); k-- > 0;) links_.push_back(path_[k]);
  scratch_.push_back(e);
}

void DrawRegistry::PlaceUnmet(DrawEntry e) {
  e.canvas = nullptr;
  e.chain = static_cast<std::uint32_t>(links_.size());
  e.depth = 0;
  // The walk's path does not lead here, so the chain is collected through the parents. With a true
  // chain the entry passes StillPlaced() and does not force a rebuild each time the order is asked
  // for.
  for (const GameObject* o = e.object; o; o = o->parent()) {
    const std::vector<GameObject*>& siblings = SiblingsOf(*o, *scene_);
    auto at = std::find(siblings.begin(), siblings.end(), o);
    links_.push_back({o, static_cast<std::uint32_t>(at - siblings.begin())});
    ++e.depth;
  }
  scratch_.push_back(e);
}

}  // namespace platform
