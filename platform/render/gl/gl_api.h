// The OpenGL ES 3.0 / WebGL 2 headers, one include for the window renderer.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <GLES3/gl3.h>
#endif
