/*
 * Enrols a label in the component registry while enabled and measures its text.
 */
#include "engine/render/text_label.h"

#include "engine/core/transform.h"
#include "engine/render/component_registry.h"

namespace sw {

void TextLabel::OnEnable() { ComponentRegistry<TextLabel>::Add(this, registryIndex_); }
void TextLabel::OnDisable() { ComponentRegistry<TextLabel>::Remove(this, registryIndex_); }

// Size 0.5 on an object with a world y scale of 2 measures as size 1.
Vector2 TextLabel::Measure() const { return FontAtlas::Get().Measure(text, size * transform()->lossyScale().y); }

}  // namespace sw
