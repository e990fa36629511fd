// The OpenGL ES 3.0 API the renderers call: libepoxy on the desktop, WebGL2 in the browser.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
