// render_probe: a library preloaded into a window build of the game (LD_PRELOAD) that watches
// the GL calls it makes and writes, when the program ends, what its frames cost: wall time from
// one buffer swap to the next (the whole frame: the game, the draw calls and, with a software
// driver, the rasterizing) and the processor time the program spent in it, draw calls, triangles and instances per
// frame, split by the target and viewport each draw went to (the shadow map, the 3D scene, the screen UI).
//
// It needs nothing of the build it watches (it works the same on any commit of the renderer),
// so two builds can be compared in one run; bench/render_bench.sh drives it.
//
//   RENDER_PROBE_OUT=FILE     where to write the summary (one JSON object); none: no output
//   RENDER_PROBE_SKIP=N       frames not counted at the start (default 20: shaders, first uploads)
//   RENDER_PROBE_SYNC=1       profile: glFinish at every change of target and before every swap,
//                             so each pass's time includes its rasterizing (slower frames)
//   RENDER_PROBE_SYNC=2       profile: glFinish after every draw too, and the time, triangles and
//                             fragment-shader programs of every (pass, program, index count) kept
//
// Pass names: a square target is "shadow map", framebuffer 0 "window", others "offscreen N" in
// the order first drawn to, each with its viewport's size.
#include <GLES3/gl3.h>
#include <dlfcn.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

struct GLFWwindow;

