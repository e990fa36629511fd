// The game scene: camera and light, the board's managers, the settings catalog, sounds, the
// panels (menu, game, win, lose, level, coins, settings), lessons, praise, the difficulty
// banner, the coin reward, the borders and the fade, then the spawner that builds the level.
#include <algorithm>
#include <functional>

#include "board/BorderManager.h"
#include "board/CameraFraming.h"
#include "board/CoinScript.h"
#include "board/ColorSymbol.h"
#include "board/DifficultyManager.h"
#include "board/FOVScaler.h"
#include "board/FeedbackScript.h"
#include "board/GameManager.h"
#include "board/LevelSpawnManager.h"
#include "board/SettingsScript.h"
#include "data/GameContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "framework/AnimationPopupList.h"
#include "framework/ButtonClick.h"
#include "framework/FadeScript.h"
#include "framework/GamePause.h"
#include "framework/GetCurrentLevel.h"
#include "framework/LevelProgress.h"
#include "framework/PanelManager.h"
#include "framework/PanelTypeHolder.h"
#include "framework/PreferencesPanel.h"
#include "presentation/BoardEffects.h"
#include "presentation/CoinMover.h"
#include "presentation/LevelReports.h"
#include "presentation/SA_Screenshots.h"
#include "presentation/SoundManager.h"
#include "presentation/TopPanelScript.h"
#include "presentation/TutorialManager.h"
#include "presentation/UIMoveManager.h"
#include "presentation/UIMover.h"
#include "presentation/UI_StageCircle.h"
#include "scenes/GameSceneParts.h"
#include "scenes/LateChildren.h"
#include "scenes/LevelMapParts.h"
#include "scenes/Scenes.h"
#include "scenes/TemplateParts.h"
#include "scenes/UiParts.h"
#include "scenes/UndoParts.h"

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::UiBuilder;
using engine::Vector2;
using engine::Vector3;
using Layout = engine::UiBuilder::Layout;
using namespace StandardAssets;

namespace scenes {

namespace {

constexpr int kMaxStages = 4;
const Color kGold(1, 0.82f, 0.25f);
const Color kPanel(0.16f, 0.2f, 0.38f, 0.92f);
// Full-screen backdrops reach past the safe area to the screen's edges.
const Layout kBleed = Layout::Stretch({-400, -400}, {400, 400});
// How much of the board the win and lose screens hide: enough that no label of the board (a
// count, a price) competes with their texts, while the board still shows through.
constexpr float kResultDim = 0.85f;
const char* const kNoMovesText = "NO MOVES LEFT!";

engine::Canvas* OverlayCanvas(const std::string& name, int order) {
    return parts::FittedCanvas(name, order);
}

// A full-screen container: children of the canvas need a rect to lay out against.
GameObject* Holder(const std::string& name, Transform* parent) {
    return &UiBuilder::CreatePanel(name, parent, Layout::Stretch())->gameObject();
}

GameObject* Panel(const std::string& name, Transform* parent, PanelType type,
                  const Layout& layout = Layout::Stretch()) {
    engine::RectTransform* rect = UiBuilder::CreatePanel(name, parent, layout);
    rect->gameObject().AddComponent<PanelTypeHolder>(type);
    return &rect->gameObject();
}

// Headings and labels take their look from the text style set (t2 unless told otherwise).
engine::Text* Title(const std::string& name, Transform* parent, const Layout& layout, const std::string& text,
                    int size, Color color = Color::white(), TextType type = TextType::t2) {
    return parts::StyledText(name, parent, layout, text, size, color, type);
}

ButtonClick* Button(const std::string& name, Transform* parent, const Layout& layout,
                    const std::string& label, Color color, std::function<void()> action) {
    return parts::TextButton(name, parent, layout, label, 44, color, std::move(action));
}

// A lesson card at the bottom of the screen; a colour's lesson also pictures that colour's
// stickman and item (with the colour's symbol while colour-blind mode is on).
GameObject* Lesson(const std::string& name, Transform* parent, const std::string& text,
                   std::function<void()> close, Colors color = Colors::NULL_) {
    engine::Image* back =
        UiBuilder::CreateImage(name, parent, Layout::At({0.5f, 0}, {0, 24}, {672, 270}, {0.5f, 0}), kPanel);
    back->cornerRadius = 30;
    parts::Shade(*back, 0.82f);
    parts::DropShadow(*back, {0, -8}, Color(0, 0, 0, 0.25f));
    parts::PopIn(back->gameObject());
    bool pictured = color != Colors::NULL_;
    float textY = close ? 0.66f : 0.5f;  // a card without a button keeps its text in the middle
    Layout textLayout = pictured ? Layout::At({0.5f, textY}, {90, 0}, {460, 140})
                                 : Layout::At({0.5f, textY}, {0, 0}, {620, 140});
    if (pictured) {
        Color tint = Color::white();
        for (const ColorData& d : GameContent::settings.colorDatas) {
            if (d.color == color && d.stickmanMat != nullptr) {
                tint = d.stickmanMat->color;
                break;
            }
        }
        auto picture = [&](const char* part, const char* sprite, Layout layout) {
            auto* image = UiBuilder::CreateImage(part, &back->transform(), layout, tint, sprite);
            image->preserveAspect = true;
            image->raycastTarget = false;
            return image;
        };
        picture("img_lessonStickman", "lesson_stickman", Layout::At({0, 0.5f}, {80, 6}, {104, 130}));
        engine::Image* item =
            picture("img_lessonItem", "lesson_item", Layout::At({0, 0.5f}, {172, -30}, {72, 72}));
        auto* symbol = item->gameObject().AddComponent<ColorSymbol>();
        symbol->glyph = Title("txt_lessonSymbol", &item->transform(),
                              Layout::At({0.5f, 0.5f}, {0, -3}, {60, 60}), "", 36);
        symbol->glyph->outlineEnabled = false;
        symbol->mark = &symbol->glyph->gameObject();
        symbol->SetColor(color);
    }
    engine::Text* line =
        Title("txt_lesson", &back->transform(), textLayout, text, 32, Color::white(), TextType::t3);
    line->bestFit = true;
    line->minFontSize = 28;
    line->maxFontSize = 32;
    if (close) {
        Button("btn_close", &back->transform(),
               Layout::At({0.5f, 0.2f}, {pictured ? 90.0f : 0.0f, 0}, {240, 96}), "GOT IT", kGold, close);
    }
    back->gameObject().SetActive(false);
    return &back->gameObject();
}

void BuildCameraAndWorld() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    const CameraSettings& framing = GameContent::settings.camera;
    cameraObject->transform().SetPosition(framing.types[1].position);
    cameraObject->transform().SetRotation(engine::Quaternion::Euler(framing.types[1].rotation));
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->backgroundColor = Color(0.62f, 0.78f, 0.98f, 1);
    auto* fitter = cameraObject->AddComponent<FOVScaler>();
    fitter->defaultFOV = framing.defaultFOV;
    fitter->defaultAspect = framing.defaultAspect;
    cameraObject->AddComponent<CameraFraming>()->settings = framing;

