#include "game/rewards/rewards_content.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/rewards/leaderboard_displayer.h"
#include "game/rewards/leaderboard_row.h"
#include "game/ui/ui_kit.h"

namespace content {

namespace {

using sw::Color;
using sw::Vector2;

// The look of one row kind.
struct RowLook {
  Color face;
  Color border;
  Color position;  // the "#12" label
  Color name;
  Color score;
  // Outline width shared by the row's three labels; 0 gives plain text.
  float textOutline;
};

const RowLook kOtherRow{Color::FromHex(0xFFFFFF), Color::FromHex(0xF1DDBA), ui_kit::palette::kTrack,
                        ui_kit::palette::kInk,    ui_kit::palette::kInk,    0.0f};
const RowLook kPlayerRow{ui_kit::palette::kOrange, Color::FromHex(0xC8561A), Color::white(),
                         Color::white(),           Color::white(),           0.1f};

constexpr float kRowWidth = 1000;
constexpr float kRowHeight = 120;
constexpr float kBandShare = 0.72f;  // a row's texts take the middle of its height

// A text sized to the height of its box: the panel's layout gives the rows
// (and the header) the height it has room for. The text fills that share of
// its box, but never grows past its design size; it shrinks further only
// where its box is too narrow.
class SizeWithBox final : public sw::Component {
 public:
  float share = 0.8f;    // the text's size over its box's height, at the most
  float designSize = 0;  // > 0: the text's own size, which it never passes

