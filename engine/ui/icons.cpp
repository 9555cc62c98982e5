// The built-in icons, painted from distance functions (icon space runs from
// -1 to 1 on both axes, y up) into 128x128 pictures. Shapes are unions and
// differences of circles, boxes, capsules and polygons; edges are
// antialiased from the distance, so the icons stay smooth when scaled down.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/ui/distance_shapes.h"
#include "engine/ui/sprite_atlas.h"

namespace sw {

namespace {

constexpr int kIconSize = 128;

// ---- distance functions (icon units) ----------------------------------------

using sdf::Box;
using sdf::Circle;
using sdf::Segment;
using sdf::Subtract;
using sdf::Union;

// The inner braces make a pointer-and-length view of the list's own array. That array lives only
// until the caller's full expression ends, so the view must not be kept beyond the call.
float Polygon(Vector2 p, std::initializer_list<Vector2> pts) { return sdf::Polygon(p, {pts.begin(), pts.size()}); }

// Signed distance to a five-pointed star. Its ten corners stand 36 degrees apart and alternate
// between `outer` (even) and `inner` (odd). With the default rotation corner 0 points straight up
// and corner 1, an inner one, lies at 126 degrees.
float Star(Vector2 p, Vector2 c, float outer, float inner, float rotationDeg = 90.0f) {
  Vector2 pts[10];
  for (int i = 0; i < 10; ++i) {
    float a = (rotationDeg + i * 36.0f) * kDeg2Rad;
    float r = i % 2 == 0 ? outer : inner;
    pts[i] = {c.x + std::cos(a) * r, c.y + std::sin(a) * r};
  }
  // Spelled out one by one because an initializer_list cannot be made from an array.
  return Polygon(p, {pts[0], pts[1], pts[2], pts[3], pts[4], pts[5], pts[6], pts[7], pts[8], pts[9]});
}

// Ring arc: the band of width `w` around radius `r`, between two angles (degrees, ccw).
float Arc(Vector2 p, Vector2 c, float r, float w, float fromDeg, float toDeg) {
  // `w` counts to each side of `r`: a radius of 0.55 with 0.05 covers 0.50 to 0.60.
  Vector2 q = p - c;
  float band = std::fabs(q.magnitude() - r) - w;
  float a = std::atan2(q.y, q.x) * kRad2Deg;
  auto inside = [&](float ang) {
    // Both angles are measured forward from `fromDeg`, so a range may cross 0 degrees. From 110 to
    // 20 the sweep is fmod(630, 360) = 270: a point at 0 degrees gives 250 and is inside, one at
    // 60 gives 310 and is not. The 720 keeps the argument positive, since fmod keeps the sign of a
    // negative one. A full circle cannot be asked for, as a sweep of 360 wraps to 0.
    float t = std::fmod(ang - fromDeg + 720.0f, 360.0f);
    return t <= std::fmod(toDeg - fromDeg + 720.0f, 360.0f);
  };
  if (inside(a)) return band;
  // Outside the angular range: distance to the nearer round cap.
  auto cap = [&](float deg) {
    Vector2 e{c.x + std::cos(deg * kDeg2Rad) * r, c.y + std::sin(deg * kDeg2Rad) * r};
    return (p - e).magnitude() - w;
  };
  return std::min(cap(fromDeg), cap(toDeg));
}

// Turns `p` counter-clockwise about `c`. Shapes are evaluated at a sample point, so turning the
// sample instead of the shape makes the shape appear turned clockwise.
Vector2 Rotate(Vector2 p, Vector2 c, float deg) {
  float a = deg * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
  Vector2 q = p - c;
  return {c.x + q.x * cs - q.y * sn, c.y + q.x * sn + q.y * cs};
}

// ---- painting -------------------------------------------------------------

class Paint {
 public:
  // Keeps only a reference, so the image must outlive the painter. Fills are blended in call
  // order, and a later one covers an earlier one.
  explicit Paint(Image& img) : img_(img) {}