namespace {

double Clock(clockid_t id) {
  timespec t{};
  clock_gettime(id, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
double Now() { return Clock(CLOCK_MONOTONIC); }
// The process's processor time: with the software renderer on one thread, the frame's work
// whatever else the machine runs meanwhile.
double Cpu() { return Clock(CLOCK_PROCESS_CPUTIME_ID); }

template <typename F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

struct PassFigures {
  double draws = 0, triangles = 0, instances = 0, ms = 0;
};
struct DrawKey {
  std::string pass;
  unsigned program;
  long count;
  bool operator<(const DrawKey& o) const {
    return std::tie(pass, program, count) < std::tie(o.pass, o.program, o.count);
  }
};

struct Probe {
  int skip = 20, sync = 0;
  std::string out;

  // The frame being drawn.
  int frame = 0;
  double frameStart = -1, frameCpu = 0, segmentStart = 0;
  unsigned drawFbo = 0;
  int vw = 0, vh = 0;
  std::string pass;  // the pass the current target belongs to ("" until the first draw)
  std::map<std::string, PassFigures> framePasses;
  unsigned program = 0;

  // Counted frames.
  std::vector<double> frameMs, frameCpuMs, cpuMs;
  std::map<std::string, PassFigures> passes;
  std::map<DrawKey, PassFigures> draws;
  double totalDraws = 0, totalTriangles = 0;

  // Shader sources: the fragment stage's body, to tell programs apart in the summary.
  std::map<unsigned, std::string> shaderSnippet;
  std::map<unsigned, std::string> programSnippet;

  Probe() {
    if (const char* s = std::getenv("RENDER_PROBE_SKIP")) skip = std::atoi(s);
    if (const char* s = std::getenv("RENDER_PROBE_SYNC")) sync = std::atoi(s);
    if (const char* s = std::getenv("RENDER_PROBE_OUT")) out = s;
  }
  ~Probe() { Write(); }

  bool counting() const { return frame >= skip; }

  void Finish() {
    static auto finish = Real<void (*)()>("glFinish");
    finish();
  }

  // The time since the last boundary goes to the pass drawn in it (or to the CPU before it).
  void CloseSegment() {
    double t = Now();
    if (!pass.empty()) framePasses[pass].ms += t - segmentStart;
    segmentStart = t;
  }

  // Pass names stay the same all run: a square target is a shadow map, framebuffer 0 the window,
  // any other an offscreen target numbered in the order first drawn to.
  std::vector<std::pair<std::string, std::string>> targetNames;
  int offscreen = 0;
  const std::string& PassOfTarget() {
    char key[64];
    std::snprintf(key, sizeof key, "%u:%dx%d", drawFbo, vw, vh);
    for (auto& [k, name] : targetNames)
      if (k == key) return name;
    char name[64];
    if (drawFbo != 0 && vw == vh && vw > 0)
      std::snprintf(name, sizeof name, "shadow map %dx%d", vw, vh);
    else if (drawFbo == 0)
      std::snprintf(name, sizeof name, "window %dx%d", vw, vh);
    else
      std::snprintf(name, sizeof name, "offscreen %d %dx%d", ++offscreen, vw, vh);
    targetNames.emplace_back(key, name);
    return targetNames.back().second;
  }

  void Draw(GLenum mode, long count, long instances) {
    if (frameStart < 0) return;
    if (sync && pass.empty()) {
      // The first draw of the frame: what came before is the CPU's (game frame, gathering).
      double t = Now();
      if (counting()) cpuMs.push_back(t - frameStart);
      segmentStart = t;
    }
    const std::string& p = PassOfTarget();
    if (p != pass) {
      if (sync) CloseSegment();
      pass = p;
    }
    double tris = 0;
    if (mode == GL_TRIANGLES)
      tris = static_cast<double>(count / 3) * instances;
    else if (mode == GL_TRIANGLE_FAN || mode == GL_TRIANGLE_STRIP)
      tris = static_cast<double>(std::max(0L, count - 2)) * instances;
    PassFigures& f = framePasses[pass];
    f.draws += 1;
    f.triangles += tris;
    f.instances += static_cast<double>(instances);
    if (sync >= 2) {
      double t0 = Now();
      Finish();
      double ms = Now() - t0;
      if (counting()) {
        PassFigures& d = draws[{pass, program, count}];
        d.draws += 1;
        d.triangles += tris;
        d.instances += static_cast<double>(instances);
        d.ms += ms;
      }
    }
  }

  void BindTarget(unsigned fbo) {
    if (fbo == drawFbo) return;
    if (sync && !pass.empty()) {
      Finish();
      CloseSegment();
    }
    drawFbo = fbo;
  }

  void Swap() {
    if (sync) {
      Finish();
      CloseSegment();
    }
    double t = Now(), c = Cpu();
    if (frameStart >= 0 && counting()) {
      frameMs.push_back(t - frameStart);
      frameCpuMs.push_back(c - frameCpu);
      for (auto& [name, f] : framePasses) {
        PassFigures& a = passes[name];
        a.draws += f.draws;
        a.triangles += f.triangles;
        a.instances += f.instances;
        a.ms += f.ms;
        totalDraws += f.draws;
        totalTriangles += f.triangles;
      }
    }
    framePasses.clear();
    pass.clear();
    ++frame;
    frameStart = Now();
    frameCpu = Cpu();
  }

  static double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }

  static std::string Escape(const std::string& s) {
    std::string r;
    for (char c : s) {
      if (c == '"' || c == '\\') r += '\\';
      if (c == '\n' || c == '\t') c = ' ';
      r += c;
    }
    return r;
  }

  void Write() {
    if (out.empty()) return;
    FILE* f = std::fopen(out.c_str(), "w");
    if (!f) return;
    const double n = static_cast<double>(frameMs.size());
    std::fprintf(f,
                 "{\"frames\":%zu,\"msPerFrame\":%.3f,\"cpuMsPerFrame\":%.3f,\"cpuMsBeforeFirstDraw\":%.3f,"
                 "\"drawCalls\":%.2f,\"triangles\":%.0f",
                 frameMs.size(), Median(frameMs), Median(frameCpuMs), Median(cpuMs), n ? totalDraws / n : 0,
                 n ? totalTriangles / n : 0);
    std::fprintf(f, ",\"passes\":{");
    bool first = true;
    for (auto& [name, p] : passes) {
      std::fprintf(f, "%s\"%s\":{\"drawCalls\":%.2f,\"triangles\":%.0f,\"instances\":%.1f,\"ms\":%.3f}",
                   first ? "" : ",", name.c_str(), n ? p.draws / n : 0, n ? p.triangles / n : 0,
                   n ? p.instances / n : 0, n ? p.ms / n : 0);
      first = false;
    }
    std::fprintf(f, "}");
    if (!draws.empty()) {
      std::vector<std::pair<DrawKey, PassFigures>> byCost(draws.begin(), draws.end());
      std::sort(byCost.begin(), byCost.end(), [](auto& a, auto& b) { return a.second.ms > b.second.ms; });
      std::fprintf(f, ",\"draws\":[");
      first = true;
      for (auto& [k, d] : byCost) {
        auto it = programSnippet.find(k.program);
        std::fprintf(f,
                     "%s{\"pass\":\"%s\",\"program\":%u,\"shader\":\"%s\",\"indices\":%ld,\"callsPerFrame\":%.2f,"
                     "\"instancesPerFrame\":%.1f,\"trianglesPerFrame\":%.0f,\"msPerFrame\":%.3f}",
                     first ? "" : ",", k.pass.c_str(), k.program,
                     Escape(it == programSnippet.end() ? "" : it->second).c_str(), k.count, n ? d.draws / n : 0,
                     n ? d.instances / n : 0, n ? d.triangles / n : 0, n ? d.ms / n : 0);
        first = false;
      }
      std::fprintf(f, "]");
    }
    std::fprintf(f, "}\n");
    std::fclose(f);
  }
};

Probe& P() {
  static Probe probe;
  return probe;
}

}  // namespace

extern "C" {

void glfwSwapBuffers(GLFWwindow* window) {
  static auto real = Real<void (*)(GLFWwindow*)>("glfwSwapBuffers");
  P().Swap();
  real(window);
}

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  static auto real = Real<void (*)(GLenum, GLsizei, GLenum, const void*)>("glDrawElements");
  real(mode, count, type, indices);
  P().Draw(mode, count, 1);
}

void glDrawElementsInstanced(GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instances) {
  static auto real = Real<void (*)(GLenum, GLsizei, GLenum, const void*, GLsizei)>("glDrawElementsInstanced");
  real(mode, count, type, indices, instances);
  P().Draw(mode, count, instances);
}

void glDrawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const void* indices) {
  static auto real = Real<void (*)(GLenum, GLuint, GLuint, GLsizei, GLenum, const void*)>("glDrawRangeElements");
  real(mode, start, end, count, type, indices);
  P().Draw(mode, count, 1);
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  static auto real = Real<void (*)(GLenum, GLint, GLsizei)>("glDrawArrays");
  real(mode, first, count);
  P().Draw(mode, count, 1);
}

