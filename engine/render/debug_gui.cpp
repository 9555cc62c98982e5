// The debug GUI: 1. the ImGui context and its input, 2. the frame subsystem,
// 3. the GL painter (our own few calls instead of imgui_impl_opengl3, whose
// loader reaches for GLX and would miss the EGL contexts of off-screen runs).
#include "engine/render/debug_gui.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"

namespace sw {

namespace {

// ---------------------------------------------------------------------------
// 1. Context and input

constexpr float kFontPixels = 18.0f;

void AddFont(ImGuiIO& io) {
  const char* candidates[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/TTF/DejaVuSans.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans.ttf",
  };
  for (const char* path : candidates) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && io.Fonts->AddFontFromFileTTF(path, kFontPixels)) return;
  }
  io.Fonts->AddFontDefault();  // the built-in pixel font
}

ImGuiContext* CreateContext() {
  ImGuiContext* context = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // window places are not kept between runs
  io.LogFilename = nullptr;
  io.BackendPlatformName = "swarmway_input";
  io.BackendRendererName = "swarmway_gl";
  // The engine's keys, by their own numbers.
  io.KeyMap[ImGuiKey_Tab] = static_cast<int>(Key::Tab);
  io.KeyMap[ImGuiKey_LeftArrow] = static_cast<int>(Key::Left);
  io.KeyMap[ImGuiKey_RightArrow] = static_cast<int>(Key::Right);
  io.KeyMap[ImGuiKey_UpArrow] = static_cast<int>(Key::Up);
  io.KeyMap[ImGuiKey_DownArrow] = static_cast<int>(Key::Down);
  io.KeyMap[ImGuiKey_Backspace] = static_cast<int>(Key::Backspace);
  io.KeyMap[ImGuiKey_Space] = static_cast<int>(Key::Space);
  io.KeyMap[ImGuiKey_Enter] = static_cast<int>(Key::Return);
  io.KeyMap[ImGuiKey_Escape] = static_cast<int>(Key::Escape);
  io.KeyMap[ImGuiKey_A] = static_cast<int>(Key::A);
  io.KeyMap[ImGuiKey_C] = static_cast<int>(Key::C);
  io.KeyMap[ImGuiKey_V] = static_cast<int>(Key::V);
  io.KeyMap[ImGuiKey_X] = static_cast<int>(Key::X);
  io.KeyMap[ImGuiKey_Y] = static_cast<int>(Key::Y);
  io.KeyMap[ImGuiKey_Z] = static_cast<int>(Key::Z);
  AddFont(io);
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);  // builds the atlas: a frame needs it
  ImGui::StyleColorsDark();
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowRounding = 6.0f;
  style.FrameRounding = 4.0f;
  style.ScrollbarSize = 18.0f;
  return context;
}

void FeedInput(ImGuiIO& io) {
  const float width = static_cast<float>(std::max(1, Screen::width()));
  const float height = static_cast<float>(std::max(1, Screen::height()));
  io.DisplaySize = ImVec2(width, height);
  io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
  io.DeltaTime = std::max(Time::unscaledDeltaTime(), 1.0f / 1000.0f);
  // Texts stay readable on tall windows: the reference is the default 960 pixels.
  io.FontGlobalScale = std::clamp(height / 960.0f, 1.0f, 3.0f);

  const InputFrame& in = Input::frame();
  // The engine's pointer has its origin at the bottom left, ImGui's at the top left.
  Vector2 pointer = in.pointerPressed ? in.pointerPressPosition : in.pointerPosition;
  io.MousePos = ImVec2(pointer.x, height - pointer.y);
  // A press released within the same frame still counts as down for this one,
  // so ImGui sees the click.
  io.MouseDown[0] = in.pointerHeld || in.pointerPressed;
  io.MouseWheel = in.scrollDelta.y;
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) io.KeysDown[k] = in.keyHeld[k] || in.keyPressed[k];
  if (!in.text.empty()) io.AddInputCharactersUTF8(in.text.c_str());
}

// ---------------------------------------------------------------------------
// 3. GL painter

const char* kVertexSource = R"(
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform mat4 projection;
out vec2 fragUv;
out vec4 fragColor;
void main() {
  fragUv = uv;
  fragColor = color;
  gl_Position = projection * vec4(position, 0.0, 1.0);
})";

const char* kFragmentSource = R"(
in vec2 fragUv;
in vec4 fragColor;
uniform sampler2D atlas;
out vec4 outColor;
void main() { outColor = fragColor * texture(atlas, fragUv); })";

