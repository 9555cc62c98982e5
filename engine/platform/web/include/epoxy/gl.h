// The browser build's stand-in for libepoxy's <epoxy/gl.h>: WebGL 2 is
// OpenGL ES 3.0, whose functions emscripten links directly, so the
// renderer's GL code compiles unchanged against the GLES 3 header.
//
// Where WebGL reads a call differently from GL, the call is mended here:
// - glBufferSubData of 0 bytes is nothing in GL, but emscripten passes it to
//   WebGL 2 as "length 0", which means "the rest of the source", the whole
//   wasm heap, and fails as an overflow. It is skipped.
#pragma once

// The extensions' header reads the types of the core header: core first.
#include <GLES3/gl3.h>

#include <GLES2/gl2ext.h>

inline void sw_web_glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
  if (size > 0) glBufferSubData(target, offset, size, data);
}
#define glBufferSubData sw_web_glBufferSubData
