/*
 * Assembles arithmetic gates from primitive parts and stands them on straight road segments that
 * are registered as templates. Each registered callback passes its segment data to
 * BuildGatesSegment, which lays the road and then adds rows through BuildGateRow and lone gates
 * through BuildGate. BarrierObstacle::IsGood judges a gate once from its operation and value, and
 * that answer picks the palette, cap shape, bar marks, label outline and break effect, so look and
 * arithmetic agree.
 */
#include "game/obstacles/obstacles_content.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_label.h"
#include "game/effects/effects_content.h"
#include "game/obstacles/barriers_group.h"
#include "game/obstacles/part_builder.h"
#include "game/road/road_content.h"
#include "game/road/road_segment.h"

namespace content {

namespace {

using Op = BarrierObstacle::Operation;

// The frame colour covers both the posts and the top bar. Chevrons are drawn in the cap colour, so
// mark is read only for the stripes of a hurting gate.
struct GatePalette {
  sw::Color panel, frame, cap, mark;
};
const GatePalette kGood{{0.20f, 0.58f, 1.00f, 0.42f}, {0.93f, 0.96f, 1.0f, 1}, {0.25f, 0.65f, 1.0f, 1}, {1, 1, 1, 1}};
const GatePalette kBad{
    {1.00f, 0.22f, 0.25f, 0.42f}, {0.20f, 0.20f, 0.24f, 1}, {0.95f, 0.25f, 0.25f, 1}, {1.0f, 0.82f, 0.10f, 1}};

// Up-chevrons across the top bar of a helping gate.
void AddChevrons(sw::Transform* gate, float halfWidth, float y, sw::Color color) {
  // A gate 4.6 wide passes a halfWidth of 1.8, which puts chevrons at z -0.9, 0 and 0.9.
  for (float z = -halfWidth + 0.9f; z < halfWidth - 0.5f; z += 0.9f) {
    for (int side = -1; side <= 1; side += 2) {
      sw::GameObject* bar =
          AddPart(gate, "Chevron", sw::PrimitiveMesh::Box, {0.0f, y, z + side * 0.13f}, {0.12f, 0.10f, 0.36f}, color);
      // Opposite 40 degree tilts about x lean the two halves against each other to form the point.
      bar->transform()->SetLocalRotation(sw::Quaternion::Euler(side * 40.0f, 0.0f, 0.0f));
    }
  }
}

// Diagonal hazard stripes on the top bar of a hurting gate.
void AddHazardStripes(sw::Transform* gate, float halfWidth, float y, sw::Color color) {
  // A gate a third of a 10 wide road passes a halfWidth of about 1.17, giving stripes near z
  // -0.67, 0.03 and 0.73.
  for (float z = -halfWidth + 0.5f; z < halfWidth - 0.3f; z += 0.7f) {
    sw::GameObject* stripe =
        AddPart(gate, "Stripe", sw::PrimitiveMesh::Box, {0.0f, y, z}, {0.24f, 0.42f, 0.22f}, color);
    stripe->transform()->SetLocalRotation(sw::Quaternion::Euler(35.0f, 0.0f, 0.0f));
  }
}

}  // namespace

// The gate's origin is on the road at the middle of its width, so parts are raised by half their
// height to stand on y 0. The trigger box and the BarrierObstacle sit on the root, while the label
// and break point are children handed to that component.
sw::GameObject* BuildGate(sw::Transform* parent, const GateData& data) {
  sw::GameObject* go = sw::GameObject::Create("Gate", parent);
  sw::Transform* t = go->transform();
  const bool good = BarrierObstacle::IsGood(data.operation, data.value);
  const GatePalette& palette = good ? kGood : kBad;
  // Posts stay inside the given width: at 4.6 their centres are at z 2.08 either side and the
  // panel between them is 4.16 wide.
  const float half = data.width * 0.5f, postRadius = 0.22f, barY = data.height + 0.25f;

  auto* panel = AddPart(t, "Panel", sw::PrimitiveMesh::Box, {0.0f, data.height * 0.5f, 0.0f},
                        {0.12f, data.height, data.width - 2.0f * postRadius}, palette.panel)
                    ->GetComponent<sw::MeshRenderer>();
  panel->unlit = true;
  // AddPart's default shading turns contact shade on, which would darken the translucent panel
  // near the ground.
  panel->contactShade = false;
  for (int side = -1; side <= 1; side += 2) {
    AddPart(t, "Post", sw::PrimitiveMesh::Cylinder, {0.0f, data.height * 0.5f, side * (half - postRadius)},
            {postRadius * 2.0f, data.height, postRadius * 2.0f}, palette.frame);
    AddPart(t, "Cap", good ? sw::PrimitiveMesh::Sphere : sw::PrimitiveMesh::Box,
            {0.0f, data.height + 0.3f, side * (half - postRadius)}, {0.62f, 0.62f, 0.62f}, palette.cap);
  }
  AddPart(t, "TopBar", sw::PrimitiveMesh::Box, {0.0f, barY, 0.0f}, {0.3f, 0.5f, data.width - 0.7f}, palette.frame);
  if (good)
    AddChevrons(t, half - 0.5f, barY, palette.cap);
  else
    AddHazardStripes(t, half - 0.5f, barY, palette.mark);

  // The number floats in front of the panel, big enough to read while running.
  sw::GameObject* labelObject = sw::GameObject::Create("Label", t);
  labelObject->transform()->SetLocalPosition({0.3f, data.height * 0.55f, 0.0f});
  auto* label = labelObject->AddComponent<sw::TextLabel>(BarrierObstacle::LabelFor(data.operation, data.value), 1.5f);
  label->color = sw::Color::white();
  label->outlineColor = good ? sw::Color(0.05f, 0.20f, 0.45f, 1) : sw::Color(0.45f, 0.05f, 0.05f, 1);
  label->outline = 0.16f;

  sw::GameObject* breakPoint = sw::GameObject::Create("BreakPoint", t);
  breakPoint->transform()->SetLocalPosition({0.0f, data.height * 0.5f, 0.0f});

  // The volume spans the gap between the posts and is 0.8 deep along the run, against 0.12 for the
  // visible panel.
  auto* volume = go->AddComponent<sw::BoxCollider>();
  volume->SetIsTrigger(true);
  volume->SetSize({0.8f, data.height, data.width - 2.0f * postRadius});
  volume->SetCenter({0.0f, data.height * 0.5f, 0.0f});

  auto* gate = go->AddComponent<BarrierObstacle>();
  gate->typeOfOperation = data.operation;
  gate->value = data.value;
  gate->valueText = label;
  gate->particlesSpawnPosition = breakPoint->transform();
  gate->destroyParticle = {good ? kGateBreakGoodVFXName : kGateBreakBadVFXName};
  gate->destroyDelayS = data.destroyDelayS;
  return go;
}

sw::GameObject* BuildGateRow(sw::Transform* parent, const std::vector<GateData>& gates, float roadWidth) {
  sw::GameObject* go = sw::GameObject::Create("GateRow", parent);
  const int count = static_cast<int>(gates.size());
  // An empty row returns before the division by count and carries no BarriersGroup.
  if (count == 0) return go;
  const float cell = roadWidth / count;
  for (int i = 0; i < count; ++i) {
    GateData data = gates[i];
    // Gates wider than their cell are narrowed so neighbours don't overlap. Three gates on a 10
    // wide road get cells of 3.33, so a 4.6 gate shrinks to that, with centres at z -3.33, 0 and
    // 3.33; two gates keep 4.6 and stand at -2.5 and 2.5.
    data.width = std::min(data.width, cell);
    sw::GameObject* gate = BuildGate(go->transform(), data);
    gate->transform()->SetLocalPosition({0.0f, 0.0f, -roadWidth * 0.5f + cell * (i + 0.5f)});
  }
  // Added after the gates so that it finds them when it wakes.
  go->AddComponent<BarriersGroup>();
  return go;
}

// Gates are children of the road object, so they are placed in the segment's frame and move with
// it.
sw::GameObject* BuildGatesSegment(sw::Transform* parent, const GatesSegmentData& data) {
  StraightSegmentData straight{.name = data.name, .length = data.length, .width = data.width};
  sw::GameObject* go = BuildStraightSegment(straight, RoadLook{}, parent);
  const int rows = static_cast<int>(data.rows.size());
  for (int i = 0; i < rows; ++i) {
    sw::GameObject* row = BuildGateRow(go->transform(), data.rows[i], data.width);
    // Evenly spaced, clear of both joints so rows of neighbouring segments never meet.
    const float x = -data.length * (i + 1.0f) / (rows + 1.0f);
    row->transform()->SetLocalPosition({x, 0.0f, 0.0f});
  }
  // Lone gates skip BuildGateRow and so belong to no BarriersGroup.
  for (const SingleGateData& single : data.singles) {
    GateData gate = single.gate;
    gate.width = std::min(gate.width, data.width * 0.5f);
    BuildGate(go->transform(), gate)->transform()->SetLocalPosition({single.x, 0.0f, single.z});
  }
  return go;
}

namespace {

// Length and width keep their defaults of 80 and 10, which the x and z values in the table below
// rely on.
GatesSegmentData Rows(std::string name, std::vector<std::vector<GateData>> rows) {
  GatesSegmentData data;
  data.name = std::move(name);
  data.rows = std::move(rows);
  return data;
}

GatesSegmentData Singles(std::string name, std::vector<SingleGateData> singles) {
  GatesSegmentData data;
  data.name = std::move(name);
  data.singles = std::move(singles);
  return data;
}

// Most rows are a choice whose answer depends on the count: +N beats xM
// only while the crowd is small (below N / (M - 1)), and of -N and ÷M the
// lesser evil is the subtraction once the crowd is big (above N·M / (M - 1)).
const std::vector<GatesSegmentData>& GateSegments() {
  // The break-even points can be checked by hand: +10 and x2 both turn 10 members into 20, and -10
  // and ÷2 both turn 20 into 10.
  static const std::vector<GatesSegmentData> segments = {
      Rows("Segment_Gates_AddOrMultiply", {{{Op::ADD, 10}, {Op::MULTIPLE, 2}}}),
      Rows("Segment_Gates_AddOrSubtract", {{{Op::ADD, 15}, {Op::SUBSTRACT, 5}}}),
      Rows("Segment_Gates_LesserEvil", {{{Op::SUBSTRACT, 10}, {Op::DIVIDE, 2}}, {{Op::ADD, 12}, {Op::MULTIPLE, 2}}}),
      Rows("Segment_Gates_TwoRows", {{{Op::ADD, 5}, {Op::MULTIPLE, 3}}, {{Op::SUBSTRACT, 20}, {Op::ADD, 8}}}),
      Rows("Segment_Gates_Three", {{{Op::ADD, 20}, {Op::MULTIPLE, 2}, {Op::DIVIDE, 3}}}),
      Rows("Segment_Gates_Gamble", {{{Op::MULTIPLE, 4}, {Op::DIVIDE, 2}}, {{Op::ADD, 30}, {Op::SUBSTRACT, 30}}}),
      Rows("Segment_Gates_BigChoice", {{{Op::ADD, 40}, {Op::MULTIPLE, 3}}}),
      Rows("Segment_Gates_LesserEvilBig", {{{Op::SUBSTRACT, 30}, {Op::DIVIDE, 3}}, {{Op::ADD, 25}, {Op::MULTIPLE, 2}}}),
      Rows("Segment_Gates_ThreeWay", {{{Op::SUBSTRACT, 5}, {Op::MULTIPLE, 3}, {Op::ADD, 25}}}),
      // Two lone gates on opposite sides: the crowd can take both, in order.
      Singles("Segment_Gate_Single",
              {{.gate = {Op::MULTIPLE, 2}, .x = -28.0f, .z = -2.5f}, {.gate = {Op::ADD, 10}, .x = -56.0f, .z = 2.5f}}),
  };
  return segments;
}

}  // namespace

void RegisterObstaclesContent() {
  // The callback captures its own copy of the segment data, so it can build the segment at any
  // later time.
  for (const GatesSegmentData& segment : GateSegments())
    sw::Templates::Register(segment.name,
                            [segment](sw::Transform* parent) { return BuildGatesSegment(parent, segment); });
}

}  // namespace content