GLuint Compile(GLenum kind, const char* body, bool gles) {
  std::string source = gles ? "#version 300 es\nprecision mediump float;\n" : "#version 330 core\n";
  source += body;
  const char* text = source.c_str();
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[512] = {};
    glGetShaderInfoLog(shader, sizeof(info), nullptr, info);
    Log::Error(std::string("[DebugGui] shader: ") + info);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

class ImGuiPainter final : public OverlayPainter {
 public:
  /// Set by the render phase once ImGui::Render() made this frame's draw data.
  bool drawDataReady = false;

  void Paint(const void* renderer, int width, int height, bool gles) override {
    if (!drawDataReady) return;
    drawDataReady = false;
    ImDrawData* data = ImGui::GetDrawData();
    if (!data || data->CmdListsCount == 0 || width <= 0 || height <= 0) return;
    if (renderer != owner_) {
      // Made in another renderer's context (gone, or not current): start afresh.
      Drop();
      owner_ = renderer;
      if (!Create(gles)) return;
    }
    if (!program_) return;
    Draw(*data, width, height);
  }

  void Forget(const void* renderer) override {
    if (renderer != owner_) return;
    if (program_) glDeleteProgram(program_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    GLuint buffers[] = {vbo_, ibo_};
    glDeleteBuffers(2, buffers);
    if (atlas_) glDeleteTextures(1, &atlas_);
    Drop();
  }

  /// Forgets the GL objects without deleting them (their context may be gone).
  void Drop() {
    owner_ = nullptr;
    program_ = vao_ = vbo_ = ibo_ = atlas_ = 0;
  }

  bool Create(bool gles) {
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexSource, gles);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentSource, gles);
    if (!vs || !fs) return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
      Log::Error("[DebugGui] the GUI program does not link");
      glDeleteProgram(program_);
      program_ = 0;
      return false;
    }
    projection_ = glGetUniformLocation(program_, "projection");
    atlasUniform_ = glGetUniformLocation(program_, "atlas");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);

    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    ImGui::GetIO().Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(atlas_)));
    return true;
  }

  void Draw(const ImDrawData& data, int width, int height) {
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);

    // The GUI's pixels onto the target's: the target may be larger (high DPI).
    const float sx = width / data.DisplaySize.x, sy = height / data.DisplaySize.y;
    const float l = data.DisplayPos.x, r = l + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = t + data.DisplaySize.y;
    const float projection[16] = {2.0f / (r - l),    0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r),
                                  (t + b) / (b - t), 0, 1};
    glUseProgram(program_);
    glUniformMatrix4fv(projection_, 1, GL_FALSE, projection);
    glUniform1i(atlasUniform_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (int n = 0; n < data.CmdListsCount; ++n) {
      const ImDrawList* list = data.CmdLists[n];
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                   list->VtxBuffer.Data, GL_STREAM_DRAW);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx),
                   list->IdxBuffer.Data, GL_STREAM_DRAW);
      for (const ImDrawCmd& cmd : list->CmdBuffer) {
        if (cmd.UserCallback) continue;  // none of ours use callbacks
        const float x0 = (cmd.ClipRect.x - l) * sx, y0 = (cmd.ClipRect.y - t) * sy;
        const float x1 = (cmd.ClipRect.z - l) * sx, y1 = (cmd.ClipRect.w - t) * sy;
        if (x1 <= x0 || y1 <= y0) continue;
        glScissor(static_cast<GLint>(x0), static_cast<GLint>(height - y1), static_cast<GLsizei>(x1 - x0),
                  static_cast<GLsizei>(y1 - y0));
        // A frame built before the atlas was uploaded names no texture: it is the atlas.
        const auto texture = static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID()));
        glBindTexture(GL_TEXTURE_2D, texture ? texture : atlas_);
        // No vertex offsets (RendererHasVtxOffset is not claimed): GLES 3.0 has no base vertex.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType,
                       reinterpret_cast<void*>(static_cast<intptr_t>(cmd.IdxOffset * sizeof(ImDrawIdx))));
      }
    }
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
  }

  const void* owner_ = nullptr;
  GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, atlas_ = 0;
  GLint projection_ = -1, atlasUniform_ = -1;
};

// ---------------------------------------------------------------------------
// 2. The frame: opened on demand, closed in the render phase before the
// scene is drawn, so the renderer paints this frame's GUI.

constexpr int kRenderOrder = static_cast<int>(SubsystemOrder::Render) - 10;
constexpr int kLast = 1 << 30;

class DebugGuiSystem final : public Subsystem {
 public:
  ImGuiContext* context = nullptr;
  ImGuiPainter painter;
  bool frameOpen = false;
  bool registered = false;

  void Render() override { Close(); }
  void EndOfFrame() override { Close(); }  // a frame opened after the render phase
  void OnEngineReset() override { Close(); }

  void Close() {
    if (!frameOpen) return;
    frameOpen = false;
    ImGui::SetCurrentContext(context);
    ImGui::Render();
    painter.drawDataReady = true;
  }
};

DebugGuiSystem& System() {
  static DebugGuiSystem system;
  return system;
}

}  // namespace

bool DebugGui::BeginFrame() {
  DebugGuiSystem& s = System();
  if (s.frameOpen) return true;
  if (!s.context) s.context = CreateContext();
  if (!s.registered) {
    Engine::Get().AddSubsystem(&s, kLast, kLast, kRenderOrder, kLast);
    SetOverlayPainter(&s.painter);
    s.registered = true;
  }
  ImGui::SetCurrentContext(s.context);
  FeedInput(ImGui::GetIO());
  ImGui::NewFrame();
  s.frameOpen = true;
  s.painter.drawDataReady = false;
  return true;
}

bool DebugGui::IsFrameOpen() { return System().frameOpen; }

void DebugGui::EndFrame() { System().Close(); }

void DebugGui::Shutdown() {
  DebugGuiSystem& s = System();
  s.Close();
  if (s.registered) {
    Engine::Get().RemoveSubsystem(&s);
    if (GetOverlayPainter() == &s.painter) SetOverlayPainter(nullptr);
    s.registered = false;
  }
  s.painter.drawDataReady = false;
  s.painter.Drop();  // the font texture belongs to the old context's atlas
  if (s.context) ImGui::DestroyContext(s.context);
  s.context = nullptr;
}

}  // namespace sw
