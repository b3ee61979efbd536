// ParticleSimulation: emission and motion of particle effects (see the header).
#include "platform/render/particle_simulation.h"

#include <algorithm>
#include <cmath>

#include "platform/render/draw_registry.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"

namespace platform {

// The kind tag is what makes the cast to ParticleSystem valid, and the component test comes first
// because an entry may hold none.
void ParticleSimulation::Step(DrawRegistry& registry, float dt) {
  for (const DrawEntry& e : registry.InDrawOrder())
    if (e.component && e.kind == DrawKind::Particles && e.object->activeInHierarchy())
      Step(*static_cast<ParticleSystem*>(e.component), dt);
}

Vector3 ParticleSimulation::RandomInCone(Vector3 dir, float spreadDeg) {
  Vector3 d = dir.Normalized();
  if (d.SqrLength() < 1e-8f) d = {0, 1, 0};
  float cosMax = std::cos(Clamp(spreadDeg, 0, 180) * kDeg2Rad);
  // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone's cap. A
  // spread of 30 gives z from about 0.866 to 1; 180 gives -1 to 1, the whole sphere.
  float z = random_.Range(cosMax, 1.0f);
  float phi = random_.Range(0.0f, 2 * kPi);
  float s = std::sqrt(std::max(0.0f, 1 - z * z));
  // The helper axis must not be parallel to d, or the cross product would vanish; x replaces y
  // when d is nearly vertical.
  Vector3 a = std::fabs(d.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
  Vector3 t = Vector3::Cross(a, d).Normalized(), bt = Vector3::Cross(d, t);
  return t * (s * std::cos(phi)) + bt * (s * std::sin(phi)) + d * z;
}

void ParticleSimulation::Step(ParticleSystem& ps, float dt) {
  auto& st = ps.settings;
  auto& sim = ps.sim();
  if (!sim.initialised) {
    sim.particles.reserve(static_cast<std::size_t>(std::max(1, st.maxParticles)));
    sim.initialised = true;
  }
  Transform& tr = ps.transform();
  Vector3 origin = tr.position();
  Quaternion rot = tr.rotation();
  // Emission.
  int emit = sim.pendingBurst;
  sim.pendingBurst = 0;
  if (ps.emitting()) {
    // The fraction is carried between frames. At rate 10 and 0.016 s a frame adds 0.16, so the
    // seventh reaches 1.12, emits one and keeps 0.12.
    sim.emitCarry += st.rate * dt;
    int n = static_cast<int>(sim.emitCarry);
    sim.emitCarry -= n;
    emit += n;
  } else {
    sim.emitCarry = 0;
  }
  // Particles beyond maxParticles are dropped, not postponed.
  for (int i = 0; i < emit && static_cast<int>(sim.particles.size()) < st.maxParticles; ++i) {
    ParticleSystem::Particle p;
    Vector3 box{random_.Range(-0.5f, 0.5f) * st.emitBox.x, random_.Range(-0.5f, 0.5f) * st.emitBox.y,
                random_.Range(-0.5f, 0.5f) * st.emitBox.z};
    Vector3 local = rot * box;
    p.position = st.worldSpace ? origin + local : local;
    float speed = st.speed * (1 + random_.Range(-st.speedRandom, st.speedRandom));
    p.velocity = rot * RandomInCone(st.direction, st.spread) * speed;
    p.life = std::max(0.05f, st.lifetime * (1 + random_.Range(-st.lifetimeRandom, st.lifetimeRandom)));
    p.age = 0;
    p.spin = random_.Range(0.0f, 360.0f);
    sim.particles.push_back(p);
  }
  // Motion.
  auto& particles = sim.particles;
  for (std::size_t i = 0; i < particles.size();) {
    auto& p = particles[i];
    p.age += dt;
    if (p.age >= p.life) {
      // The last particle fills the gap, so removal is cheap but order isn't kept. The index stays
      // put to process the moved one.
      p = particles.back();
      particles.pop_back();
      continue;
    }
    p.velocity.y -= st.gravity * dt;
    // Floored at 0 so that strong drag or a long frame stops a particle instead of reversing it.
    if (st.drag > 0) p.velocity *= std::max(0.0f, 1 - st.drag * dt);
    p.position += p.velocity * dt;
    ++i;
  }
  sim.lastOrigin = origin;
}

}  // namespace platform
