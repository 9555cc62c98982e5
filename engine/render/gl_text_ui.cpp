// The GL renderer's text and UI: the font atlas texture, world-space labels
// (one or two draw calls for all of them) and the screen-space UI over
// everything (one call for the whole canvas).
#include "engine/render/gl_renderer_internal.h"

namespace sw::gl_internal {

// An unchanged atlas costs no upload: the version of the last one sent is kept and compared. While
// the font is not loaded, neither the texture nor that version is touched.
void GlRenderer::SyncFontTexture() {
  const FontAtlas& font = FontAtlas::Get();
  if (!font.IsLoaded() || font.Version() == fontVersion_) return;
  if (!fontTexture_) glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  // Rows of one-byte texels are passed without padding. Under GL's default alignment of 4, an
  // atlas 101 texels wide would be read as 104 bytes per row and come out sheared.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.AtlasWidth(), font.AtlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
               font.AtlasPixels().data());
  // Only level 0 is uploaded, and GL's default minifying filter wants mipmaps; without this line
  // the texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  fontVersion_ = font.Version();
}

// Two triangles per glyph, in world space: facing the camera (billboards) or
// turned by the label's rotation.
void GlRenderer::AddLabelVertices(const DrawList& list, const TextLabelDraw& label, const FontAtlas& font) {
  // Scratch storage shared by all labels, emptied so that no glyph of the previous label is
  // emitted again.
  quads_.clear();
  font.Layout(list.LabelText(label), label.size, label.align, label.valign, quads_);
  // A billboard takes the camera's axes, so camRight_ and camUp_ must already hold the current
  // camera when text is drawn.
  Vector3 right = label.billboard ? camRight_ : label.rotation * Vector3::right();
  Vector3 up = label.billboard ? camUp_ : label.rotation * Vector3::up();
  // Outline as a fraction of the line height -> distance-field units:
  // the field runs 0.5 over SdfSpread() texels, a line is BakePixels() tall.
  float outline = std::clamp(label.outline * font.BakePixels() / font.SdfSpread() * 0.5f, 0.0f, 0.45f);
  TextVertex base{};
  base.color[0] = ToByte(label.color.r);
  base.color[1] = ToByte(label.color.g);
  base.color[2] = ToByte(label.color.b);
  base.color[3] = ToByte(label.color.a);
  base.outlineColor[0] = ToByte(label.outlineColor.r);
  base.outlineColor[1] = ToByte(label.outlineColor.g);
  base.outlineColor[2] = ToByte(label.outlineColor.b);
  // The outline fades along with the label: an outline alpha of 0.5 on a label at 0.5 gives 0.25.
  base.outlineColor[3] = ToByte(label.outlineColor.a * label.color.a);
  // For example, an outline of 0.1 with a bake height of 32 and a spread of 8 gives 0.1 * 32 / 8 *
  // 0.5 = 0.2. The cap of 0.45 stays below the 0.5 that the field can express.
  base.outline = label.outline > 0 ? outline : 0.0f;
  for (const GlyphQuad& q : quads_) {
    auto corner = [&](float x, float y, float u, float v) {
      TextVertex tv = base;
      Vector3 p = label.position + right * x + up * y;
      tv.pos[0] = p.x;
      tv.pos[1] = p.y;
      tv.pos[2] = p.z;
      tv.uv[0] = u;
      tv.uv[1] = v;
      textVertices_.push_back(tv);
    };
    // Atlas rows run downwards, so the quad's top edge (y1) takes v0.
    corner(q.x0, q.y0, q.u0, q.v1);
    // There is no index buffer, so the two corners on the shared diagonal, (x0, y0) and (x1, y1),
    // are emitted twice: six vertices per glyph.
    corner(q.x1, q.y0, q.u1, q.v1);
    corner(q.x1, q.y1, q.u1, q.v0);
    corner(q.x0, q.y0, q.u0, q.v1);
    corner(q.x1, q.y1, q.u1, q.v0);
    corner(q.x0, q.y1, q.u0, q.v0);
  }
}

