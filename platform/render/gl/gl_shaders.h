// GLSL ES 3.00 sources of the window renderer.
#pragma once

#include <array>
#include <cstddef>

namespace platform::gl::shaders {

// The program keeps each source without what GLSL does not need: indentation, blank lines and
// the spaces that do not stand between two words (worked out at compile time; a line stays a
// line, for the preprocessor).
namespace squeeze {
constexpr bool Word(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}
template <class Out>
constexpr void Run(const char* s, Out&& out) {
  char last = '\n';  // the last character kept
  bool space = false;
  for (; *s; ++s) {
    const char c = *s;
    if (c == ' ' || c == '\t') {
      space = true;
    } else if (c == '\n') {
      space = false;
      if (last != '\n') out(last = '\n');
    } else {
      // A space between two words, or between two signs that would make one ("- -"), stays.
      if (space && ((Word(last) && Word(c)) || ((c == '+' || c == '-') && last == c))) out(' ');
      space = false;
      out(last = c);
    }
  }
}
constexpr std::size_t Size(const char* s) {
  std::size_t n = 0;
  Run(s, [&](char) { ++n; });
  return n;
}
template <std::size_t N>
constexpr std::array<char, N + 1> Squeeze(const char* s) {
  std::array<char, N + 1> out{};
  std::size_t i = 0;
  Run(s, [&](char c) { out[i++] = c; });
  return out;
}
}  // namespace squeeze

#define CLOUDACRE_GLSL(name, text)                                                    \
  inline constexpr auto name##Squeezed = squeeze::Squeeze<squeeze::Size(text)>(text); \
  inline constexpr const char* name = name##Squeezed.data();

// Meshes: per-vertex position, normal, uv; per-instance matrix (4 columns), colour, parameters.
// Compiled once per shader with a define: PIXEL (the cloud and the face: their light is worked
// out per pixel), SOIL, UNLIT, or none ("lit"). Lit, soil and unlit meshes are lit in this stage:
// it hands on vA, the light the sun does not bring (alpha in a), and vB, the sun's share (the
// amount of fog in a), so that a pixel only looks up the shadow and adds them up; and vLight,
// where the vertex is in the shadow map, its depth less the bias. The soil also hands on vSoil
// (x: across the bed, for the furrows; y: how much it faces up; zw: where, for the clods) and vSun
// (x: normal . light, y: rim light, z: normal . half-way vector, w: that vector's x), for bumping
// its furrows into the light and the glint per pixel.
// The light: a wrapped diffuse softened into two broad bands for the toy-like look, a sky and
// ground hemisphere, a rim, and a little warm sun glint that keeps plastic-like surfaces lively
// (iParams.x: emission). Normals: the inverse-transpose of rotation x scale matrices is the
// matrix divided by the squared axis lengths.
CLOUDACRE_GLSL(kMeshVertex, R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iParams;
uniform mat4 uViewProj;
#ifdef PIXEL
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
#else
uniform mat4 uShadowMatrix;
uniform vec2 uShadowBias;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uRimColor;
uniform vec2 uFog;
out vec4 vA;
out vec4 vB;
out vec3 vLight;
#ifdef SOIL
out vec4 vSoil;
out vec4 vSun;
#endif
float Band(float ndl, float wrap) {
  float diff = clamp((ndl + wrap) / (1.0 + wrap), 0.0, 1.0);
  return mix(diff, smoothstep(0.0, 0.55, diff), 0.5);
}
#endif
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  vec3 s2 = vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz));
  vec3 n = mat3(m) * (aNormal / max(s2, vec3(1e-8)));
  gl_Position = uViewProj * w;
#ifdef PIXEL
  vWorld = w.xyz;
  vNormal = n;
  vUv = aUv;
  vColor = iColor;
  vParams = iParams;
#else
  n = normalize(n);
  vec3 toEye = uCameraPos - w.xyz;
  float dist = length(toEye);
  vec3 v = toEye / max(dist, 1e-4);
  vec3 l = -uSunDir;
  float ndl = dot(n, l);
  float f = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 1.0), 0.0, 1.0);
  vec3 hemi = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
  float rim = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 3.0) * (0.5 + 0.5 * clamp(ndl + 0.5, 0.0, 1.0));
  vec3 h = normalize(l + v);
  float glint = pow(clamp(dot(n, h), 0.0, 1.0), 24.0) * 0.12;
  vLight = (uShadowMatrix * w).xyz;
  vLight.z -= uShadowBias.x + uShadowBias.y * (1.0 - clamp(ndl, 0.0, 1.0));