void glDrawArraysInstanced(GLenum mode, GLint first, GLsizei count, GLsizei instances) {
  static auto real = Real<void (*)(GLenum, GLint, GLsizei, GLsizei)>("glDrawArraysInstanced");
  real(mode, first, count, instances);
  P().Draw(mode, count, instances);
}

void glBindFramebuffer(GLenum target, GLuint fbo) {
  static auto real = Real<void (*)(GLenum, GLuint)>("glBindFramebuffer");
  if (target == GL_FRAMEBUFFER || target == GL_DRAW_FRAMEBUFFER) P().BindTarget(fbo);
  real(target, fbo);
}

void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
  static auto real = Real<void (*)(GLint, GLint, GLsizei, GLsizei)>("glViewport");
  P().vw = w;
  P().vh = h;
  real(x, y, w, h);
}

void glUseProgram(GLuint program) {
  static auto real = Real<void (*)(GLuint)>("glUseProgram");
  P().program = program;
  real(program);
}

// Sources: a fragment shader is known by the first line of its main() body.
void glShaderSource(GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths) {
  static auto real = Real<void (*)(GLuint, GLsizei, const GLchar* const*, const GLint*)>("glShaderSource");
  std::string src;
  for (GLsizei i = 0; i < count; ++i)
    src += lengths && lengths[i] >= 0 ? std::string(strings[i], lengths[i]) : strings[i];
  if (src.find("gl_Position") == std::string::npos) {
    std::size_t m = src.rfind("void main()");
    std::string body = m == std::string::npos ? "" : src.substr(m + 11);
    std::size_t b = body.find('{');
    if (b != std::string::npos) body = body.substr(b + 1);
    body.erase(0, body.find_first_not_of(" \n\t"));
    P().shaderSnippet[shader] = body.substr(0, 48);
  }
  real(shader, count, strings, lengths);
}

void glAttachShader(GLuint program, GLuint shader) {
  static auto real = Real<void (*)(GLuint, GLuint)>("glAttachShader");
  auto it = P().shaderSnippet.find(shader);
  if (it != P().shaderSnippet.end()) P().programSnippet[program] = it->second;
  real(program, shader);
}

}  // extern "C"