 protected:
  void LateUpdate() override {
    sw::Text* text = GetComponent<sw::Text>();
    const sw::RectTransform* box = GetComponent<sw::RectTransform>();
    if (!text || !box) return;
    const float height = box->rect().height;
    if (height <= 0.0f) return;
    float size = share * height;
    if (designSize > 0.0f) size = std::min(size, designSize);
    if (std::fabs(text->fontSize - size) > 0.05f) text->fontSize = size;
  }
};

/// A child rectangle over the fractions xMin..xMax of the parent's width
/// and the middle 72 % of its height (so it scales with the row), less
/// `padX` on each side.
sw::RectTransform* Band(sw::GameObject* parent, const char* name, float xMin, float xMax, float padX) {
  sw::GameObject* go = sw::GameObject::Create(name, parent->transform());
  sw::RectTransform* rt = go->AddComponent<sw::RectTransform>();
  rt->SetAnchors({xMin, (1 - kBandShare) * 0.5f}, {xMax, (1 + kBandShare) * 0.5f});
  rt->SetSizeDelta({-2 * padX, 0});
  rt->SetAnchoredPosition({});
  return rt;
}

sw::Text* RowText(sw::GameObject* parent, const char* name, float xMin, float xMax, sw::TextAlign align, float fontSize,
                  Color color, float outline) {
  sw::RectTransform* rt = Band(parent, name, xMin, xMax, 24);
  sw::Text* text = rt->gameObject()->AddComponent<sw::Text>("", fontSize);
  // Its design size in a full row; a shorter row's text fills the band's height.
  SizeWithBox* sizing = rt->gameObject()->AddComponent<SizeWithBox>();
  sizing->share = 0.95f;
  sizing->designSize = fontSize;
  text->SetColor(color);
  text->alignment = align;
  text->wrap = false;
  text->richText = false;  // names are shown as they are
  text->autoSize = true;   // shrinks with the row
  text->minFontSize = 8;
  text->outlineWidth = outline;
  text->outlineColor = ui_kit::palette::kInk;
  return text;
}

sw::GameObject* BuildRow(sw::Transform* parent, const char* name, const RowLook& look) {
  sw::GameObject* go = sw::GameObject::Create(name, parent);
  go->AddComponent<sw::RectTransform>()->Place({0.5f, 0.5f}, {kRowWidth, kRowHeight});
  sw::UIImage* face = go->AddComponent<sw::UIImage>(look.face);
  face->cornerRadius = 28;
  face->borderWidth = 5;
  face->borderColor = look.border;
  face->gradient = 0.15f;
  face->raycastTarget = false;
  auto* row = go->AddComponent<LeaderboardRow>();
  // Numbers big, names a size smaller so that long and short ones match.
  row->positionText = RowText(go, "Position", 0.0f, 0.19f, sw::TextAlign::Left, 64, look.position, look.textOutline);
  row->nameText = RowText(go, "Name", 0.19f, 0.72f, sw::TextAlign::Left, 46, look.name, look.textOutline);
  row->scoreText = RowText(go, "Score", 0.72f, 1.0f, sw::TextAlign::Right, 72, look.score, look.textOutline);
  return go;
}

}  // namespace

void RegisterRewardsContent() {
  sw::Templates::Register(kLeaderboardRowName,
                          [](sw::Transform* parent) { return BuildRow(parent, kLeaderboardRowName, kOtherRow); });
  sw::Templates::Register(kLeaderboardPlayerRowName, [](sw::Transform* parent) {
    return BuildRow(parent, kLeaderboardPlayerRowName, kPlayerRow);
  });
}

LeaderboardDisplayer* BuildLeaderboardPanel(sw::GameObject* parent, const LeaderboardPanelOptions& options) {
  using namespace ui_kit;
  sw::GameObject* root = sw::GameObject::Create("LeaderboardPanel", parent->transform());
  root->AddComponent<sw::RectTransform>()->Stretch();

  sw::UIImage* shadow = DropShadow(root, {0.5f, 0.5f}, {100, 100}, {}, 40, 28, 0.3f);
  shadow->gameObject()->GetComponent<sw::RectTransform>()->Stretch(6, -8, 6, 10);
  sw::UIImage* panel = Shape(root, {0.5f, 0.5f}, {100, 100}, {}, palette::kPanel, 40, "Panel");
  panel->gameObject()->GetComponent<sw::RectTransform>()->Stretch();
  panel->borderWidth = 8;
  panel->borderColor = Color::FromHex(0xFFD9A0);
  panel->gradient = 0.3f;
  panel->raycastTarget = false;

  const bool hasTitle = options.title && *options.title;
  // The header takes a fixed share of the panel, so a short host rectangle
  // still leaves most of its height to the rows.
  constexpr float kHeaderShare = 0.12f;
  if (hasTitle) {
    sw::GameObject* header = sw::GameObject::Create("Header", root->transform());
    auto* rt = header->AddComponent<sw::RectTransform>();
    rt->SetAnchors({0, 1 - kHeaderShare}, {1, 1});
    rt->SetSizeDelta({-60, -16});
    rt->SetAnchoredPosition({0, -4});
    sw::UIImage* strip = header->AddComponent<sw::UIImage>(palette::kBlue);
    strip->cornerRadius = 30;
    strip->gradient = 0.3f;
    strip->borderWidth = 6;
    strip->borderColor = Color::Lerp(palette::kBlue, Color::black(), 0.3f);
    strip->raycastTarget = false;
    sw::Text* title = Label(header, options.title, {0.5f, 0.5f}, {100, 100}, {}, 80, Color::white(), 0.14f);
    auto* titleRect = title->gameObject()->GetComponent<sw::RectTransform>();
    titleRect->SetAnchors({0.04f, 0.1f}, {0.96f, 0.9f});  // scales with the strip
    titleRect->SetSizeDelta({0, 0});
    titleRect->SetAnchoredPosition({0, 0});
    title->minFontSize = 8;
    title->shadowOffset = {0, -4};
    title->gameObject()->AddComponent<SizeWithBox>()->share = 0.8f;
  }

  sw::GameObject* rows = sw::GameObject::Create("Rows", root->transform());
  auto* rowsRect = rows->AddComponent<sw::RectTransform>();
  rowsRect->SetAnchors({0, 0}, {1, hasTitle ? 1 - kHeaderShare : 1.0f});
  rowsRect->SetSizeDelta({-56, -40});
  rowsRect->SetAnchoredPosition({0, 0});
  auto* layout = rows->AddComponent<sw::LayoutGroup>();
  layout->direction = sw::LayoutGroup::Direction::Vertical;
  layout->controlChildSize = true;
  layout->childAlignment = {0.5f, 0.5f};

  auto* displayer = root->AddComponent<LeaderboardDisplayer>();
  displayer->rowTemplate = {kLeaderboardRowName};
  displayer->playerRowTemplate = {kLeaderboardPlayerRowName};
  displayer->rowsParent = rowsRect;
  displayer->recordsDisplayAbove = options.recordsDisplayAbove;
  displayer->recordsDisplayBelow = options.recordsDisplayBelow;
  return displayer;
}

}  // namespace content