#if defined(SOIL)
  vec3 base = iColor.rgb * iParams.rgb;
  vA = vec4(base * hemi, iColor.a);
  vB = vec4(base * uSunColor, f * f * 0.85);
  vSoil = vec4(aPos.x, smoothstep(0.6, 0.9, n.y), w.xz * 2.3);
  vSun = vec4(ndl, rim * 0.6, dot(n, h), h.x);
#elif defined(UNLIT)
  vA = iColor;
  vB = vec4(0.0, 0.0, 0.0, f * f * 0.85);
#else
  vec3 base = iColor.rgb;
  vA = vec4(base * (hemi + iParams.x) + uRimColor * rim, iColor.a);
  vB = vec4(uSunColor * (base * Band(ndl, 0.35) + glint), f * f * 0.85);
#endif
#endif
}
)")

CLOUDACRE_GLSL(kShadowVertex, R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0); }
)")

// Clearing parts of the shadow map in one draw: each instance a rectangle (x, y centre and half
// sizes in the map's -1..1 in iM0) of the library's quad, at the farthest depth.
CLOUDACRE_GLSL(kShadowClearVertex, R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
void main() { gl_Position = vec4(iM0.xy + aPos.xy * 2.0 * iM0.zw, 1.0, 1.0); }
)")

CLOUDACRE_GLSL(kShadowFragment, R"(
void main() {}
)")

// Lit, soil and unlit meshes: the sun through the shadow map (uShadowOn: x shadows at all, y how
// dark they are, 0 none, 1 black), fog. The soil's furrows run along the bed's local z, bumped
// into the light on its top face; its clods are a few gentle crossed waves instead of hard noise,
// so the soil never looks pixelated. Its waves are sines to a few thousandths (Wave: a parabola,
// refined once), much cheaper than sin() for a software renderer.
CLOUDACRE_GLSL(kMeshFragmentLit, R"(
precision highp float;
precision highp sampler2DShadow;
in vec4 vA;
in vec4 vB;
in vec3 vLight;
uniform vec3 uFogColor;
uniform vec2 uShadowOn;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;
float Sun() {
  vec3 p = vLight;
  if (uShadowOn.x < 0.5 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  return mix(1.0 - uShadowOn.y, 1.0, texture(uShadowMap, p));
}
#ifdef SOIL
in vec4 vSoil;
in vec4 vSun;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uRimColor;
vec2 Wave(vec2 x) {
  x = fract(x * 0.15915494 + 0.5) * 6.2831853 - 3.1415927;
  vec2 y = x * (1.2732395 - 0.40528473 * abs(x));
  return y * (0.775 + 0.225 * abs(y));
}
void main() {
  float k = vSoil.x * 18.849556;
  float top = vSoil.y;
  vec2 ridge = Wave(vec2(k, k + 1.5707963));
  float b = 0.35 * ridge.y * top;
  float bump = inversesqrt(1.0 + b * b);
  float ndl = (vSun.x - b * uSunDir.x) * bump;
  float glint = pow(clamp((vSun.z + b * vSun.w) * bump, 0.0, 1.0), 24.0) * 0.12;
  float diff = clamp((ndl + 0.3) / 1.3, 0.0, 1.0);
  diff = mix(diff, smoothstep(0.0, 0.55, diff), 0.5);
  vec2 q = vSoil.zw;
  vec2 warp = Wave(vec2(q.y * 1.3, q.x * 0.7));
  vec2 w = Wave(vec2(q.x * 1.7 + warp.x, q.y * 1.9 + warp.y));
  float clods = w.x * w.y * 0.5 + 0.5;
  vec3 soil = vec3(0.58, 0.39, 0.24) * (0.9 + 0.1 * ridge.x * top) * (0.95 + 0.08 * clods);
  float sun = Sun();
  vec3 c = soil * (vA.rgb + vB.rgb * diff * sun) + uRimColor * vSun.y + uSunColor * glint * sun;
  fragColor = vec4(mix(c, uFogColor, vB.a), vA.a);
}
#else
void main() {
#ifdef UNLIT
  vec3 c = vA.rgb;
#else
  vec3 c = vA.rgb + vB.rgb * Sun();
#endif
  fragColor = vec4(mix(c, uFogColor, vB.a), vA.a);
}
#endif
)")

// The cloud and the face: lit per pixel (large on the screen, and never shadowed). The cloud's
// very soft wrap light and strong rim make its body read as fluffy.
CLOUDACRE_GLSL(kMeshFragmentPixel, R"(
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec3 uRimColor;
uniform sampler2D uFaceTex;
out vec4 fragColor;
#ifdef CLOUD
vec3 Light(vec3 base, vec3 n, float wrap, float rimBoost) {
  vec3 v = normalize(uCameraPos - vWorld);
  vec3 l = -uSunDir;
  float ndl = dot(n, l);
  float diff = clamp((ndl + wrap) / (1.0 + wrap), 0.0, 1.0);
  diff = mix(diff, smoothstep(0.0, 0.55, diff), 0.5);
  vec3 hemi = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
  float rim = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 3.0) * (0.5 + 0.5 * clamp(ndl + 0.5, 0.0, 1.0));
  vec3 c = base * (hemi + uSunColor * diff) + uRimColor * rim * rimBoost;
  vec3 h = normalize(l + v);
  c += uSunColor * pow(clamp(dot(n, h), 0.0, 1.0), 24.0) * 0.12;
  return c;
}
vec3 Fog(vec3 c) {
  float d = length(uCameraPos - vWorld);
  float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 1.0), 0.0, 1.0);
  return mix(c, uFogColor, f * f * 0.85);
}
void main() {
  vec3 n = normalize(vNormal);
  n = gl_FrontFacing ? n : -n;
  float t = clamp((vParams.x - 0.7) / 0.3, 0.0, 1.0);
  vec3 base = mix(vec3(0.76, 0.79, 0.86), vec3(1.0, 1.0, 1.0), t) * vColor.rgb;
  vec3 c = Light(base, n, 0.9, 1.8);
  c = mix(c, base * (0.85 + 0.25 * t), 0.25);
  c += vec3(0.06, 0.07, 0.1) * t;
  fragColor = vec4(Fog(c), vColor.a);
}
#else
void main() {
  vec2 uv = vec2(vUv.x, vUv.y * 0.2) + vParams.xy;
  vec4 t = texture(uFaceTex, uv);
  if (t.a < 0.02) discard;
  fragColor = vec4(t.rgb * vColor.rgb, t.a * vColor.a);
}
#endif
)")