  /// Covers the shape `sdf` with a vertical gradient from `top` to `bottom`.
  template <typename F>
  void Fill(F sdf, Color top, Color bottom) {
    // Converts icon units to pixels. Taken from the width alone, so edges come out evenly soft
    // only on a square image.
    const float pixelsPerUnit = img_.width * 0.5f;
    for (int py = 0; py < img_.height; ++py) {
      for (int px = 0; px < img_.width; ++px) {
        // Samples at the pixel's centre and flips y, because row 0 is the top of the picture: in a
        // 128-pixel image, pixel (0, 0) maps to about (-0.996, 0.996).
        Vector2 p{(px + 0.5f) / img_.width * 2 - 1, 1 - (py + 0.5f) / img_.height * 2};
        // The edge fades over one pixel: a distance of 0 gives half cover, half a pixel inside
        // (negative) gives 1 and half a pixel outside gives 0. This holds only while `sdf` returns
        // a true distance near its edge; a scaled one would blur or harden it.
        float cover = std::clamp(0.5f - sdf(p) * pixelsPerUnit, 0.0f, 1.0f);
        if (cover <= 0) continue;
        // The gradient spans the whole icon, not the shape. The coin's face reaches from y -0.64
        // to 0.72, so it shows only the part from 0.18 to 0.86 of the way between `bottom` and
        // `top`.
        Color c = Color::Lerp(bottom, top, p.y * 0.5f + 0.5f);
        // Translucent colours scale the cover: a highlight with alpha 0.8 blends at 0.4 where the
        // edge covers half a pixel.
        Blend(px, py, c, cover * c.a);
      }
    }
  }
  template <typename F>
  void Fill(F sdf, Color c) {
    Fill(sdf, c, c);
  }