    GameObject* light = parts::Node("Directional Light", nullptr, {0, 10, 0}, {50, -30, 0});
    light->AddComponent<engine::Light>();

    // Wide enough that no window shape shows its edges.
    parts::Mesh("Ground", nullptr, engine::Mesh::Box({160, 0.2f, 120}), parts::Prop("ground"), {0, -0.1f, 0});
}

void BuildManagers() {
    GameObject* board = GameObject::Create("GameManager");
    auto* gm = board->AddComponent<GameManager>();
    gm->ps_win =
        parts::Burst("Win Confetti", &board->transform(), {0, 6, 2}, Color(1, 0.8f, 0.3f), 80, 9, 0.3f, 1.6f);

    auto* settings = GameObject::Create("Settings")->AddComponent<SettingsScript>();
    settings->Apply(GameContent::settings);

    auto* sounds = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    sounds->sounds = SoundManager::DefaultTable(3);
    // They listen to the board's events from the first one on.
    sounds->gameObject().AddComponent<BoardEffects>();
    board->AddComponent<LevelReports>();
}

// The settings screen: a card over the dimmed board with the four switches, restart and resume.
PanelTypeHolder* BuildSettingsPanel(LateChildren& late, int slot) {
    GameObject* panel =
        &UiBuilder::CreatePanel("pan_settings", late.parent(), Layout::Stretch())->gameObject();
    // Built while the game runs: hidden until it is filled, so that its parts wake in one go, as
    // a panel built with the scene does when it is first shown.
    panel->SetActive(false);
    late.Place(panel->transform(), slot);
    auto* holder = panel->AddComponent<PanelTypeHolder>(PanelType::settings);
    UiBuilder::CreateImage("img_settingsBack", &panel->transform(), Layout::Stretch(),
                           Color(0.04f, 0.06f, 0.16f, 0.62f));
    auto* card = UiBuilder::CreateImage("img_settingsCard", &panel->transform(),
                                        Layout::At({0.5f, 0.5f}, {0, 0}, {640, 940}),
                                        Color(kPanel.r, kPanel.g, kPanel.b));
    card->cornerRadius = 40;
    Transform* c = &card->transform();
    auto* script = panel->AddComponent<PreferencesPanel>();
    Title("txt_settings", c, Layout::At({0.5f, 1}, {0, -40}, {560, 90}, {0.5f, 1}), "SETTINGS", 60, kGold);

    struct Row {
        const char* name;
        const char* label;
        const char* hint;
        PreferencesPanel::Switch* field;
    };
    const Row rows[] = {
        {"btn_sound", "SOUND", nullptr, &script->sound},
        {"btn_music", "MUSIC", nullptr, &script->music},
        {"btn_haptics", "VIBRATION", nullptr, &script->haptics},
        {"btn_colorBlind", "COLOUR-BLIND MODE", "a symbol for each colour", &script->colorBlindMode},
    };
    float y = -170;
    for (const Row& row : rows) {
        auto* text = Title(std::string("txt_") + (row.name + 4), c,
                           Layout::At({0, 1}, {44, y}, {380, 80}, {0, 0.5f}), row.label, 38);
        text->alignment = engine::Text::Alignment::MiddleLeft;
        text->bestFit = true;
        text->minFontSize = 28;
        text->maxFontSize = 38;
        if (row.hint != nullptr) {
            auto* hint = Title("txt_hint", c, Layout::At({0, 1}, {44, y - 52}, {400, 44}, {0, 0.5f}),
                               row.hint, 28, Color(0.8f, 0.85f, 1.0f));
            hint->alignment = engine::Text::Alignment::MiddleLeft;
        }
        PreferencesPanel::Switch* field = row.field;
        ButtonClick* button = Button(row.name, c, Layout::At({1, 1}, {-44, y}, {150, 96}, {1, 0.5f}), "ON",
                                     script->onColor, [script, field] { script->Toggle(*field); });
        field->image = button->gameObject().GetComponent<engine::Image>();
        if (Transform* label = button->transform().Find("txt_label"))
            field->label = label->gameObject().GetComponent<engine::Text>();
        y -= row.hint != nullptr ? 150 : 120;
    }
    Button("btn_restart", c, Layout::At({0.5f, 0}, {0, 190}, {460, 100}), "RESTART LEVEL",
           Color(0.95f, 0.55f, 0.25f), [script] { script->AskRestart(); });
    Button("btn_resume", c, Layout::At({0.5f, 0}, {0, 70}, {460, 100}), "RESUME", kGold,
           [script] { script->Close(); });

    // Asked before the level is thrown away; its backdrop keeps the settings card's buttons out of reach.
    GameObject* confirm = Holder("pan_confirmRestart", &panel->transform());
    UiBuilder::CreateImage("img_confirmBack", &confirm->transform(), Layout::Stretch(),
                           Color(0.04f, 0.06f, 0.16f, 0.5f));
    auto* ask = UiBuilder::CreateImage("img_confirmCard", &confirm->transform(),
                                       Layout::At({0.5f, 0.5f}, {0, 0}, {560, 340}),
                                       Color(kPanel.r, kPanel.g, kPanel.b));
    ask->cornerRadius = 36;
    parts::Shade(*ask, 0.85f);
    // No pop-in: it would play on game time, which stands still while the settings are open.
    parts::DropShadow(*ask, {0, -8}, Color(0, 0, 0, 0.3f));
    Title("txt_confirmRestart", &ask->transform(), Layout::At({0.5f, 1}, {0, -40}, {500, 110}, {0.5f, 1}),
          "Restart this level?", 44, Color::white());
    Button("btn_restartYes", &ask->transform(), Layout::At({0.5f, 0}, {-125, 40}, {220, 110}, {0.5f, 0}),
           "YES", Color(0.95f, 0.55f, 0.25f), [script] { script->Restart(); });
    Button("btn_restartNo", &ask->transform(), Layout::At({0.5f, 0}, {125, 40}, {220, 110}, {0.5f, 0}), "NO",
           kGold, [script] { script->CancelRestart(); });
    confirm->SetActive(false);
    script->confirmRestart = confirm;
    return holder;
}

// Built when a level is first won (the bar starts from the level just won as its parts wake).
PanelTypeHolder* BuildWinPanel(Transform* results, CoinMover* coins, bool replay) {
    // Win: the completed label, the bar toward the next feature, the reward coin and the continue
    // button that plays the reward, popping in one after another.
    GameObject* win = &UiBuilder::CreatePanel("pan_win", results, Layout::Stretch())->gameObject();
    // Built while the game runs: hidden until it is filled, so that its parts wake in one go, as
    // they did when it was built with the scene and first shown. First among the results.
    win->SetActive(false);
    win->transform().SetAsFirstSibling();
    auto* holder = win->AddComponent<PanelTypeHolder>(PanelType::win);
    auto* winBack = UiBuilder::CreateImage("img_winBack", &win->transform(), kBleed,
                                           Color(0.05f, 0.08f, 0.2f, kResultDim));
    parts::FadeIn(*winBack);
    auto* winLabel = Title("txt_completed", &win->transform(), Layout::At({0.5f, 0.74f}, {0, 0}, {680, 150}),
                           "LEVEL COMPLETED!", 60, kGold, TextType::t1);
    winLabel->gameObject().AddComponent<GetCurrentLevel>(GetCurrentLevel::TextType::levelCompleted);
    auto* rewardCoin = UiBuilder::CreateImage("img_winCoin", &win->transform(),
                                              Layout::At({0.5f, 0.46f}, {-50, 0}, {110, 110}), kGold, "coin");
    rewardCoin->cornerRadius = 55;
    rewardCoin->raycastTarget = false;
    auto* reward = Title("txt_reward", &win->transform(), Layout::At({0.5f, 0.46f}, {70, 0}, {160, 100}),
                         "+5", 64, Color::white(), TextType::t1);
    // A replayed level was rewarded the first time: its win shows no coins and goes straight back
    // to the level reached.
    ButtonClick* next =
        Button("btn_continue", &win->transform(), Layout::At({0.5f, 0.31f}, {0, 0}, {380, 110}), "CONTINUE",
               Color(0.3f, 0.78f, 0.4f), [replay] {
                   if (replay) {
                       if (PanelManager::manager != nullptr)
                           PanelManager::manager->ReloadScene("replay");
                   } else if (CoinMover::instance != nullptr) {
                       CoinMover::instance->GetWinCoinsVisual();
                   }
               });
    GameObject* featureBar = BuildFeatureBar(&win->transform(), 0.6f, next);
    {
        auto* list = win->AddComponent<AnimationPopupList>();
        // A replay moves nothing on: no bar toward the next feature, no reward.
        std::vector<std::vector<GameObject*>> groups{{&winLabel->gameObject()}};
        if (!replay) {
            groups.push_back({featureBar});
            groups.push_back({&rewardCoin->gameObject(), &reward->gameObject()});
        }
        groups.push_back({&next->gameObject()});
        for (GameObject* o : {featureBar, &rewardCoin->gameObject(), &reward->gameObject()})
            o->SetActive(false);
        for (const std::vector<GameObject*>& group : groups) {
            for (GameObject* o : group) {
                parts::PopIn(*o);
                o->SetActive(false);
            }
            list->parentList.childList.push_back({group, false, false});
        }
    }
    coins->winCoin = &rewardCoin->transform();
    return holder;
}

void BuildPanels(Transform* ui, CoinMover* coins, bool replay) {
    // Menu: shown at scene start until the game starts.
    GameObject* menu = Panel("pan_menu", ui, PanelType::menu);
    Title("txt_tap", &menu->transform(), Layout::At({0.5f, 0.2f}, {0, 0}, {600, 100}), "TAP TO PLAY", 56,
          Color::white(), TextType::t1);

    // In-game bar: the settings button at the top left, the difficulty markers under the coins,
    // clear of the shelves.
    GameObject* game = Panel("pan_game", ui, PanelType::game);
    auto* gear = UiBuilder::CreateImage("btn_settings", &game->transform(),
                                        Layout::At({0, 1}, {24, -24}, {96, 96}, {0, 1}),
                                        Color(kPanel.r, kPanel.g, kPanel.b));
    gear->cornerRadius = 48;
    gear->gameObject().AddComponent<ButtonClick>()->onClick.Add([] { PreferencesPanel::Open(); });
    auto* gearIcon = UiBuilder::CreateImage("img_gear", &gear->transform(),
                                            Layout::Stretch({16, 16}, {-16, -16}), Color::white(), "gear");
    gearIcon->raycastTarget = false;
    auto* hard =
        UiBuilder::CreateImage("img_hard", &game->transform(),
                               Layout::At({1, 1}, {-24, -114}, {130, 40}, {1, 1}), Color(0.95f, 0.45f, 0.2f));
    hard->cornerRadius = 20;
    hard->raycastTarget = false;
    Title("txt_hard", &hard->transform(), Layout::Stretch(), "HARD", 28);
    auto* veryHard =
        UiBuilder::CreateImage("img_veryhard", &game->transform(),
                               Layout::At({1, 1}, {-24, -114}, {200, 40}, {1, 1}), Color(0.85f, 0.2f, 0.3f));
    veryHard->cornerRadius = 20;
    veryHard->raycastTarget = false;
    Title("txt_veryhard", &veryHard->transform(), Layout::Stretch(), "VERY HARD", 28);
    hard->gameObject().SetActive(false);
    veryHard->gameObject().SetActive(false);

    // Level label and coin counter at the top, beside the settings and levels buttons; long
    // numbers shrink the label to fit before the coins.
    GameObject* level =
        Panel("pan_level", ui, PanelType::level, Layout::At({0, 1}, {236, -28}, {176, 80}, {0, 1}));
    auto* levelText = Title("txt_level", &level->transform(), Layout::Stretch(), "LEVEL 1", 50);
    levelText->alignment = engine::Text::Alignment::MiddleLeft;
    levelText->bestFit = true;
    levelText->minFontSize = 26;
    levelText->maxFontSize = 50;
    levelText->gameObject().AddComponent<GetCurrentLevel>(GetCurrentLevel::TextType::level);

    // Wide enough for six digits at full size; longer balances shrink to fit.
    GameObject* coinPanel =
        Panel("pan_coins", ui, PanelType::coins, Layout::At({1, 1}, {-24, -28}, {280, 80}, {1, 1}));
    auto* coinBack = UiBuilder::CreateImage("img_coinBack", &coinPanel->transform(), Layout::Stretch(),
                                            Color(0, 0, 0, 0.3f));
    coinBack->cornerRadius = 40;
    coinBack->raycastTarget = false;
    auto* coinIcon = UiBuilder::CreateImage("img_coin", &coinPanel->transform(),
                                            Layout::At({0, 0.5f}, {40, 0}, {64, 64}), kGold, "coin");
    coinIcon->cornerRadius = 32;
    coinIcon->raycastTarget = false;
    auto* coinText =
        Title("txt_coins", &coinPanel->transform(), Layout::Stretch({78, 5}, {-14, -5}), "0", 44);
    coinText->bestFit = true;
    coinText->minFontSize = 24;
    coinText->maxFontSize = 44;
    auto* coinScript = coinPanel->AddComponent<CoinScript>();
    coinScript->cointText = coinText;

    coins->trEndMoney = &coinIcon->transform();

    // Lose: the failed label and the retry button.
    GameObject* lose = Panel("pan_lose", ui, PanelType::lose);
    parts::FadeIn(*UiBuilder::CreateImage("img_loseBack", &lose->transform(), kBleed,
                                          Color(0.2f, 0.05f, 0.08f, kResultDim)));
    auto* loseLabel = Title("txt_failed", &lose->transform(), Layout::At({0.5f, 0.62f}, {0, 0}, {680, 120}),
                            "LEVEL FAILED!", 60, Color(1, 0.55f, 0.5f), TextType::t1);
    loseLabel->gameObject().AddComponent<GetCurrentLevel>(GetCurrentLevel::TextType::levelFailed);
    // Shown by the feedback warning when the board had no move left.
    auto* reason = Title("txt_reason", &lose->transform(), Layout::At({0.5f, 0.53f}, {0, 0}, {680, 80}),
                         kNoMovesText, 48, Color(1, 0.85f, 0.8f));
    reason->gameObject().SetActive(false);
    // After a replay the player goes back to the level reached.
    Button("btn_retry", &lose->transform(), Layout::At({0.5f, 0.4f}, {0, 0}, {360, 110}),
           replay ? "CONTINUE" : "TRY AGAIN", Color(0.95f, 0.55f, 0.25f), [] {
               if (PanelManager::manager != nullptr)
                   PanelManager::manager->ReloadScene("lose");
           });
    // Off until the result shows, so that their labels name the level as it stands then.
    lose->SetActive(false);
    // The counter counts the reward in: drawn above the result screens.
    coinPanel->transform().SetAsLastSibling();
}

using LessonField = engine::GameObject* TutorialManager::*;

struct LessonCard {
    LessonField field;
    const char* name;
    const char* text;
    bool gotIt;                         // a "GOT IT" button closes it
    void (TutorialManager::*learnt)();  // what that button records; null: it only hides the card
    Colors color = Colors::NULL_;
};

// In the order the layer holds them.
const LessonCard kLessonCards[] = {
    {&TutorialManager::tutFirst, "tut_first",
     "Tap a stickman in the front row:\nit fetches three items of its colour!", true, nullptr},
    {&TutorialManager::tutSecond, "tut_second", "Items fly to stickmen of\nthe same colour", false, nullptr},
    {&TutorialManager::tutForth, "tut_forth", "Full stickmen leave,\nempty shelves make room!", false,
     nullptr},
    {&TutorialManager::tutChainedShelf, "tut_chainedShelf", "A chained shelf opens\nafter three taps", true,
     &TutorialManager::CloseChainedShelf},
    {&TutorialManager::tutHiddenShelf, "tut_hiddenShelf", "Covered shelves show their\nitems at the front",
     true, &TutorialManager::CloseHiddenShelf},
    {&TutorialManager::tutHiddenStickman, "tut_hiddenStickman",
     "Hidden stickmen show their\ncolour at the front", true, &TutorialManager::CloseHiddenStickman},
    {&TutorialManager::tutIcedStickman, "tut_icedStickman",
     "Every tap knocks ice off\nthe frozen stickmen in front", true, &TutorialManager::CloseIcedStickman},
    {&TutorialManager::tutChainedStickman, "tut_chainedStickman",
     "Chained pairs go together:\nkeep two slots free", true, &TutorialManager::CloseChainedStickman},
    {&TutorialManager::tutBlue, "tut_blue", "New colour: BLUE!\nIt takes blue items", true, nullptr,
     Colors::BLUE},
    {&TutorialManager::tutYellow, "tut_yellow", "New colour: YELLOW!\nIt takes yellow items", true, nullptr,
     Colors::YELLOW},
    {&TutorialManager::tutPurple, "tut_purple", "New colour: PURPLE!\nIt takes purple items", true, nullptr,
     Colors::PURPLE},
    {&TutorialManager::tutPink, "tut_pink", "New colour: PINK!\nIt takes pink items", true, nullptr,
     Colors::PINK},
    {&TutorialManager::tutBrown, "tut_brown", "New colour: BROWN!\nIt takes brown items", true, nullptr,
     Colors::BROWN},
    // Buying the slot puts it away.
    {&TutorialManager::tutBuySlot, "tut_buySlot",
     "Need more room? Tap the padlock:\n{cost} coins buy one more slot!", false, nullptr},
};

GameObject* BuildLesson(TutorialManager* t, LessonField field) {
    const LessonCard* card = std::find_if(std::begin(kLessonCards), std::end(kLessonCards),
                                          [field](const LessonCard& c) { return c.field == field; });
    if (card == std::end(kLessonCards))
        return nullptr;
    std::function<void()> close;
    if (card->learnt != nullptr) {
        close = [t, learnt = card->learnt] { (t->*learnt)(); };
    } else if (card->gotIt) {
        close = [t, field] {
            if (t->*field)
                (t->*field)->SetActive(false);
        };
    }
    GameObject* lesson =
        Lesson(card->name, &t->lessonLayer->transform(), card->text, std::move(close), card->color);
    // Before the first card built already that comes after it, as if all had been built at once.
    for (const LessonCard* later = card + 1; later != std::end(kLessonCards); ++later) {
        if (GameObject* next = t->*later->field) {
            lesson->transform().SetSiblingIndex(next->transform().GetSiblingIndex());
            break;
        }
    }
    return lesson;
}

void BuildLessons(Transform* ui) {
    auto* t = Holder("TutorialManager", ui)->AddComponent<TutorialManager>();
    t->lessonLayer = Holder("Lessons", &t->transform());
    t->tutHand = BuildTutorialHand(&t->lessonLayer->transform());
    t->buildLesson = [t](LessonField field) { return BuildLesson(t, field); };
}

void BuildFeedback(Transform* ui) {
    GameObject* holder = Holder("Feedback", ui);
    GameObject* scale = &UiBuilder::CreatePanel("pan_praise", &holder->transform(),
                                                Layout::At({0.5f, 0.62f}, {0, 0}, {420, 110}))
                             ->gameObject();
    auto* back = Title("txt_praiseBack", &scale->transform(), Layout::At({0.5f, 0.5f}, {3, -5}, {420, 110}),
                       "", 60, Color(0, 0, 0, 0.35f), TextType::t1);
    auto* front =
        Title("txt_praise", &scale->transform(), Layout::Stretch(), "", 60, Color::white(), TextType::t1);
    // Pops up where the lose panel's reason line will stand.
    GameObject* warning = &UiBuilder::CreatePanel("pan_warning", &holder->transform(),
                                                  Layout::At({0.5f, 0.53f}, {0, 0}, {600, 120}))
                               ->gameObject();
    Title("txt_warning", &warning->transform(), Layout::Stretch(), kNoMovesText, 56, Color(1, 0.5f, 0.45f),
          TextType::t1);

    // Why a tap was refused, over the stickman or the padlock tapped.
    GameObject* refusal = &UiBuilder::CreatePanel("pan_refusal", &holder->transform(),
                                                  Layout::At({0.5f, 0.5f}, {0, 0}, {460, 90}))
                               ->gameObject();
    engine::Text* refusalText = Title("txt_refusal", &refusal->transform(), Layout::Stretch(), "", 46,
                                      Color(1, 0.93f, 0.88f), TextType::t1);
    refusal->SetActive(false);

    auto* f = holder->AddComponent<FeedbackScript>();
    f->refusalObj = refusal;
    f->refusalText = refusalText;
    f->feedbacks = {"GREAT!", "NICE!", "AWESOME!", "PERFECT!", "SUPER!", "WELL DONE!"};
    f->popupCurve = engine::AnimationCurve(
        {{0, 0, 0, 0}, {0.15f, 1.2f, 0, 0}, {0.3f, 1, 0, 0}, {0.85f, 1, 0, 0}, {1.05f, 0, 0, 0}});
    f->scaleObj = scale;
    f->feedbackText = front;
    f->feedbackTextBack = back;
    f->warningText = warning;
    if (Transform* reason = ui->Find("pan_lose/txt_reason"))
        f->warningReason = &reason->gameObject();
    f->waitDelay = 1.2f;
    f->ps =
        parts::Burst("Praise Sparkles", &holder->transform(), {}, Color(1, 0.9f, 0.4f), 18, 300, 18, 0.6f);
    f->colors = {
        {"White", ColorType::White, Color::white(), Color(0.2f, 0.25f, 0.5f), Color(0, 0, 0, 0.4f)},
        {"Yellow", ColorType::Yellow, Color::white(), Color(0.95f, 0.6f, 0.1f), Color(0.5f, 0.3f, 0, 0.4f)},
        {"Green", ColorType::Green, Color::white(), Color(0.2f, 0.65f, 0.3f), Color(0, 0.3f, 0, 0.4f)},
        {"Blue", ColorType::Blue, Color::white(), Color(0.2f, 0.45f, 0.9f), Color(0, 0.1f, 0.4f, 0.4f)},
        {"Pink", ColorType::Pink, Color::white(), Color(0.9f, 0.35f, 0.65f), Color(0.4f, 0, 0.2f, 0.4f)},
    };
}

void BuildDifficulty(Transform* ui) {
    auto* d = Holder("DifficultyManager", ui)->AddComponent<DifficultyManager>();
    d->panelBackground =
        UiBuilder::CreateImage("img_banner", &d->transform(), Layout::Stretch(), Color(0, 0, 0, 0));
    d->panelBackground->raycastTarget = false;
    d->icon =
        UiBuilder::CreateImage("img_skull", &d->panelBackground->transform(),
                               Layout::At({0.5f, 0.58f}, {0, 0}, {180, 180}), Color(1, 1, 1, 0), "skull");
    d->icon->raycastTarget = false;
    d->panelDifficultyText =
        Title("txt_difficulty", &d->panelBackground->transform(),
              Layout::At({0.5f, 0.42f}, {0, 0}, {680, 200}), "", 80, Color(1, 1, 1, 0), TextType::t1);
    d->panelBackground->gameObject().SetActive(false);
    d->panelStartColor = Color(0, 0, 0, 0);
    // The markers live on the in-game bar, which the panels switch.
    if (Transform* hard = ui->Find("pan_game/img_hard"))
        d->hardObj = &hard->gameObject();
    if (Transform* veryHard = ui->Find("pan_game/img_veryhard"))
        d->veryhardObj = &veryHard->gameObject();
    d->difficultyDatas = {
        {Difficulties::Hard, "HARD", Color(1, 0.85f, 0.4f), Color(0.5f, 0.2f, 0),
         Color(0.95f, 0.45f, 0.1f, 0.55f), "skull"},
        {Difficulties::VeryHard, "VERY HARD", Color(1, 0.7f, 0.7f), Color(0.45f, 0, 0.05f),
         Color(0.85f, 0.1f, 0.2f, 0.6f), "skull2"},
    };
}

// Registers the flying coin before making the pool that refers to it by name, so the name is known
// whenever copies are asked for. The pool is then handed to the coin mover.
void BuildCoinReward(Transform* ui, CoinMover* coins) {
    engine::Templates::Register("CoinFlyer", [] {
        GameObject* flyer = GameObject::Create("Coin Flyer");
        // At 64 by 64 the flying coin is as large as the counter's icon, so it lands on it without
        // a jump in size.
        flyer->AddComponent<engine::RectTransform>()->SetSizeDelta({64, 64});
        auto* image = flyer->AddComponent<engine::Image>();
        image->color = kGold;
        image->sprite = "coin";
        image->cornerRadius = 32;
        image->raycastTarget = false;
        auto* mover = flyer->AddComponent<UIMover>();
        // The coin leaves fast and slows towards the end: the slope falls from 1.6 to 0.6, and at
        // half time the curve gives 0.5 + 0.125 * (1.6 - 0.6) = 0.625. The last key must stay at
        // (1, 1), since UIMover ends the flight when t reaches 1 and the image should be at its
        // end point by then.
        mover->speedCurve = engine::AnimationCurve({{0, 0, 0, 1.6f}, {1, 1, 0.6f, 0}});
        return flyer;
    });
    GameObject* pool = Holder("UIMoveManager", ui);
    auto* manager = pool->AddComponent<UIMoveManager>();
    // This must be the same string as the one registered above.
    manager->prefObject = {"CoinFlyer"};
    manager->count = 10;
    coins->uiMove = manager;
}

void BuildStageCircles(Transform* ui) {
    engine::Templates::Register("StageCircle", [] {
        GameObject* root = GameObject::Create("Stage Circle");
        root->AddComponent<engine::RectTransform>()->SetSizeDelta({32, 32});
        auto* circle = root->AddComponent<UI_StageCircle>();
        auto part = [&](const char* name, Layout layout, Color color, float radius) {
            engine::Image* image = UiBuilder::CreateImage(name, &root->transform(), layout, color);
            image->cornerRadius = radius;
            image->raycastTarget = false;
            return &image->gameObject();
        };
        circle->leftWhite = part("img_left", Layout::At({0, 0.5f}, {-16, 0}, {32, 8}), Color::white(), 4);
        circle->rightOutline =
            part("img_right", Layout::At({1, 0.5f}, {16, 0}, {32, 8}), Color(1, 1, 1, 0.6f), 4);
        part("img_ring", Layout::Stretch(), Color::white(), 16);
        circle->yellow = part("img_yellow", Layout::Stretch({5, 5}, {-5, -5}), kGold, 11);
        circle->green = part("img_green", Layout::Stretch({5, 5}, {-5, -5}), Color(0.35f, 0.8f, 0.4f), 11);
        circle->yellow->SetActive(false);
        circle->green->SetActive(false);
        return root;
    });
    // Part of the in-game bar, under the level label.
    Transform* gameBar = ui->Find("pan_game");
    GameObject* holder = &UiBuilder::CreatePanel("pan_stages", gameBar != nullptr ? gameBar : ui,
                                                 Layout::At({0, 1}, {136, -118}, {240, 36}, {0, 1}))
                              ->gameObject();
    auto* top = holder->AddComponent<TopPanelScript>();
    top->stagesParent = &holder->transform();
    top->stagePref = {"StageCircle"};
    top->initOnStart = true;
}

void BuildBorders() {
    auto* borders = GameObject::Create("BorderManager")->AddComponent<BorderManager>();
    for (int s = 0; s < kMaxStages; ++s) {
        for (auto* list : {&borders->left, &borders->right}) {
            GameObject* border = parts::Node("Border", &borders->transform());
            // One unit long: the border manager stretches it over the stage's rows.
            parts::Mesh("Rail", &border->transform(), engine::Mesh::RoundedBox({0.25f, 0.35f, 1}, 0.1f),
                        parts::Prop("border"), {0, 0.17f, 0});
            border->SetActive(false);
            list->push_back(border);
        }
    }
}

// The result screens and the coin counter that counts their reward in get a canvas of their own,
// drawn after the one of the game's interface: what the board shows there (praise and its
// sparkles, warnings, the banner, lessons, notices) stays behind them. The reward's flying coins
// go with them.
Transform* RaiseResults(Transform* ui, Transform* interfaceRoot) {
    engine::Canvas* front = OverlayCanvas("Result Canvas", 1);
    front->transform().SetParent(interfaceRoot, false);
    Transform* results = parts::SafeArea(&front->transform());
    // The win screen is built there when first shown.
    for (const char* name : {"pan_lose", "pan_coins"}) {
        if (Transform* panel = ui->Find(name))
            panel->SetParent(results, false);
    }
    return results;
}

}  // namespace