void GlRenderer::DrawText(const DrawList& list) {
  const FontAtlas& font = FontAtlas::Get();
  if (list.labels.empty() || !font.IsLoaded()) return;
  SyncFontTexture();
  // Depth-tested labels first, then the ones drawn on top.
  textVertices_.clear();
  // Both groups share one buffer and this is where the second begins. With 2 depth-tested glyphs
  // and 3 on top it is 12 of 30 vertices: the first call draws 0 to 11, the second draws 18 from
  // 12.
  size_t depthTestedVertices = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (const TextLabelDraw& label : list.labels)
      if (label.onTop == (pass == 1)) AddLabelVertices(list, label, font);
    if (pass == 0) depthTestedVertices = textVertices_.size();
  }
  if (textVertices_.empty()) return;
  textBuffer_.Upload(textVertices_.data(), textVertices_.size() * sizeof(TextVertex));
  glUseProgram(textProgram_);
  glUniformMatrix4fv(textViewProj_, 1, GL_FALSE, viewProj_.data());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glUniform1i(textAtlas_, 0);
  glEnable(GL_BLEND);
  // Alpha gets its own factors so that text over an opaque target leaves it opaque: 0.5 over 1
  // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Labels are tested against depth but do not write it; otherwise the transparent parts of a
  // glyph's quad would hide what is drawn behind them later.
  glDepthMask(GL_FALSE);
  glBindVertexArray(textVao_);
  if (depthTestedVertices > 0) {
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(depthTestedVertices));
    ++stats_.drawCalls;
  }
  if (textVertices_.size() > depthTestedVertices) {
    glDisable(GL_DEPTH_TEST);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(depthTestedVertices),
                 static_cast<GLsizei>(textVertices_.size() - depthTestedVertices));
    ++stats_.drawCalls;
    glEnable(GL_DEPTH_TEST);
  }
  // Must be switched back on: glClear obeys the depth mask too, so a later depth clear would do
  // nothing.
  glDepthMask(GL_TRUE);
}

void GlRenderer::SyncSpriteTexture(const UiDrawData& ui) {
  if (!ui.sprites || ui.sprites->IsEmpty()) return;
  // Both parts of the key matter: the same image object can be repainted under a new version, and
  // a different image can carry the same version number.
  if (spriteTexture_ && ui.sprites == spriteImage_ && ui.spritesVersion == spriteVersion_) return;
  if (!spriteTexture_) glGenTextures(1, &spriteTexture_);
  glBindTexture(GL_TEXTURE_2D, spriteTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, ui.sprites->width, ui.sprites->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               ui.sprites->rgba.data());
  // The minifying filter below reads the smaller levels, so they are rebuilt from level 0 after
  // every upload.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  spriteImage_ = ui.sprites;
  spriteVersion_ = ui.spritesVersion;
}

// With the depth test off, the order of the vertices is the stacking order: later triangles cover
// earlier ones.
void GlRenderer::DrawUi(const DrawList& list) {
  const std::vector<UiVertex>& vertices = list.ui.vertices;
  if (vertices.empty()) return;
  SyncFontTexture();
  SyncSpriteTexture(list.ui);
  uiBuffer_.Upload(vertices.data(), vertices.size() * sizeof(UiVertex));
  glUseProgram(uiProgram_);
  glUniform2f(uiScreen_, static_cast<float>(width_), static_cast<float>(height_));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glUniform1i(uiFont_, 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, spriteTexture_);
  glUniform1i(uiSprites_, 1);
  // The sync functions bind to whichever unit is active, so unit 0 is selected again; otherwise a
  // later font upload would replace the sprite binding on unit 1.
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // the UI shader writes premultiplied colour
  glBindVertexArray(uiVao_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  ++stats_.drawCalls;
  stats_.uiTriangles = static_cast<int>(vertices.size() / 3);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

}  // namespace sw::gl_internal