 private:
  void Blend(int px, int py, Color c, float a) { img_.BlendPixel(px, py, c, a); }
  Image& img_;
};

const Color kWhite = Color::white();
const Color kGoldDark = Color::FromHex(0xD9860B);
const Color kGold = Color::FromHex(0xFFC62E);
const Color kGoldLight = Color::FromHex(0xFFE27A);

void PaintCoin(Paint& p) {
  // This disc is larger by 0.04 and sits 0.08 lower than the next one. It therefore shows as a
  // crescent, 0.12 thick at the very bottom, while the upper disc covers its top.
  p.Fill([](Vector2 q) { return Circle(q, {0, -0.04f}, 0.9f); }, kGoldDark);  // rim and thickness
  p.Fill([](Vector2 q) { return Circle(q, {0, 0.04f}, 0.86f); }, Color::FromHex(0xFFB300), kGoldDark);
  p.Fill([](Vector2 q) { return Circle(q, {0, 0.04f}, 0.68f); }, kGoldLight, kGold);  // face
  p.Fill([](Vector2 q) { return Star(q, {0, 0.03f}, 0.42f, 0.19f); }, Color::FromHex(0xF0A000));
  p.Fill([](Vector2 q) { return Arc(q, {0, 0.04f}, 0.55f, 0.05f, 105, 165); }, kWhite.WithAlpha(0.8f));
}

void PaintGem(Paint& p) {
  auto outline = [](Vector2 q) {
    return Polygon(q, {{-0.48f, 0.62f}, {0.48f, 0.62f}, {0.9f, 0.14f}, {0, -0.84f}, {-0.9f, 0.14f}});
  };
  // The full outline goes down first as the base colour. The facets painted over it leave it
  // visible only at the lower left.
  p.Fill(outline, Color::FromHex(0x2EC4F0));
  p.Fill(
      [](Vector2 q) {
        return Polygon(q, {{-0.48f, 0.62f}, {0.48f, 0.62f}, {0.9f, 0.14f}, {-0.9f, 0.14f}});
      },
      Color::FromHex(0x9BE7FF));
  // Darkens the lower right half. The middle facet that follows overlaps it from x 0 to 0.3, so
  // their order matters.
  p.Fill([](Vector2 q) { return Polygon(q, {{0.0f, 0.14f}, {0.9f, 0.14f}, {0, -0.84f}}); }, Color::FromHex(0x1496D6));
  p.Fill([](Vector2 q) { return Polygon(q, {{-0.3f, 0.14f}, {0.3f, 0.14f}, {0, -0.84f}}); }, Color::FromHex(0x5AD6FF));
  // Shares its lower corners (x -0.3 and 0.3 at y 0.14) with the middle facet below; move them
  // together or the facets no longer line up.
  p.Fill(
      [](Vector2 q) {
        return Polygon(q, {{-0.2f, 0.62f}, {0.2f, 0.62f}, {0.3f, 0.14f}, {-0.3f, 0.14f}});
      },
      Color::FromHex(0xD4F6FF));
  p.Fill([](Vector2 q) { return Segment(q, {-0.55f, 0.3f}, {-0.35f, 0.5f}, 0.05f); }, kWhite.WithAlpha(0.9f));
}

void PaintStar(Paint& p) {
  // Subtracting a constant from a distance pushes the outline out by that much, here 0.03, and
  // rounds the outer corners. Other icons use the same step to soften their polygons.
  p.Fill([](Vector2 q) { return Star(q, {0, -0.04f}, 0.98f, 0.45f) - 0.03f; }, kGoldDark);
  p.Fill([](Vector2 q) { return Star(q, {0, 0.02f}, 0.86f, 0.39f); }, kGoldLight, kGold);
  p.Fill([](Vector2 q) { return Segment(q, {-0.12f, 0.48f}, {-0.02f, 0.62f}, 0.05f); }, kWhite.WithAlpha(0.85f));
}

void PaintTrophy(Paint& p) {
  auto cup = [](Vector2 q) {
    float bowl = Subtract(Circle(q, {0, 0.35f}, 0.55f), Box(q, {0, 0.95f}, {1, 0.6f}));
    bowl = Union(bowl, Box(q, {0, 0.62f}, {0.55f, 0.3f}, 0.02f));
    // The two handles mirror each other, each sweeping 190 degrees: the left one passes through
    // 180, the right one through 0.
    float handles =
        Union(Arc(q, {-0.55f, 0.45f}, 0.22f, 0.06f, 90, 280), Arc(q, {0.55f, 0.45f}, 0.22f, 0.06f, 260, 90));
    float stem = Box(q, {0, -0.38f}, {0.1f, 0.2f});
    float base = Box(q, {0, -0.72f}, {0.42f, 0.14f}, 0.06f);
    return Union(Union(bowl, handles), Union(stem, base));
  };
  // Drawn first and grown by 0.03, so a dark rim stays visible around the gold cup painted on top.
  // Capturing `cup` by reference is fine because Fill finishes with the function before it
  // returns.
  p.Fill([&](Vector2 q) { return cup(q) - 0.03f; }, kGoldDark);
  p.Fill(cup, kGoldLight, kGold);
  p.Fill([](Vector2 q) { return Star(q, {0, 0.5f}, 0.24f, 0.11f); }, Color::FromHex(0xF0A000));
}

void PaintLock(Paint& p) {
  p.Fill(
      [](Vector2 q) {
        // The half ring ends at x -0.36 and 0.36 at height 0.28, exactly where the two straight
        // legs begin. Radius, centre and leg positions must change together.
        float shackle =
            Union(Arc(q, {0, 0.28f}, 0.36f, 0.1f, 0, 180), Union(Segment(q, {-0.36f, 0.28f}, {-0.36f, -0.1f}, 0.1f),
                                                                 Segment(q, {0.36f, 0.28f}, {0.36f, -0.1f}, 0.1f)));
        float body = Box(q, {0, -0.38f}, {0.64f, 0.48f}, 0.16f);
        float hole = Union(Circle(q, {0, -0.3f}, 0.13f), Box(q, {0, -0.5f}, {0.055f, 0.17f}, 0.04f));
        // The keyhole is cut after the union, so it stays transparent and shows whatever the icon
        // is drawn over.
        return Subtract(Union(shackle, body), hole);
      },
      kWhite);
}

// Shared by the on and off icons, so the speaker stays in place when a button swaps them; only the
// marks to its right differ.
float Speaker(Vector2 q) {
  float box = Box(q, {-0.52f, 0}, {0.2f, 0.24f}, 0.05f);
  float cone = Polygon(q, {{-0.42f, 0.24f}, {0.02f, 0.6f}, {0.02f, -0.6f}, {-0.42f, -0.24f}}) - 0.04f;
  return Union(box, cone);
}

void PaintSound(Paint& p, bool on) {
  if (on) {
    p.Fill(
        [](Vector2 q) {
          // Both waves are centred on the cone's mouth at x 0.02. Their ranges cross 0 degrees:
          // for -48 to 48 the sweep is 96, and a point at -10 degrees measures 38, which is
          // inside.
          float waves = Union(Arc(q, {0.02f, 0}, 0.34f, 0.075f, -48, 48), Arc(q, {0.02f, 0}, 0.64f, 0.075f, -50, 50));
          return Union(Speaker(q), waves);
        },
        kWhite);
  } else {
    p.Fill(
        [](Vector2 q) {
          float x =
              Union(Segment(q, {0.3f, -0.25f}, {0.8f, 0.25f}, 0.08f), Segment(q, {0.3f, 0.25f}, {0.8f, -0.25f}, 0.08f));
          return Union(Speaker(q), x);
        },
        kWhite);
  }
}

float Phone(Vector2 q) {
  float outer = Box(q, {0, 0}, {0.32f, 0.6f}, 0.12f);
  float screen = Box(q, {0, 0.04f}, {0.21f, 0.42f}, 0.04f);
  return Union(Subtract(outer, screen), Circle(q, {0, -0.5f}, 0.045f));
}

void PaintVibration(Paint& p, bool on) {
  if (on) {
    p.Fill(
        [](Vector2 q) {
          // Starts farther away than any point of the icon, so the first union yields the segment
          // itself.
          float buzz = 1e9f;
          // The sign mirrors each pair of bars to the left and right of the phone.
          for (float s : {-1.0f, 1.0f}) {
            buzz = Union(buzz, Segment(q, {s * 0.52f, 0.3f}, {s * 0.52f, -0.3f}, 0.06f));
            buzz = Union(buzz, Segment(q, {s * 0.74f, 0.18f}, {s * 0.74f, -0.18f}, 0.06f));
          }
          return Union(Phone(q), buzz);
        },
        kWhite);
  } else {
    p.Fill(
        [](Vector2 q) {
          float slash = Segment(q, {-0.62f, 0.62f}, {0.62f, -0.62f}, 0.16f);
          // A wider stroke is cut out of the phone before the thinner one is added. This leaves a
          // clear gap of 0.085 on each side; without it the white slash would vanish into the
          // white body.
          return Union(Subtract(Phone(q), slash), Segment(q, {-0.62f, 0.62f}, {0.62f, -0.62f}, 0.075f));
        },
        kWhite);
  }
}

void PaintPlay(Paint& p) {
  p.Fill([](Vector2 q) { return Polygon(q, {{-0.38f, 0.62f}, {-0.38f, -0.62f}, {0.68f, 0}}) - 0.08f; }, kWhite);
}

void PaintArrow(Paint& p, bool right) {
  p.Fill(
      [right](Vector2 q) {
        // Mirrors the sample point, so both arrows come from one right-pointing shape. `q` is a
        // copy, so the caller's point is untouched.
        if (!right) q.x = -q.x;
        return Union(Segment(q, {-0.62f, 0}, {0.2f, 0}, 0.15f),
                     Polygon(q, {{0.0f, 0.56f}, {0.74f, 0}, {0.0f, -0.56f}}) - 0.06f);
      },
      kWhite);
}

void PaintCog(Paint& p) {
  p.Fill(
      [](Vector2 q) {
        float d = Circle(q, {0, 0}, 0.6f);
        // The same upright tooth is tested against the sample turned in steps of 45 degrees, which
        // places eight teeth around the disc.
        for (int i = 0; i < 8; ++i) d = Union(d, Box(Rotate(q, {0, 0}, i * 45.0f), {0, 0.68f}, {0.14f, 0.2f}, 0.05f));
        return Subtract(d, Circle(q, {0, 0}, 0.26f));
      },
      kWhite);
}

void PaintClose(Paint& p) {
  p.Fill(
      [](Vector2 q) {
        return Union(Segment(q, {-0.52f, -0.52f}, {0.52f, 0.52f}, 0.15f),
                     Segment(q, {-0.52f, 0.52f}, {0.52f, -0.52f}, 0.15f));
      },
      kWhite);
}

void PaintCheck(Paint& p) {
  p.Fill(
      [](Vector2 q) {
        // Both strokes share the point (-0.18, -0.42), where their round ends merge into a smooth
        // joint.
        return Union(Segment(q, {-0.6f, 0.02f}, {-0.18f, -0.42f}, 0.15f),
                     Segment(q, {-0.18f, -0.42f}, {0.64f, 0.48f}, 0.15f));
      },
      kWhite);
}

void PaintRefresh(Paint& p) {
  p.Fill(
      [](Vector2 q) {
        // Sweeps 270 degrees, leaving the gap between 20 and 110 degrees open.
        float arc = Arc(q, {0, 0}, 0.56f, 0.12f, 110, 20);
        // Centre of the band where the arc starts, about (-0.19, 0.53). The angle and radius
        // repeat those of the arc; change both places or the arrowhead comes loose.
        Vector2 tip{std::cos(110 * kDeg2Rad) * 0.56f, std::sin(110 * kDeg2Rad) * 0.56f};
        float head = Polygon(
            q, {{tip.x - 0.02f, tip.y + 0.36f}, {tip.x - 0.02f, tip.y - 0.36f}, {tip.x - 0.42f, tip.y - 0.02f}});
        return Union(arc, head - 0.03f);
      },
      kWhite);
}

void PaintSnowflake(Paint& p) {
  p.Fill(
      [](Vector2 q) {
        float d = 1e9f;
        for (int i = 0; i < 6; ++i) {
          // Each pass draws one arm with its two side branches, pointing up in the turned frame;
          // six steps of 60 degrees complete the flake.
          Vector2 r = Rotate(q, {0, 0}, i * 60.0f);
          d = Union(d, Segment(r, {0, 0}, {0, 0.8f}, 0.075f));
          d = Union(d, Segment(r, {0, 0.46f}, {0.22f, 0.66f}, 0.065f));
          d = Union(d, Segment(r, {0, 0.46f}, {-0.22f, 0.66f}, 0.065f));
        }
        return d;
      },
      kWhite);
}

void PaintVideo(Paint& p) {
  p.Fill(
      [](Vector2 q) {
        float body = Box(q, {-0.18f, 0}, {0.52f, 0.42f}, 0.14f);
        float lens = Polygon(q, {{0.3f, 0.0f}, {0.82f, 0.36f}, {0.82f, -0.36f}}) - 0.05f;
        return Union(body, lens);
      },
      kWhite);
}

// The crowd member's silhouette: round head, rounded body, arms and legs.
float Member(Vector2 q) {
  float head = Circle(q, {0, 0.42f}, 0.24f);
  // The capsule's round top reaches y 0.29, above the head's lowest point at 0.18, so the two
  // merge without a gap.
  float body = Segment(q, {0, 0.02f}, {0, -0.28f}, 0.27f);
  float arms =
      Union(Segment(q, {-0.24f, 0.02f}, {-0.5f, -0.3f}, 0.09f), Segment(q, {0.24f, 0.02f}, {0.5f, -0.3f}, 0.09f));
  float legs =
      Union(Segment(q, {-0.14f, -0.45f}, {-0.17f, -0.84f}, 0.11f), Segment(q, {0.14f, -0.45f}, {0.17f, -0.84f}, 0.11f));
  return Union(Union(head, body), Union(arms, legs));
}

void PaintSkin(Paint& p, Icon icon) {
  p.Fill(
      [icon](Vector2 q) {
        float d = Member(q);
        // Each extra joins the silhouette's distance before the single fill, so no seam shows
        // where they meet. SkinBasic takes the default branch and stays plain.
        switch (icon) {
          case Icon::SkinCap:
            d = Union(d, Subtract(Circle(q, {0, 0.5f}, 0.27f), Box(q, {0, 0.28f}, {0.4f, 0.22f})));
            d = Union(d, Segment(q, {0.0f, 0.52f}, {0.44f, 0.5f}, 0.05f));
            break;
          case Icon::SkinCrown:
            // The base lies at y 0.6, under the top of the head at 0.66, so the crown sits on it
            // without a gap.
            d = Union(d, Polygon(q, {{-0.26f, 0.6f},
                                     {-0.3f, 0.92f},
                                     {-0.13f, 0.76f},
                                     {0, 0.96f},
                                     {0.13f, 0.76f},
                                     {0.3f, 0.92f},
                                     {0.26f, 0.6f}}));
            break;
          case Icon::SkinHorns:
            d = Union(d, Polygon(q, {{-0.22f, 0.56f}, {-0.42f, 0.92f}, {-0.06f, 0.64f}}) - 0.02f);
            d = Union(d, Polygon(q, {{0.22f, 0.56f}, {0.42f, 0.92f}, {0.06f, 0.64f}}) - 0.02f);
            break;
          case Icon::SkinBunny:
            d = Union(d, Segment(q, {-0.12f, 0.6f}, {-0.2f, 0.92f}, 0.07f));
            d = Union(d, Segment(q, {0.12f, 0.6f}, {0.2f, 0.92f}, 0.07f));
            break;
          default:
            break;
        }
        return d;
      },
      kWhite);
}

// The prize wheel: coloured slices in a gold rim, a hub and the pointer on top.
void PaintWheel(Paint& p) {
  // Set slightly low to leave room for the pointer above the rim, whose top is at y 0.76.
  const Vector2 c{0, -0.08f};
  p.Fill([c](Vector2 q) { return Circle(q, c, 0.84f); }, kGoldDark);
  const Color slices[] = {Color::FromHex(0xFF5A5F), Color::FromHex(0xFFC62E), Color::FromHex(0x4CD964),
                          Color::FromHex(0x3D8BFF), Color::FromHex(0xB05CFF), Color::FromHex(0xFF8A3D)};
  for (int i = 0; i < 6; ++i) {
    p.Fill(
        [c, i](Vector2 q) {
          // A 60-degree wedge cut from the disc.
          const Vector2 a = Rotate(Vector2{c.x, c.y + 1.5f}, c, i * 60.0f);
          const Vector2 b = Rotate(Vector2{c.x, c.y + 1.5f}, c, i * 60.0f + 60.0f);
          // The maximum of two distances is their intersection. The wedge's far corners lie 1.5
          // from the centre, so its straight outer side is about 1.3 away and the disc of radius
          // 0.7 forms the slice's edge.
          return std::max(Circle(q, c, 0.7f), Polygon(q, {c, a, b}));
        },
        slices[i]);
  }
  // Painted after all the slices, because the spokes run along the wedge borders and cover the
  // soft seams where two colours meet.
  for (int i = 0; i < 6; ++i)
    p.Fill(
        [c, i](Vector2 q) {
          Vector2 e = Rotate(Vector2{c.x, c.y + 0.7f}, c, i * 60.0f);
          return Segment(q, c, e, 0.025f);
        },
        kWhite.WithAlpha(0.9f));
  p.Fill([c](Vector2 q) { return Circle(q, c, 0.16f); }, kGoldLight, kGold);
  // Placed without `c`: the tip at y 0.6 dips just below the top of the slices at 0.62, so moving
  // the wheel means moving this too.
  p.Fill(
      [](Vector2 q) {
        return Polygon(q, {{-0.2f, 0.98f}, {0.2f, 0.98f}, {0, 0.6f}}) - 0.03f;
      },
      Color::FromHex(0xE5484D));
}

}  // namespace

// Registers one picture per icon. The loop relies on the enumerators running from 0 without gaps,
// with Count last. A new icon also needs a case below, or its picture is registered with nothing
// painted.
void PaintBuiltinIcons(SpriteAtlas& atlas) {
  for (int i = 0; i < static_cast<int>(Icon::Count); ++i) {
    Icon icon = static_cast<Icon>(i);
    // `icon` is captured by value, so the painter does not depend on the loop variable.
    atlas.Add(SpriteAtlas::IconName(icon), kIconSize, kIconSize, [icon](Image& img) {
      Paint p(img);
      switch (icon) {
        case Icon::Coin:
          PaintCoin(p);
          break;
        case Icon::Gem:
          PaintGem(p);
          break;
        case Icon::Star:
          PaintStar(p);
          break;
        case Icon::Lock:
          PaintLock(p);
          break;
        case Icon::SoundOn:
          PaintSound(p, true);
          break;
        case Icon::SoundOff:
          PaintSound(p, false);
          break;
        case Icon::VibrationOn:
          PaintVibration(p, true);
          break;
        case Icon::VibrationOff:
          PaintVibration(p, false);
          break;
        case Icon::Play:
          PaintPlay(p);
          break;
        case Icon::ArrowRight:
          PaintArrow(p, true);
          break;
        case Icon::ArrowLeft:
          PaintArrow(p, false);
          break;
        case Icon::Settings:
          PaintCog(p);
          break;
        case Icon::Close:
          PaintClose(p);
          break;
        case Icon::Check:
          PaintCheck(p);
          break;
        case Icon::Refresh:
          PaintRefresh(p);
          break;
        case Icon::Snowflake:
          PaintSnowflake(p);
          break;
        case Icon::Video:
          PaintVideo(p);
          break;
        case Icon::Trophy:
          PaintTrophy(p);
          break;
        case Icon::SkinBasic:
        case Icon::SkinCap:
        case Icon::SkinCrown:
        case Icon::SkinHorns:
        case Icon::SkinBunny:
          PaintSkin(p, icon);
          break;
        case Icon::Wheel:
          PaintWheel(p);
          break;
        case Icon::Count:
          break;
      }
    });
  }
}

}  // namespace sw