void BuildGameScene() {
    const bool replay = LevelProgress::BeginScene().has_value();
    BuildCameraAndWorld();
    GameObject::Create("SA_Screenshots")->AddComponent<SA_Screenshots>();
    BuildManagers();
    BuildBorders();

    // The panel manager finds the panels of both interface canvases under their common root.
    GameObject* interfaceRoot = GameObject::Create("Interface");
    engine::Canvas* canvas = OverlayCanvas("UI Canvas", 0);
    canvas->transform().SetParent(&interfaceRoot->transform(), false);
    if (auto* framing = engine::Camera::main()->gameObject().GetComponent<CameraFraming>())
        framing->uiScaler = canvas->gameObject().GetComponent<engine::CanvasScaler>();
    Transform* ui = parts::SafeArea(&canvas->transform());
    auto* coins = Holder("CoinMover", ui)->AddComponent<CoinMover>();
    BuildPanels(ui, coins, replay);
    // Drawn in this order: effects under the lessons, the settings screen over both; the results
    // over all of them.
    BuildFeedback(ui);
    BuildDifficulty(ui);
    BuildLessons(ui);
    Transform* results = RaiseResults(ui, &interfaceRoot->transform());
    BuildCoinReward(results, coins);
    BuildConnectionNotice(ui);
    // The developer panel, the settings and the level map are opened from the in-game bar, never
    // at the start: each is built the first time it is, in its place.
    auto late = std::make_shared<LateChildren>(ui);
    std::function<StandardAssets::PanelTypeHolder*()> buildDevPanel =
        BuildDevButton(late, ui->Find("pan_game"));
    const int settingsSlot = late->Reserve();
    // The scene's first frame still runs with the game clock held, as when the settings panel woke
    // with the scene and held it until the panels were sorted, so that every game time stays as it was.
    GamePause::Hold(GamePause::Reason::Settings);
    BuildUndoButton(ui->Find("pan_game"));
    BuildLevelMap(late, ui->Find("pan_game"));
    auto* panels = interfaceRoot->AddComponent<PanelManager>();
    panels->BuildWhenShown(PanelType::dev, std::move(buildDevPanel));
    panels->BuildWhenShown(PanelType::win,
                           [results, coins, replay] { return BuildWinPanel(results, coins, replay); });
    panels->BuildWhenShown(PanelType::settings,
                           [late, settingsSlot] { return BuildSettingsPanel(*late, settingsSlot); });
    BuildPointerHand();

    engine::Canvas* fadeCanvas = OverlayCanvas("Fade Canvas", 100);
    auto* fade =
        UiBuilder::CreateImage("img_fade", &fadeCanvas->transform(), Layout::Stretch(), Color::black());
    fade->gameObject().AddComponent<FadeScript>();

    auto* spawner = GameObject::Create("LevelSpawnManager")->AddComponent<LevelSpawnManager>();
    // Created after the spawner, so its start step sees the built level.
    BuildStageCircles(ui);
    spawner->levelCount = GameContent::levelCount;
    spawner->tutorialLevels = GameContent::settings.tutorialLevels;
    if (GameContent::levelOverride) {
        spawner->openThis = true;
        spawner->openThisLevel = &*GameContent::levelOverride;
    }
}

}  // namespace scenes
