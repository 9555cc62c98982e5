// Painting a character from distance functions, in figure units: x right,
// y up, the feet at y = 0 and a standard figure about one unit tall. The
// figure is a list of parts drawn back to front; each part is a shape (a
// signed distance, negative inside), a colour and the box it fits in. The
// silhouette (the union of the solid parts) gives the outline, the shadow
// picture and the contour line.
//
//   1. Distance functions
//   2. The figure: body parts, face, accessories
//   3. Painting: mapping to texels, shading, compositing
#include "game/skins/skin_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/ui/distance_shapes.h"

namespace skin_pictures {

namespace {

using sw::Color;
using sw::HumanoidLook;
using sw::Vector2;

// ---- 1. Distance functions ---------------------------------------------------

using sw::sdf::Circle;
using sw::sdf::Segment;

// Corners never rounder than the box is wide.
float Box(Vector2 p, Vector2 c, Vector2 half, float radius) {
  return sw::sdf::Box(p, c, half, std::min({radius, half.x, half.y}));
}

// Distance to an ellipse by a few steps of the evolute method (exact enough
// far from the curve too, which the outline's widening needs).
float Ellipse(Vector2 p, Vector2 c, Vector2 radii) {
  const float a = radii.x, b = radii.y;
  const float px = std::fabs(p.x - c.x), py = std::fabs(p.y - c.y);
  float tx = 0.70710678f, ty = 0.70710678f;
  for (int i = 0; i < 3; ++i) {
    float x = a * tx, y = b * ty;
    float ex = (a * a - b * b) * tx * tx * tx / a;
    float ey = (b * b - a * a) * ty * ty * ty / b;
    float rx = x - ex, ry = y - ey, qx = px - ex, qy = py - ey;
    float r = std::hypot(rx, ry), q = std::max(1e-8f, std::hypot(qx, qy));
    tx = std::clamp((qx * r / q + ex) / a, 0.0f, 1.0f);
    ty = std::clamp((qy * r / q + ey) / b, 0.0f, 1.0f);
    float t = std::max(1e-8f, std::hypot(tx, ty));
    tx /= t;
    ty /= t;
  }
  float d = std::hypot(px - a * tx, py - b * ty);
  bool inside = (px * px) / (a * a) + (py * py) / (b * b) < 1.0f;
  return inside ? -d : d;
}

float Polygon(Vector2 p, const std::vector<Vector2>& v) { return sw::sdf::Polygon(p, v); }

// A curved, tapering stroke: a quadratic curve from `a` (radius ra) through
// the pull of `control` to `b` (radius rb), as a chain of short capsules.
float Horn(Vector2 p, Vector2 a, Vector2 control, Vector2 b, float ra, float rb) {
  constexpr int kSteps = 10;
  auto at = [&](float t) { return a * ((1 - t) * (1 - t)) + control * (2 * (1 - t) * t) + b * (t * t); };
  float d = 1e9f;
  Vector2 previous = a;
  for (int i = 1; i <= kSteps; ++i) {
    float t = static_cast<float>(i) / kSteps;
    Vector2 next = at(t);
    d = std::min(d, Segment(p, previous, next, ra + (rb - ra) * (t - 0.5f / kSteps)));
    previous = next;
  }
  return d;
}

// ---- 2. The figure -------------------------------------------------------------

struct Part {
  std::function<float(Vector2)> sdf;
  Color color;
  Vector2 centre;        // centre of the box the shape fits in
  Vector2 half;          // half size of that box
  bool solid = true;     // part of the silhouette (outline, shadow, contour)
  float shading = 1.0f;  // 0: flat colour; 1: lit as a rounded body from the upper left
  float rim = 1.0f;      // strength of the thin darker line along the part's edge
  float glow = 0.0f;     // a soft light around the part, in figure units (halo, antenna)
};

float Luminance(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
Color Shade(Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }
Color Tint(Color c, Color towards, float t) { return Color::Lerp(c, towards, t).WithAlpha(c.a); }

const Color kInk = Color::FromHex(0x1E2132);

class Figure {
 public:
  explicit Figure(const HumanoidLook& look) : look_(look) {
    // Laid out for a height of 1; the painter scales the whole figure to the
    // look's height, as the character builder does.
    height_ = std::clamp(look.height, 0.3f, 3.0f);
    width_ = std::clamp(look.bodyWidth, 0.5f, 2.0f);
    headR_ = 0.2f * std::clamp(look.headScale, 0.5f, 2.0f);
    hipY_ = 0.3f;
    torsoH_ = 0.35f;
    shoulderY_ = hipY_ + torsoH_;
    torsoHalfW_ = 0.155f * width_;
    switch (look.headShape) {
      case sw::HeadShape::Box:
        headTopOffset_ = 0.9f * headR_;
        break;
      case sw::HeadShape::Capsule:
        headTopOffset_ = 1.07f * headR_;
        break;
      default:
        headTopOffset_ = headR_;
        break;
    }
    headY_ = shoulderY_ + headTopOffset_ * 0.88f;
    headTop_ = headY_ + headTopOffset_;

    if (look.accessoryKind == sw::Accessory::Backpack) AddBackpack();
    AddLegs();
    AddTorso();
    if (look.accessoryKind == sw::Accessory::Backpack) AddStraps();
    AddArms();
    if (look.accessoryKind == sw::Accessory::Horns) AddHorns();
    if (look.accessoryKind == sw::Accessory::Antenna) AddAntennaStalk();
    AddHead();
    AddFace();
    switch (look.accessoryKind) {
      case sw::Accessory::Cap:
        AddCap();
        break;
      case sw::Accessory::Crown:
        AddCrown();
        break;
      case sw::Accessory::Antenna:
        AddAntennaBall();
        break;
      case sw::Accessory::Halo:
        AddHalo();
        break;
      default:
        break;
    }
    Finish();
  }

  Figure(const Figure&) = delete;  // solidBySize_ points into parts_
  Figure& operator=(const Figure&) = delete;

  const std::vector<Part>& parts() const { return parts_; }
  float Height() const { return height_; }
  float GroundShadowWidth() const { return 0.2f * width_ + 0.08f; }

  /// The union of the solid parts.
  float Silhouette(Vector2 p) const {
    float d = 1e9f;
    for (const Part* solid : solidBySize_) {
      const Part& part = *solid;
      // Far outside a part's box its distance can only be larger than the box's.
      Vector2 q{std::fabs(p.x - part.centre.x) - part.half.x, std::fabs(p.y - part.centre.y) - part.half.y};
      float boxDistance = Vector2{std::max(q.x, 0.0f), std::max(q.y, 0.0f)}.magnitude();
      if (boxDistance > d) continue;
      d = std::min(d, part.sdf(p));
    }
    return d;
  }

  /// Lowest and highest corner of the solid parts' boxes.
  void Bounds(Vector2& min, Vector2& max) const {
    min = {1e9f, 1e9f};
    max = {-1e9f, -1e9f};
    for (const Part& part : parts_) {
      if (!part.solid) continue;
      min = {std::min(min.x, part.centre.x - part.half.x), std::min(min.y, part.centre.y - part.half.y)};
      max = {std::max(max.x, part.centre.x + part.half.x), std::max(max.y, part.centre.y + part.half.y)};
    }
  }

 private:
  void Add(Part part) { parts_.push_back(std::move(part)); }

  // Once all parts are added: the solid ones, big first, so that once the
  // distance is small the box test skips most of the others.
  void Finish() {
    for (const Part& part : parts_)
      if (part.solid) solidBySize_.push_back(&part);
    std::stable_sort(solidBySize_.begin(), solidBySize_.end(),
                     [](const Part* a, const Part* b) { return a->half.x * a->half.y > b->half.x * b->half.y; });
  }

  void AddLegs() {
    const float legR = 0.06f * (0.8f + 0.2f * width_);
    const float legX = std::min(0.078f * width_, torsoHalfW_ - legR * 0.6f);
    const Color shoe = Shade(look_.legs, 0.55f);
    for (float side : {-1.0f, 1.0f}) {
      Vector2 top{side * legX, hipY_ + 0.03f}, foot{side * (legX + 0.008f), 0.07f};
      Add({[=](Vector2 p) { return Segment(p, top, foot, legR); },
           look_.legs,
           (top + foot) * 0.5f,
           {legR + 0.01f, (top.y - foot.y) * 0.5f + legR}});
      Vector2 shoeCentre{side * (legX + 0.016f), 0.045f};
      Vector2 shoeRadii{legR * 1.28f, 0.048f};
      Add({[=](Vector2 p) { return Ellipse(p, shoeCentre, shoeRadii); }, shoe, shoeCentre, shoeRadii});
    }
  }

  void AddTorso() {
    Vector2 centre{0, hipY_ + torsoH_ * 0.5f};
    Vector2 half{torsoHalfW_, torsoH_ * 0.5f};
    float radius = std::min(0.11f, torsoHalfW_ * 0.75f);
    // Slightly narrower at the shoulders than at the hips: a rounded trapezoid.
    Add({[=](Vector2 p) {
           float taper = 1.0f - 0.1f * std::clamp((p.y - centre.y) / half.y, -1.0f, 1.0f);
           Vector2 q{(p.x - centre.x) / taper + centre.x, p.y};
           return Box(q, centre, half, radius) * taper;
         },
         look_.body,
         centre,
         {half.x * 1.1f, half.y}});
  }

  void AddArms() {
    const float armR = 0.048f * (0.85f + 0.15f * width_);
    const float handR = armR * 1.18f;
    for (float side : {-1.0f, 1.0f}) {
      Vector2 shoulder{side * (torsoHalfW_ * 0.92f + armR * 0.6f), shoulderY_ - 0.055f};
      Vector2 hand{side * (torsoHalfW_ + armR * 1.7f), hipY_ + 0.05f};
      Add({[=](Vector2 p) { return Segment(p, shoulder, hand, armR); },
           look_.arms,
           (shoulder + hand) * 0.5f,
           {std::fabs(hand.x - shoulder.x) * 0.5f + armR, (shoulder.y - hand.y) * 0.5f + armR}});
      Vector2 palm{hand.x, hand.y - armR * 0.35f};
      Add({[=](Vector2 p) { return Circle(p, palm, handR); }, look_.head, palm, {handR, handR}});
    }
  }

  void AddHead() {
    const float r = headR_;
    const Vector2 c{0, headY_};
    switch (look_.headShape) {
      case sw::HeadShape::Box:
        Add({[=](Vector2 p) { return Box(p, c, {r, 0.9f * r}, 0.3f * r); }, look_.head, c, {r, 0.9f * r}});
        break;
      case sw::HeadShape::Capsule: {
        Vector2 a{0, headY_ - 0.25f * r}, b{0, headY_ + 0.25f * r};
        Add({[=](Vector2 p) { return Segment(p, a, b, 0.82f * r); }, look_.head, c, {0.82f * r, 1.07f * r}});
        break;
      }
      default:
        Add({[=](Vector2 p) { return Circle(p, c, r); }, look_.head, c, {r, r}});
        break;
    }
    // A soft gloss at the upper left.
    Vector2 gloss{-0.38f * r, headY_ + 0.42f * r}, glossRadii{0.22f * r, 0.13f * r};
    Add({[=](Vector2 p) { return Ellipse(p, gloss, glossRadii); }, Color(1, 1, 1, 0.35f), gloss, glossRadii, false,
         0.0f, 0.0f});
  }

  void AddFace() {
    const float r = headR_;
    const Color eye = look_.eyes;
    const bool darkEyes = Luminance(eye) < 0.5f;
    const bool lightHead = Luminance(look_.head) > 0.45f;
    const float eyeX = (look_.headShape == sw::HeadShape::Capsule ? 0.33f : 0.37f) * r;
    const float eyeY = headY_ - 0.02f * r;
    for (float side : {-1.0f, 1.0f}) {
      Vector2 e{side * eyeX, eyeY}, radii{0.12f * r, 0.165f * r};
      Add({[=](Vector2 p) { return Ellipse(p, e, radii); }, eye, e, radii, false, 0.0f, 0.0f});
      if (darkEyes) {
        Vector2 shine{e.x + 0.04f * r, e.y + 0.06f * r};
        float shineR = 0.048f * r;
        Add({[=](Vector2 p) { return Circle(p, shine, shineR); },
             Color::white(),
             shine,
             {shineR, shineR},
             false,
             0.0f,
             0.0f});
      }
      if (lightHead) {
        Vector2 cheek{side * 0.6f * r, headY_ - 0.25f * r}, cheekRadii{0.13f * r, 0.075f * r};
        Add({[=](Vector2 p) { return Ellipse(p, cheek, cheekRadii); }, Color::FromHex(0xFF6F86).WithAlpha(0.35f), cheek,
             cheekRadii, false, 0.0f, 0.0f});
      }
    }
    // A small smile: the lower part of a ring.
    Vector2 mouth{0, headY_ - 0.2f * r};
    const float mouthR = 0.15f * r, lineR = 0.036f * r;
    Add({[=](Vector2 p) {
           Vector2 q = p - mouth;
           float ring = std::fabs(q.magnitude() - mouthR) - lineR;
           // Only below the centre, with round ends.
           if (q.y > -0.35f * mouthR) {
             Vector2 end{mouthR * 0.94f, -0.35f * mouthR};
             return std::min(Circle(p, mouth + Vector2{-end.x, end.y}, lineR), Circle(p, mouth + end, lineR));
           }
           return ring;
         },
         eye,
         mouth,
         {mouthR + lineR, mouthR + lineR},
         false,
         0.0f,
         0.0f});
  }

  void AddCap() {
    // A dome a little larger than the head, its peak pointing at the viewer
    // just above the eyes.
    const float r = headR_;
    const float cut = headTop_ - 0.62f * r;
    const Vector2 dome{0, cut - 0.04f * r}, domeRadii{1.07f * r, 0.7f * r + 0.04f * r};
    Add({[=](Vector2 p) { return std::max(Ellipse(p, dome, domeRadii), cut - p.y); },
         look_.accessory,
         {0, cut + domeRadii.y * 0.5f},
         {domeRadii.x, domeRadii.y * 0.5f + 0.02f * r}});
    Vector2 brim{0, cut + 0.02f * r}, brimRadii{0.9f * r, 0.2f * r};
    Add({[=](Vector2 p) { return Ellipse(p, brim, brimRadii); }, Shade(look_.accessory, 0.8f), brim, brimRadii});
    Vector2 button{0, dome.y + domeRadii.y};
    float buttonR = 0.1f * r;
    Add({[=](Vector2 p) { return Circle(p, button, buttonR); },
         Tint(look_.accessory, Color::white(), 0.3f),
         button,
         {buttonR, buttonR}});
  }

  void AddCrown() {
    const float r = headR_, top = headTop_;
    const std::vector<Vector2> outline = {{-0.62f * r, top - 0.2f * r}, {0.62f * r, top - 0.2f * r},
                                          {0.68f * r, top + 0.5f * r},  {0.33f * r, top + 0.2f * r},
                                          {0.0f, top + 0.64f * r},      {-0.33f * r, top + 0.2f * r},
                                          {-0.68f * r, top + 0.5f * r}};
    const float round = 0.03f * r;
    Add({[=](Vector2 p) { return Polygon(p, outline) - round; },
         look_.accessory,
         {0, top + 0.22f * r},
         {0.7f * r, 0.44f * r}});
    const float tipR = 0.085f * r;
    for (Vector2 tip : {outline[2], outline[4], outline[6]})
      Add({[=](Vector2 p) { return Circle(p, tip, tipR); },
           Tint(look_.accessory, Color::white(), 0.35f),
           tip,
           {tipR, tipR}});
    const Vector2 band{0, top - 0.04f * r};
    Add({[=](Vector2 p) { return Circle(p, band, 0.11f * r); },
         Color::FromHex(0xE8304A),
         band,
         {0.11f * r, 0.11f * r},
         false,
         0.6f,
         0.6f});
    for (float side : {-1.0f, 1.0f}) {
      Vector2 gem{side * 0.38f * r, top - 0.05f * r};
      Add({[=](Vector2 p) { return Circle(p, gem, 0.075f * r); },
           Color::FromHex(0x2F80ED),
           gem,
           {0.075f * r, 0.075f * r},
           false,
           0.6f,
           0.6f});
    }
  }

  void AddHorns() {
    const float r = headR_, top = headTop_;
    const float baseR = 0.19f * r, tipR = 0.035f * r;
    for (float side : {-1.0f, 1.0f}) {
      Vector2 base{side * 0.5f * r, top - 0.28f * r};
      Vector2 control{side * 1.12f * r, top + 0.05f * r};
      Vector2 tip{side * 0.9f * r, top + 0.72f * r};
      Add({[=](Vector2 p) { return Horn(p, base, control, tip, baseR, tipR); },
           look_.accessory,
           {side * 0.7f * r, top + 0.14f * r},
           {0.44f * r, 0.64f * r}});
    }
  }

  void AddAntennaStalk() {
    const float r = headR_;
    Vector2 from{0, headTop_ - 0.1f * r}, to{0.04f * r, headTop_ + 0.55f * r};
    const float stalkR = 0.05f * r;
    Color stalk = Tint(Shade(look_.accessory, 0.55f), Color::FromHex(0x5B6275), 0.5f);
    Add({[=](Vector2 p) { return Segment(p, from, to, stalkR); },
         stalk,
         (from + to) * 0.5f,
         {0.06f * r + stalkR, (to.y - from.y) * 0.5f + stalkR}});
  }

  void AddAntennaBall() {
    const float r = headR_;
    Vector2 ball{0.04f * r, headTop_ + 0.64f * r};
    const float ballR = 0.17f * r;
    Part part{[=](Vector2 p) { return Circle(p, ball, ballR); }, look_.accessory, ball, {ballR, ballR}};
    part.glow = 0.16f * r;
    Add(part);
  }

  void AddHalo() {
    const float r = headR_;
    Vector2 centre{0, headTop_ + 0.34f * r}, radii{0.74f * r, 0.2f * r};
    const float thickness = 0.075f * r;
    Part part{[=](Vector2 p) { return std::fabs(Ellipse(p, centre, radii)) - thickness; },
              look_.accessory,
              centre,
              {radii.x + thickness, radii.y + thickness},
              true,
              0.4f};
    part.glow = 0.2f * r;
    Add(part);
  }

  void AddBackpack() {
    Vector2 centre{0, hipY_ + torsoH_ * 0.6f};
    Vector2 half{torsoHalfW_ + 0.085f, torsoH_ * 0.5f + 0.03f};
    Add({[=](Vector2 p) { return Box(p, centre, half, 0.07f); }, Shade(look_.accessory, 0.92f), centre, half});
  }

  void AddStraps() {
    const Color strap = Shade(look_.accessory, 0.78f);
    const float strapR = 0.022f;
    for (float side : {-1.0f, 1.0f}) {
      Vector2 from{side * torsoHalfW_ * 0.52f, shoulderY_ - 0.005f};
      Vector2 to{side * torsoHalfW_ * 0.6f, hipY_ + torsoH_ * 0.3f};
      Add({[=](Vector2 p) { return Segment(p, from, to, strapR); },
           strap,
           (from + to) * 0.5f,
           {0.01f + strapR, (from.y - to.y) * 0.5f + strapR},
           false,
           0.5f,
           0.8f});
    }
  }

  const HumanoidLook look_;
  std::vector<Part> parts_;
  std::vector<const Part*> solidBySize_;
  float height_ = 1, width_ = 1, headR_ = 0.2f, hipY_ = 0.3f, torsoH_ = 0.34f, shoulderY_ = 0.64f, torsoHalfW_ = 0.16f;
  float headTopOffset_ = 0.2f, headY_ = 0.8f, headTop_ = 1.0f;
};

// ---- 3. Painting ---------------------------------------------------------------

// Figures shorter than this are drawn at the same scale, so a shop grid of
// skins shows them the same size; taller ones are fitted in.
constexpr float kReferenceExtent = 1.15f;
constexpr float kMargin = 0.05f;  // of the canvas, on every side

class Painter {
 public:
  Painter(sw::Image& canvas, const Figure& figure) : img_(canvas), figure_(figure) {
    const float size = static_cast<float>(std::min(canvas.width, canvas.height));
    outlinePx_ = std::max(1.5f, size * 0.018f);
    softPx_ = std::max(1.0f, outlinePx_ * 0.6f);
    Vector2 min, max;
    figure.Bounds(min, max);
    min.y = std::min(min.y, -0.05f);  // room for the ground shadow
    const float pad = (outlinePx_ + softPx_) / size * 1.1f;
    const float h = figure.Height();
    const float extentX = 2.0f * std::max(std::fabs(min.x), std::fabs(max.x)) * h;
    const float extentY = (max.y - min.y) * h;
    const float usable = size * (1.0f - 2.0f * kMargin - 2.0f * pad);
    // Texels per figure unit: the figure is drawn `h` times its layout size.
    scale_ = usable / std::max({kReferenceExtent, extentX, extentY}) * h;
    originX_ = canvas.width * 0.5f;
    originY_ = canvas.height * 0.5f + (min.y + max.y) * 0.5f * scale_;
  }

  void GroundShadow() {
    const float w = figure_.GroundShadowWidth();
    const Vector2 centre{0, 0.0f}, radii{w, 0.05f};
    const float blurPx = std::max(2.0f, outlinePx_ * 1.5f);
    ForEachTexel(centre, radii + Vector2{blurPx, blurPx} / scale_, [&](int x, int y, Vector2 p) {
      float dPx = Ellipse(p, centre, radii) * scale_;
      float cover = std::clamp(0.5f - dPx / blurPx, 0.0f, 1.0f);
      Blend(x, y, Color(0.05f, 0.06f, 0.12f, 1), cover * 0.3f);
    });
  }

  // The band around the silhouette, out to outlinePx_, with a soft outer edge.
  void SilhouetteFill(Color top, Color bottom, float alpha) {
    Vector2 min, max;
    figure_.Bounds(min, max);
    const float reachPx = outlinePx_ + softPx_;
    ForEachTexel((min + max) * 0.5f, (max - min) * 0.5f + Vector2{reachPx, reachPx} / scale_,
                 [&](int x, int y, Vector2 p) {
                   float cover = OutlineCover(figure_.Silhouette(p) * scale_);
                   if (cover <= 0) return;
                   float t = std::clamp((p.y - min.y) / std::max(1e-3f, max.y - min.y), 0.0f, 1.0f);
                   Blend(x, y, Color::Lerp(bottom, top, t), cover * alpha);
                 });
  }

  // A white line hugging the outlined silhouette from outside: it starts
  // where the shadow and the coloured picture fade out (half cover), so gaps
  // the outline closes (between the legs, under the arms) get no line.
  void ContourLine() {
    const float startPx = outlinePx_ + softPx_ * 0.5f;
    const float widthPx = std::max(1.5f, outlinePx_ * 0.9f);
    Vector2 min, max;
    figure_.Bounds(min, max);
    const float reachPx = startPx + widthPx + 1.0f;
    ForEachTexel((min + max) * 0.5f, (max - min) * 0.5f + Vector2{reachPx, reachPx} / scale_,
                 [&](int x, int y, Vector2 p) {
                   float dPx = figure_.Silhouette(p) * scale_ - startPx;
                   float cover = std::clamp(std::min(dPx + 0.5f, widthPx + 0.5f - dPx), 0.0f, 1.0f);
                   if (cover > 0) Blend(x, y, Color::white(), cover);
                 });
  }

  void Parts() {
    for (const Part& part : figure_.parts()) {
      if (part.glow > 0) Glow(part);
      PaintPart(part);
    }
  }

 private:
  float OutlineCover(float dPx) const { return std::clamp((outlinePx_ + softPx_ - dPx) / softPx_, 0.0f, 1.0f); }

  Vector2 ToFigure(int x, int y) const { return {(x + 0.5f - originX_) / scale_, (originY_ - (y + 0.5f)) / scale_}; }

  template <typename F>
  void ForEachTexel(Vector2 centre, Vector2 half, F&& visit) {
    const float marginPx = 2.0f;
    int x0 = std::max(0, static_cast<int>(std::floor(originX_ + (centre.x - half.x) * scale_ - marginPx)));
    int x1 = std::min(img_.width - 1, static_cast<int>(std::ceil(originX_ + (centre.x + half.x) * scale_ + marginPx)));
    int y0 = std::max(0, static_cast<int>(std::floor(originY_ - (centre.y + half.y) * scale_ - marginPx)));
    int y1 = std::min(img_.height - 1, static_cast<int>(std::ceil(originY_ - (centre.y - half.y) * scale_ + marginPx)));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) visit(x, y, ToFigure(x, y));
  }

  void PaintPart(const Part& part) {
    const float rimPx = std::max(1.0f, outlinePx_ * 0.4f);
    // Light from the upper left, towards the viewer.
    const float lx = -0.45f, ly = 0.55f, lz = 0.70f;
    ForEachTexel(part.centre, part.half, [&](int x, int y, Vector2 p) {
      float dPx = part.sdf(p) * scale_;
      float cover = std::clamp(0.5f - dPx, 0.0f, 1.0f);
      if (cover <= 0) return;
      Color c = part.color;
      if (part.shading > 0) {
        float nx = std::clamp((p.x - part.centre.x) / part.half.x, -1.0f, 1.0f);
        float ny = std::clamp((p.y - part.centre.y) / part.half.y, -1.0f, 1.0f);
        float nz = std::sqrt(std::max(0.0f, 1.0f - 0.6f * (nx * nx + ny * ny)));
        float lambert = std::clamp(nx * lx + ny * ly + nz * lz, 0.0f, 1.0f);
        float factor = 1.0f + part.shading * (0.72f + 0.4f * lambert - 1.0f);
        c = Shade(c, factor);
        // A touch of highlight where the light hits straight on.
        float l2 = lambert * lambert, l4 = l2 * l2;
        float specular = l4 * l4 * l4 * 0.18f * part.shading;  // lambert^12
        c = Tint(c, Color::white(), specular);
      }
      if (part.rim > 0) {
        float edge = std::clamp(1.0f + (dPx + rimPx), 0.0f, 1.0f);  // 1 on the edge, 0 inside
        c = Tint(c, Shade(part.color, 0.55f), edge * 0.6f * part.rim);
      }
      Blend(x, y, c, cover * c.a);
    });
  }

  void Glow(const Part& part) {
    const float glowPx = part.glow * scale_;
    ForEachTexel(part.centre, part.half + Vector2{part.glow, part.glow}, [&](int x, int y, Vector2 p) {
      float dPx = part.sdf(p) * scale_;
      if (dPx <= 0) return;
      float t = std::clamp(1.0f - dPx / glowPx, 0.0f, 1.0f);
      Blend(x, y, Tint(part.color, Color::white(), 0.4f), t * t * 0.45f);
    });
  }

  void Blend(int x, int y, Color c, float a) { img_.BlendPixel(x, y, c, a); }

  sw::Image& img_;
  const Figure& figure_;
  float outlinePx_ = 2, softPx_ = 1, scale_ = 100, originX_ = 0, originY_ = 0;
};

}  // namespace

void PaintCharacter(sw::Image& canvas, const sw::HumanoidLook& look, Style style) {
  if (canvas.IsEmpty()) return;
  canvas.rgba.resize(static_cast<size_t>(canvas.width) * canvas.height * 4, 0);
  Figure figure(look);
  Painter painter(canvas, figure);
  switch (style) {
    case Style::Icon:
      painter.GroundShadow();
      [[fallthrough]];
    case Style::Colored:
      painter.SilhouetteFill(kInk, kInk, 0.92f);
      painter.Parts();
      break;
    case Style::Shadow:
      painter.SilhouetteFill(Color::FromHex(0x343B5C), Color::FromHex(0x1B1F33), 0.96f);
      break;
    case Style::Outline:
      painter.ContourLine();
      break;
  }
}

}  // namespace skin_pictures
