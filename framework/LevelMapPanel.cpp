// Opening the level map, laying its pooled buttons over the rows in view, and choosing a level.
#include "framework/LevelMapPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "framework/GamePause.h"
#include "framework/LevelProgress.h"
#include "framework/PanelManager.h"
#include "framework/SA.h"

namespace StandardAssets {

namespace {
// Shows the levels reached as a scrolling grid built from a reused pool of cells, and starts the
// level chosen. OnEnable pauses the game, sizes the content for all rows, scrolls to the level
// reached and calls Layout; later scrolling reaches Layout through the listener that GrowPool
// adds. Layout assigns levels to cells and Bind fills in the visible ones. Choose reloads the
// scene through PanelManager, and `leaving_` then blocks further choices and closing until the
// next enable.
constexpr std::string_view kButtonPrefix = "btn_level_";
}

// Reads the digits after the prefix: btn_level_12 gives 12, while another prefix, a non-digit, no
// digits or a number past INT32_MAX gives 0.
std::int32_t LevelMapPanel::LevelOf(const engine::GameObject& button) {
    const std::string& name = button.name();
    if (name.rfind(kButtonPrefix, 0) != 0)
        return 0;
    std::int64_t level = 0;
    for (char ch : name.substr(kButtonPrefix.size())) {
        // The size test comes before each multiplication, which keeps the 64-bit value far from
        // overflow however long the name is.
        if (ch < '0' || ch > '9' || level > INT32_MAX)
            return 0;
        level = level * 10 + (ch - '0');
    }
    return level <= INT32_MAX ? static_cast<std::int32_t>(level) : 0;
}

std::int32_t LevelMapPanel::Reached() {
    // Saturated so that a record at INT32_MAX stays there instead of overflowing.
    return engine::Mathf::AddSaturated(SA::SaveData.level, 1);
}

void LevelMapPanel::OnDestroy() {
    if (scroll != nullptr)
        scroll->onScroll.Remove(scrollListener_);
    // A second release after OnDisable is harmless, since GamePause ignores a reason that is not
    // held.
    GamePause::Release(GamePause::Reason::Settings);
}

void LevelMapPanel::GrowPool() {
    if (scroll == nullptr || scroll->content == nullptr || scroll->viewport == nullptr || !makeCell ||
        cellPitch <= 0)
        return;
    // Cells are never removed, so an empty pool means the first growth and the listener is added
    // once.
    if (cells_.empty())
        scrollListener_ = scroll->onScroll.Add([this](float position) { Layout(position); });
    // The extra row covers a view that starts partway through one: 600 high at a pitch of 150 is 4
    // rows, but scrolled by half a row it shows parts of 5, so 4 columns need 20 cells.
    const int rows = static_cast<int>(std::ceil(scroll->viewport->rect().height / cellPitch)) + 1;
    while (static_cast<int>(cells_.size()) < rows * columns)
        cells_.push_back(makeCell(&scroll->content->transform()));
}

void LevelMapPanel::Open() {
    if (SA::IsGame())
        gameObject().SetActive(true);
}

void LevelMapPanel::Close() {
    if (!leaving_)
        gameObject().SetActive(false);
}

void LevelMapPanel::OnEnable() {
    GamePause::Hold(GamePause::Reason::Settings);
    leaving_ = false;
    reached_ = Reached();
    if (scroll == nullptr || scroll->content == nullptr || scroll->viewport == nullptr)
        return;
    // Rounds up, in 64 bits because the sum could pass INT32_MAX: 9 levels in 4 columns give (9 +
    // 3) / 4 = 3 rows.
    const std::int64_t rows = (static_cast<std::int64_t>(reached_) + columns - 1) / columns;
    scroll->content->SetAnchors({0, 1}, {1, 1});
    scroll->content->SetPivot({0.5f, 1});
    scroll->content->SetSizeDelta({0, static_cast<float>(rows) * cellPitch + 2 * padding});
    engine::UiSystem::Get().LayoutIfNeeded();
    // The level reached in the middle of the view.
    const float view = scroll->viewport->rect().height;
    const float currentRow = static_cast<float>((reached_ - 1) / columns);
    // Level 9 in 4 columns is in row 2, so with padding 20, pitch 150 and a view of 600 the
    // position is 20 + 300 - 225 = 95, which puts the row's middle at the view's middle.
    scroll->SetScrollPosition(padding + currentRow * cellPitch - (view - cellPitch) / 2);
    Layout(scroll->scrollPosition());
}

void LevelMapPanel::OnDisable() {
    GamePause::Release(GamePause::Reason::Settings);
}

void LevelMapPanel::Update() {
    // A result decided just before the map opened shows after its real-time delay; it wins.
    if (!leaving_ && !SA::IsGame())
        Close();
}

void LevelMapPanel::Layout(float scrollPosition) {
    GrowPool();
    if (cells_.empty())
        return;
    const float view = scroll->viewport->rect().height;
    // Within the top padding the division gives row -1, hence the floor of 0.
    const std::int64_t firstRow = std::max<std::int64_t>(
        0, static_cast<std::int64_t>(std::floor((scrollPosition - padding) / cellPitch)));
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        Cell& cell = cells_[i];
        // Cells are dealt out in order from the first row: with firstRow 2 and 4 columns, cell 5
        // gets row 3, column 1, level 14.
        const std::int64_t row = firstRow + static_cast<std::int64_t>(i) / columns;
        const int column = static_cast<int>(i) % columns;
        const std::int64_t level = row * columns + column + 1;
        const float top = padding + static_cast<float>(row) * cellPitch;
        const bool inView = top + cellPitch > scrollPosition && top < scrollPosition + view;
        // The limit also ensures that the 64-bit level fits the cast passed to Bind.
        const bool shown = level <= reached_ && inView;
        cell.object->SetActive(shown);
        if (!shown)
            continue;
        auto* rect = cell.object->GetComponent<engine::RectTransform>();
        rect->SetAnchors({0, 1}, {0, 1});
        rect->SetAnchoredPosition(
            {padding + (static_cast<float>(column) + 0.5f) * cellPitch, -(top + cellPitch / 2)});
        Bind(cell, static_cast<std::int32_t>(level));
    }
}