// Sky: a full-screen triangle with a vertical gradient and a soft sun glow.
CLOUDACRE_GLSL(kSkyVertex, R"(
out vec2 vPos;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vPos = p;
  gl_Position = vec4(p, 0.999, 1.0);
}
)")
CLOUDACRE_GLSL(kSkyFragment, R"(
precision highp float;
in vec2 vPos;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
  float t = clamp(vPos.y * 0.5 + 0.5, 0.0, 1.0);
  vec3 c = mix(uBottom, uTop, smoothstep(0.0, 1.0, t));
  fragColor = vec4(c, 1.0);
}
)")

// Particles: camera-facing quads (shape 0 soft dot, 1 streak along the velocity, 2 sparkle).
CLOUDACRE_GLSL(kParticleVertex, R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec4 iVelShape;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform vec3 uCameraPos;
out vec2 vUv;
out vec4 vColor;
flat out int vShape;
void main() {
  vec3 c = iPosSize.xyz;
  float s = iPosSize.w * 0.5;
  vec3 right = uCamRight * s;
  vec3 up = uCamUp * s;
  int shape = int(iVelShape.w + 0.5);
  if (shape == 1) {
    vec3 v = iVelShape.xyz;
    float len = length(v);
    if (len > 1e-4) {
      vec3 dir = v / len;
      vec3 side = normalize(cross(dir, normalize(uCameraPos - c)));
      right = side * s * 0.35;
      up = dir * max(s, len * 0.045);
    }
  }
  vUv = aCorner;
  vColor = iColor;
  vShape = shape;
  gl_Position = uViewProj * vec4(c + right * aCorner.x + up * aCorner.y, 1.0);
}
)")
CLOUDACRE_GLSL(kParticleFragment, R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
flat in int vShape;
out vec4 fragColor;
void main() {
  float a;
  if (vShape == 2) {
    vec2 q = abs(vUv);
    a = clamp(1.0 - (q.x * q.y * 14.0 + length(vUv) * 0.9), 0.0, 1.0);
  } else {
    float d = length(vUv);
    a = vShape == 1 ? 1.0 - smoothstep(0.55, 1.0, d) : 1.0 - smoothstep(0.35, 1.0, d);
  }
  if (a <= 0.003) discard;
  fragColor = vec4(vColor.rgb, vColor.a * a);
}
)")

