// GLSL ES 3.00 sources of the window renderer.
#pragma once

namespace platform::gl::shaders {

// Meshes: per-vertex position, normal, uv; per-instance matrix (4 columns), colour, parameters.
inline constexpr const char* kMeshVertex = R"(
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
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
out vec4 vLight;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  // Inverse-transpose for rotation x scale matrices: divide by the squared axis lengths.
  vec3 s2 = vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz));
  vNormal = mat3(m) * (aNormal / max(s2, vec3(1e-8)));
  vWorld = w.xyz;
  vLocal = aPos;
  vUv = aUv;
  vColor = iColor;
  vParams = iParams;
  vLight = uLightViewProj * w;
  gl_Position = uViewProj * w;
}
)";

// Uses the same attribute locations as kMeshVertex, so one vertex layout can feed both the shadow
// pass and the mesh pass. The position must go through the same matrices in the same order as
// vLight there; if the two differ, shadows slide away from the objects that cast them.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0); }
)";

// Writes no colour: the pass only needs the depth that GL stores by itself, which Shadow() later
// compares against. The empty stage still has to exist, because an ES program does not link
// without a fragment shader.
inline constexpr const char* kShadowFragment = R"(
void main() {}
)";

// Shared lighting; each mesh shader defines SHADE() below it.
inline constexpr const char* kMeshFragmentCommon = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
in vec4 vLight;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec3 uRimColor;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
uniform sampler2D uFaceTex;
out vec4 fragColor;

float Shadow(float ndl) {
  if (uShadowTexel <= 0.0) return 1.0;
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = 0.0008 + 0.0025 * (1.0 - clamp(ndl, 0.0, 1.0));
  float s = 0.0;
  vec2 o = vec2(uShadowTexel * 1.25);
  s += texture(uShadowMap, vec3(p.xy + vec2(-o.x, -o.y), p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(o.x, -o.y), p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(-o.x, o.y), p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(o.x, o.y), p.z - bias));
  return s * 0.25;
}

vec3 Light(vec3 base, vec3 n, float wrap, float rimBoost, bool shadows) {
  vec3 v = normalize(uCameraPos - vWorld);
  vec3 l = -uSunDir;
  float ndl = dot(n, l);
  float diff = clamp((ndl + wrap) / (1.0 + wrap), 0.0, 1.0);
  // Soften into two broad bands for the toy-like look.
  diff = mix(diff, smoothstep(0.0, 0.55, diff), 0.5);
  float sh = shadows ? Shadow(ndl) : 1.0;
  sh = mix(1.0 - uShadowStrength, 1.0, sh);
  vec3 hemi = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
  float rim = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 3.0) * (0.5 + 0.5 * clamp(ndl + 0.5, 0.0, 1.0));
  vec3 c = base * (hemi + uSunColor * diff * sh) + uRimColor * rim * rimBoost;
  // A little warm sun glint keeps plastic-like surfaces lively.
  vec3 h = normalize(l + v);
  c += uSunColor * pow(clamp(dot(n, h), 0.0, 1.0), 24.0) * 0.12 * sh;
  return c;
}

vec3 Fog(vec3 c) {
  float d = length(uCameraPos - vWorld);
  float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 1.0), 0.0, 1.0);
  return mix(c, uFogColor, f * f * 0.85);
}

vec3 FaceNormal() {
  vec3 n = normalize(vNormal);
  return gl_FrontFacing ? n : -n;
}
)";

// A wrap of 0.35 carries the sunlight past the edge, down to a normal-to-sun cosine of -0.35. At
// cosine 0 the term is 0.35 / 1.35 = 0.26, and the softening in Light() lifts it to about 0.36.
// Emission is added after lighting, so shadow does not dim it, but before Fog(), so distance still
// does. Alpha passes through unchanged for blending.
inline constexpr const char* kLitFragment = R"(
void main() {
  vec3 n = FaceNormal();
  vec3 c = Light(vColor.rgb, n, 0.35, 1.0, true);
  c += vColor.rgb * vParams.x;  // emission
  fragColor = vec4(Fog(c), vColor.a);
}
)";

// Skips normals, sun and shadow but keeps the fog, so unlit objects fade into the distance like
// lit ones. Fog() squares its factor and stops at 85 percent: with a range of 20 to 60, a point 40
// away has f = 0.5 and takes 0.25 * 0.85 = 21 percent of the fog colour.
inline constexpr const char* kUnlitFragment = R"(
void main() { fragColor = vec4(Fog(vColor.rgb), vColor.a); }
)";

// The first parameter is stretched from 0.7..1 to t = 0..1 and clamped outside it, so 0.85 gives t
// = 0.5, halfway between the grey and the white. The wrap of 0.9 lights nearly the whole body, and
// passing false to Light() means that clouds receive no shadows. A quarter of the result is then
// pulled towards the flat base colour, which evens out the shading, and the bluish lift grows with
// t, so a grey cloud gets none.
inline constexpr const char* kCloudFragment = R"(
void main() {
  vec3 n = FaceNormal();
  float t = clamp((vParams.x - 0.7) / 0.3, 0.0, 1.0);
  vec3 base = mix(vec3(0.76, 0.79, 0.86), vec3(1.0, 1.0, 1.0), t) * vColor.rgb;
  // Very soft wrap light and a strong rim make the body read as fluffy.
  vec3 c = Light(base, n, 0.9, 1.8, false);
  c = mix(c, base * (0.85 + 0.25 * t), 0.25);
  c += vec3(0.06, 0.07, 0.1) * t;
  fragColor = vec4(Fog(c), vColor.a);
}
)";