void LevelMapPanel::Bind(Cell& cell, std::int32_t level) {
    cell.level = level;
    // Renamed on each bind because the cell moves between levels and LevelOf reads the number back
    // from the name.
    if (cell.button != nullptr)
        cell.button->SetName(std::string(kButtonPrefix) + std::to_string(level));
    const bool current = level == reached_;
    const bool won = LevelProgress::IsWon(level);
    const engine::Color color = current ? currentColor : won ? wonColor : skippedColor;
    if (cell.image != nullptr)
        cell.image->color = color;
    if (cell.label != nullptr) {
        cell.label->text = std::to_string(level);
        cell.label->outlineColor = engine::Color(color.r * 0.45f, color.g * 0.45f, color.b * 0.5f, 1);
    }
    if (cell.mark != nullptr)
        cell.mark->SetActive(current);
}

void LevelMapPanel::Choose(std::int32_t level) {
    PanelManager* manager = PanelManager::manager;
    if (leaving_ || manager == nullptr || level < 1 || level > reached_)
        return;
    // The level reached is already being played, so closing the map is enough.
    if (level == reached_ && !LevelProgress::Replaying()) {
        Close();
        return;
    }
    // The level reached gets no request, so the next BeginScene finds none and the replay ends.
    if (level != reached_) {
        if (!LevelProgress::IsWon(level))
            return;
        LevelProgress::RequestReplay(level - 1);
    }
    // The map stays up, the level paused under it, while the screen fades out.
    leaving_ = true;
    manager->ReloadScene(level == reached_ ? "map" : "replay");
}

std::vector<LevelMapPanel::Shown> LevelMapPanel::ShownLevels() const {
    std::vector<Shown> shown;
    for (const Cell& cell : cells_) {
        // A hidden cell still carries the last level it showed, so it has to be skipped.
        if (!cell.object->activeSelf())
            continue;
        shown.push_back({cell.level, LevelProgress::IsWon(cell.level), cell.level == reached_,
                         cell.button != nullptr ? cell.button->name() : std::string()});
    }
    std::sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) { return a.level < b.level; });
    return shown;
}

}  // namespace StandardAssets