// UI: quads of sprites, glyphs and analytic shapes.
// Params: x mode (0 sprite, 1 glyph, 2 rounded rect, 3 circle, 4 ring), y fill method (0 none,
// 1 radial, 2 horizontal, 3 vertical) or, for rounded rects, the shading amount, z fill amount,
// w outline (glyph threshold shift), corner radius (pixels) or ring thickness (fraction). A
// radial fill starts at the top and runs clockwise. Compiled with PLAIN: sprites and glyphs
// without a fill only (most of the UI) with a fraction of the work.
CLOUDACRE_GLSL(kUiVertex, R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aOutline;
layout(location = 5) in vec4 aParams;
layout(location = 6) in vec2 aSize;
uniform mat4 uMatrix;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
out vec4 vOutline;
out vec4 vParams;
out vec2 vSize;
void main() {
  vUv = aUv;
  vLocal = aLocal;
  vColor = aColor;
  vOutline = aOutline;
  vParams = aParams;
  vSize = aSize;
  gl_Position = uMatrix * vec4(aPos, 1.0);
}
)")
CLOUDACRE_GLSL(kUiFragment, R"(
precision highp float;
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
in vec4 vOutline;
in vec4 vParams;
in vec2 vSize;
uniform sampler2D uAtlas;
out vec4 fragColor;

vec4 Glyph(float d) {
  float w = max(fwidth(d) * 0.75, 1e-3);
  float body = smoothstep(0.5 - w, 0.5 + w, d);
  float edge = 0.5 - vParams.w;
  float outer = vParams.w > 0.0 ? smoothstep(edge - w, edge + w, d) : body;
  vec3 rgb = mix(vOutline.rgb, vColor.rgb, body);
  float alpha = max(body * vColor.a, outer * vOutline.a * vColor.a);
  return vec4(rgb, alpha);
}
#ifdef PLAIN
void main() {
  vec4 t = texture(uAtlas, vUv);
  vec4 c = vParams.x < 0.5 ? t * vColor : Glyph(t.a);
  if (c.a <= 0.002) discard;
  fragColor = c;
}
#else
float Cover(float d) {
  float w = max(fwidth(d), 1e-4);
  return clamp(0.5 - d / w, 0.0, 1.0);
}
void main() {
  int mode = int(vParams.x + 0.5);
  int fill = mode == 2 ? 0 : int(vParams.y + 0.5);
  if (fill == 1) {
    vec2 c = vLocal - 0.5;
    float a = atan(c.x, c.y);
    if (a < 0.0) a += 6.2831853;
    if (a / 6.2831853 > vParams.z) discard;
  } else if (fill == 2) {
    if (vLocal.x > vParams.z) discard;
  } else if (fill == 3) {
    if (vLocal.y > vParams.z) discard;
  }
  vec4 c;
  if (mode == 0) {
    c = texture(uAtlas, vUv) * vColor;
  } else if (mode == 1) {
    c = Glyph(texture(uAtlas, vUv).a);
  } else if (mode == 2) {
    vec2 p = (vLocal - 0.5) * vSize;
    vec2 h = vSize * 0.5;
    float r = min(vParams.w, min(h.x, h.y));
    vec2 q = abs(p) - h + r;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    c = vColor;
    c.rgb *= mix(1.0, 0.86 + 0.22 * vLocal.y, vParams.y);
    c.a *= Cover(d);
  } else {
    float rr = length(vLocal - 0.5) * 2.0;
    float d = (rr - 1.0) * vSize.x * 0.5;
    if (mode == 4) d = max(d, ((1.0 - vParams.w) - rr) * vSize.x * 0.5);
    c = vColor;
    c.a *= Cover(d);
  }
  if (c.a <= 0.002) discard;
  fragColor = c;
}
#endif
)")