inline constexpr const char* kFaceFragment = R"(
void main() {
  vec2 uv = vec2(vUv.x, vUv.y * 0.2) + vParams.xy;
  vec4 t = texture(uFaceTex, uv);
  if (t.a < 0.02) discard;
  fragColor = vec4(t.rgb * vColor.rgb, t.a * vColor.a);
}
)";

// The furrows use the local x, three waves per unit, so their number belongs to the mesh and they
// stretch with its scale. The clods use the world position, so neighbouring beds do not repeat the
// same pattern. The top factor fades the furrows out between n.y = 0.9 and 0.6, which leaves the
// sides smooth. On the top face the ridge term varies brightness from 0.8 to 1.0; the clods add a
// factor of 0.95 to 1.03. All three colour parameters multiply the soil, so a zero in one removes
// that channel.
inline constexpr const char* kSoilFragment = R"(
void main() {
  vec3 n = FaceNormal();
  // Furrows along the bed's local z, bumped into the normal on the top face.
  float top = smoothstep(0.6, 0.9, n.y);
  float ridge = sin(vLocal.x * 6.2831 * 3.0);
  n = normalize(n + vec3(0.35 * cos(vLocal.x * 6.2831 * 3.0) * top, 0.0, 0.0));
  // Gentle clods: a few crossed waves instead of hard noise, so the soil never looks pixelated.
  vec2 q = vWorld.xz * 2.3;
  float clods = sin(q.x * 1.7 + sin(q.y * 1.3)) * sin(q.y * 1.9 + sin(q.x * 0.7)) * 0.5 + 0.5;
  vec3 soil = vec3(0.58, 0.39, 0.24) * (0.9 + 0.1 * ridge * top) * (0.95 + 0.08 * clods);
  vec3 base = soil * vColor.rgb * vParams.rgb;
  vec3 c = Light(base, n, 0.3, 0.6, true);
  fragColor = vec4(Fog(c), vColor.a);
}
)";

// Sky: a full-screen triangle with a vertical gradient and a soft sun glow.
inline constexpr const char* kSkyVertex = R"(
out vec2 vPos;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vPos = p;
  gl_Position = vec4(p, 0.999, 1.0);
}
)";
inline constexpr const char* kSkyFragment = R"(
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
)";

// Particles: camera-facing quads (shape 0 soft dot, 1 streak along the velocity, 2 sparkle).
inline constexpr const char* kParticleVertex = R"(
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
)";
// The dot and the streak fade to nothing at distance 1 from the centre, which hides the quad's
// corners; the streak stays solid further out, to 0.55 against 0.35. The sparkle's product term is
// zero on the axes and large between them, which leaves a four-pointed star: (0.5, 0) has alpha
// 0.55, while (0.35, 0.35) has none. Only alpha is shaped, so the colour is not premultiplied.
inline constexpr const char* kParticleFragment = R"(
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
)";

// UI: quads of sprites, glyphs and analytic shapes.
// Params: x mode (0 sprite, 1 glyph, 2 rounded rect, 3 circle, 4 ring), y fill method (0 none,
// 1 radial, 2 horizontal, 3 vertical) or, for rounded rects, the shading amount, z fill amount,
// w outline (glyph threshold shift), corner radius (pixels) or ring thickness (fraction).
inline constexpr const char* kUiVertex = R"(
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
)";
// The fill test runs first and discards what lies beyond the amount: a radial 0.25 keeps the first
// quarter turn from the top. Mode 2 skips it because its y parameter is the shading. Shapes
// compute a signed distance in pixels, negative inside, and Cover() turns it into an edge about
// one pixel wide at any scale. Glyphs treat atlas alpha 0.5 as their edge; an outline of 0.2 puts
// a second edge at 0.3. The corner radius is capped at half the shorter side, so too large a value
// gives a pill shape.
inline constexpr const char* kUiFragment = R"(
precision highp float;
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
in vec4 vOutline;
in vec4 vParams;
in vec2 vSize;
uniform sampler2D uAtlas;
out vec4 fragColor;

float Cover(float d) {
  float w = max(fwidth(d), 1e-4);
  return clamp(0.5 - d / w, 0.0, 1.0);
}
void main() {
  int mode = int(vParams.x + 0.5);
  int fill = mode == 2 ? 0 : int(vParams.y + 0.5);
  if (fill == 1) {
    vec2 c = vLocal - 0.5;
    float a = atan(c.x, c.y);  // 0 at the top, clockwise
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
    float d = texture(uAtlas, vUv).a;
    float w = max(fwidth(d) * 0.75, 1e-3);
    float body = smoothstep(0.5 - w, 0.5 + w, d);
    float edge = 0.5 - vParams.w;
    float outer = vParams.w > 0.0 ? smoothstep(edge - w, edge + w, d) : body;
    vec3 rgb = mix(vOutline.rgb, vColor.rgb, body);
    float alpha = max(body * vColor.a, outer * vOutline.a * vColor.a);
    c = vec4(rgb, alpha);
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
)";

// Copies a texture to the screen (the resolved scene into the window).
inline constexpr const char* kBlitFragment = R"(
precision highp float;
in vec2 vPos;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uTex, vPos * 0.5 + 0.5).rgb, 1.0); }
)";

}  // namespace platform::gl::shaders