// Edge smoothing of the drawn scene (instead of multisampling, which costs a software renderer
// more than the rest of the frame): where a pixel differs enough from its neighbours, the edge's
// direction is found, its ends are looked for along it, and the pixel takes the colour a little
// across the edge, as far as its place along the stair step of the edge asks (the method of
// FXAA's quality preset, with few steps). A horizontal edge changes most from top to bottom; `a`
// is the neighbour a pixel up (or right) across it, `b` the one down (or left), and the pixel
// leans towards the one that differs more; `pair` is twice the luma on the edge. Thin features
// and single pixels lean by how much the pixel stands out of its neighbourhood.
CLOUDACRE_GLSL(kSmoothFragment, R"(
precision highp float;
in vec2 vPos;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColor;
float L(vec2 uv) { return dot(texture(uScene, uv).rgb, vec3(0.299, 0.587, 0.114)); }
#define NEAR(x, y) dot(textureOffset(uScene, uv, ivec2(x, y)).rgb, vec3(0.299, 0.587, 0.114))
void main() {
  vec2 uv = vPos * 0.5 + 0.5;
  vec4 c = texture(uScene, uv);
  float m = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  float n = NEAR(0, 1), s = NEAR(0, -1), e = NEAR(1, 0), w = NEAR(-1, 0);
  float hi = max(max(max(n, s), max(e, w)), m);
  float range = hi - min(min(min(n, s), min(e, w)), m);
  if (range < max(0.0833, hi * 0.166)) {
    fragColor = c;
    return;
  }
  float nw = NEAR(-1, 1), ne = NEAR(1, 1), sw = NEAR(-1, -1), se = NEAR(1, -1);
  float dy = 2.0 * abs(n + s - 2.0 * m) + abs(ne + se - 2.0 * e) + abs(nw + sw - 2.0 * w);
  float dx = 2.0 * abs(e + w - 2.0 * m) + abs(nw + ne - 2.0 * n) + abs(sw + se - 2.0 * s);
  bool horizontal = dy >= dx;
  vec2 across = horizontal ? vec2(0.0, uTexel.y) : vec2(uTexel.x, 0.0);
  float a = horizontal ? n : e, b = horizontal ? s : w;
  bool towardsA = abs(a - m) >= abs(b - m);
  if (!towardsA) across = -across;
  float gradient = max(abs(a - m), abs(b - m)) * 0.25;
  float pair = (towardsA ? a : b) + m;
  vec2 dir = horizontal ? vec2(uTexel.x, 0.0) : vec2(0.0, uTexel.y);
  vec2 middle = uv + across * 0.5;
  vec2 pn = middle - dir, pp = middle + dir;
  float endN = L(pn) - pair * 0.5, endP = L(pp) - pair * 0.5;
  bool doneN = abs(endN) >= gradient, doneP = abs(endP) >= gradient;
  const float kSteps[4] = float[4](1.5, 2.0, 4.0, 8.0);
  for (int i = 0; i < 4 && !(doneN && doneP); ++i) {
    if (!doneN) {
      pn -= dir * kSteps[i];
      endN = L(pn) - pair * 0.5;
      doneN = abs(endN) >= gradient;
    }
    if (!doneP) {
      pp += dir * kSteps[i];
      endP = L(pp) - pair * 0.5;
      doneP = abs(endP) >= gradient;
    }
  }
  float dn = horizontal ? uv.x - pn.x : uv.y - pn.y;
  float dp = horizontal ? pp.x - uv.x : pp.y - uv.y;
  bool mBelow = m - pair * 0.5 < 0.0;
  bool good = ((dn < dp ? endN : endP) < 0.0) != mBelow;
  float offset = good ? 0.5 - min(dn, dp) / (dn + dp) : 0.0;
  float sub = clamp(abs((2.0 * (n + s + e + w) + nw + ne + sw + se) / 12.0 - m) / range, 0.0, 1.0);
  sub = sub * sub * (3.0 - 2.0 * sub);
  offset = max(offset, sub * sub * 0.5);
  fragColor = vec4(texture(uScene, uv + across * offset).rgb, 1.0);
}
)")

}  // namespace platform::gl::shaders
