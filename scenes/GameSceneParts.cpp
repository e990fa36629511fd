// The feature bar, the pointer hand and the guiding hand.
#include "scenes/GameSceneParts.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuilder.h"
#include "framework/ButtonClick.h"
#include "framework/ConnectionChecker.h"
#include "framework/DisableOnRelease.h"
#include "framework/PanelManager.h"
#include "framework/PanelTypeHolder.h"
#include "presentation/DevPanel.h"
#include "presentation/FeatureManagerScript.h"
#include "presentation/HandPose.h"
#include "presentation/HandScript.h"
#include "presentation/TutorialHand.h"
#include "scenes/TemplateParts.h"
#include "scenes/UiParts.h"

using engine::Color;
using engine::GameObject;
using engine::UiBuilder;
using Layout = engine::UiBuilder::Layout;
using StandardAssets::TextType;

namespace scenes {

namespace {

const Color kTrack(0.08f, 0.1f, 0.26f, 0.75f);
const Color kBadge(0.24f, 0.28f, 0.5f, 1);

// The picture object and the animator on it, handed back together so that a builder can wire both
// into its own script. Neither pointer owns anything.
struct Hand {
    GameObject* object = nullptr;
    engine::Animator* anim = nullptr;
};

// The hand picture with its fingertip as the pivot, and the pose it takes from "press".
Hand MakeHand(const std::string& name, engine::Transform* parent) {
    engine::Image* image = UiBuilder::CreateImage(name, parent, Layout::At({0.5f, 0.5f}, {0, 0}, {150, 150}),
                                                  Color::white(), "hand");
    // The hand is drawn over controls, so it must not catch the taps meant for them.
    image->raycastTarget = false;
    // Moving the object moves its fingertip to the target, because the pivot sits there. It lies
    // 38/128 = 0.30 of the width from the left and 6/128 below the top. The pivot's y counts from
    // the bottom, so that becomes 1 - 0.047 = 0.953.
    image->rectTransform()->SetPivot({38.0f / 128.0f, 1.0f - 6.0f / 128.0f});
    auto* anim = image->gameObject().AddComponent<engine::Animator>();
    // The pose below is given this same animator, so a "press" set through the returned Hand
    // reaches the one the pose holds.
    anim->AddBool("press");
    auto* pose = image->gameObject().AddComponent<HandPose>();
    pose->anim = anim;
    pose->image = image;
    return {&image->gameObject(), anim};
}

}  // namespace

// Builds two siblings under the win panel: the root with the bar, and the all-unlocked emoji.
// Since the emoji is not under the returned root, hiding or moving the root leaves the emoji as it
// was.
GameObject* BuildFeatureBar(engine::Transform* win, float height, StandardAssets::ButtonClick* next) {
    GameObject* root =
        &UiBuilder::CreatePanel("pan_feature", win, Layout::At({0.5f, height}, {0, 0}, {560, 130}))
             ->gameObject();
    // The bar is a child of its own that fills the root. The script sits on the root, so it can
    // switch the bar off without switching itself off.
    GameObject* bar =
        &UiBuilder::CreatePanel("pan_featureBar", &root->transform(), Layout::Stretch())->gameObject();
    parts::StyledText("txt_nextFeature", &bar->transform(), Layout::At({0.5f, 1}, {-40, -18}, {460, 40}),
                      "NEXT FEATURE", 30, Color(0.8f, 0.88f, 1), TextType::t4);

    // The badge at the bar's end waits for the feature's icon, which shows on unlock.
    engine::Image* badge = UiBuilder::CreateImage("img_featureBadge", &bar->transform(),
                                                  Layout::At({1, 0.5f}, {-54, -14}, {100, 100}), kBadge);
    // Half of the 100 side, which makes the badge a circle.
    badge->cornerRadius = 50;
    badge->raycastTarget = false;
    parts::DropShadow(*badge, {0, -5}, Color(0, 0, 0, 0.3f));
    engine::Image* icon = UiBuilder::CreateImage("img_featureIcon", &badge->transform(),
                                                 Layout::Stretch({6, 6}, {-6, -6}), Color::white());
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    parts::PopIn(icon->gameObject());
    // Hidden from the start; the badge shows the question mark built further down until the script
    // brings the icon up.
    icon->gameObject().SetActive(false);

    // The track must be created after the badge, because later siblings are drawn on top and the
    // question mark, which hangs from the track, has to lie over the badge. On the 560-wide bar
    // the track spans -260 to 180 from the centre and the badge 176 to 276, so they just meet.
    engine::Image* bg =
        UiBuilder::CreateImage("img_featureBg", &bar->transform(),
                               Layout::At({0.5f, 0.5f}, {-40, -14}, {440, 56}), kTrack, "bar_white");
    bg->raycastTarget = false;
    engine::Image* fill = UiBuilder::CreateImage(
        "img_featureFill", &bg->transform(), Layout::Stretch({4, 4}, {-4, -4}), Color::white(), "bar_green");
    // A filled image is revealed from one side by a fraction instead of being squeezed, so the
    // rounded ends keep their shape at low progress.
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->raycastTarget = false;
    // Created after the fill so that the digits stay readable above it. It covers the whole track,
    // whose right edge is at 180; the question mark's offset of 46 from there gives 226, exactly
    // the badge's centre (280 - 54). Changing the track's width or offset means changing that 46
    // too.
    engine::Text* percent = parts::StyledText("txt_featurePercent", &bg->transform(), Layout::Stretch(), "0%",
                                              34, Color::white(), TextType::t4);
    // The question mark on the badge goes with the percentage when the icon takes its place.
    parts::StyledText("txt_featureLock", &percent->transform(), Layout::At({1, 0.5f}, {46, 0}, {100, 100}),
                      "?", 60, Color(0.75f, 0.8f, 1), TextType::t2);

    engine::ParticleSystem* confetti =
        parts::Burst("Feature Confetti", &badge->transform(), {}, Color(1, 0.85f, 0.35f), 40, 520, 16, 1.1f);
    confetti->gravityModifier = 60;

    // Every feature unlocked: a beaming face instead of the bar.
    engine::Image* emoji = UiBuilder::CreateImage(
        "img_featureEmoji", win, Layout::At({0.5f, height}, {-150, 0}, {110, 110}), Color::white(), "emoji");
    emoji->raycastTarget = false;
    // Starts just right of the face: the centre is 175 past the emoji's right edge and the half
    // width 165, which leaves a gap of 10. As a child of the emoji it appears and hides with it.
    parts::StyledText("txt_allUnlocked", &emoji->transform(), Layout::At({1, 0.5f}, {175, 0}, {330, 90}),
                      "ALL FEATURES\nUNLOCKED!", 32, Color(1, 0.9f, 0.5f), TextType::t2);
    parts::PopIn(emoji->gameObject());
    emoji->gameObject().SetActive(false);

    // The script goes on the root, which stays on while the bar, the icon and the emoji are
    // switched. The pointers below lead to objects built above, so a renamed or moved piece needs
    // no lookup by name.
    auto* script = root->AddComponent<FeatureManagerScript>();
    script->button = next;
    script->parent = bar;
    script->bg = bg;
    script->fill = fill;
    script->icon = icon;
    script->percentText = percent;
    script->ps_confetti = confetti;
    script->emoji = &emoji->gameObject();
    return root;
}

// The script lives on the holder and the picture is a child, so the picture can be hidden while
// the script goes on running. The script's parent field is therefore the picture's object, not the
// holder.
void BuildPointerHand() {
    engine::Canvas* canvas = parts::FittedCanvas("Hand Canvas", 90);
    GameObject* holder = &UiBuilder::CreatePanel("PointerHand", &canvas->transform())->gameObject();
    auto* script = holder->AddComponent<HandScript>();
    Hand hand = MakeHand("img_hand", &holder->transform());
    script->parent = hand.object;
    script->anim = hand.anim;
    hand.object->SetActive(false);
}

// Uses the same split of holder and picture as the pointer hand, but without a canvas of its own:
// it is drawn in its place among the children of the given parent.
TutorialHand* BuildTutorialHand(engine::Transform* parent) {
    GameObject* holder = &UiBuilder::CreatePanel("TutorialHand", parent)->gameObject();
    auto* guide = holder->AddComponent<TutorialHand>();
    Hand hand = MakeHand("img_tutorialHand", &holder->transform());
    guide->hand = hand.object;
    guide->anim = hand.anim;
    // Just the picture is hidden; the holder stays on, so the returned guide can be started at any
    // time.
    hand.object->SetActive(false);
    return guide;
}

namespace {

const Color kField(0.95f, 0.96f, 1.0f);
const Color kFieldText(0.12f, 0.14f, 0.3f);
const Color kDevBack(0.09f, 0.11f, 0.24f, 1);

// One row of the developer panel: its label on the left and a slot for the control on the right.
engine::Transform* Row(engine::Transform* panel, int index, const std::string& label) {
    // Rows hang from the panel's top edge at a pitch of 62, which leaves 6 between rows 56 high.
    // Row 0 is centred 150 below the edge, row 1 at 212 and row 13 at 956.
    engine::RectTransform* row = UiBuilder::CreatePanel(
        "row_" + std::to_string(index), panel,
        Layout::At({0.5f, 1}, {0, -150.0f - 62.0f * static_cast<float>(index)}, {660, 56}));
    // Anchor and pivot are both at the left middle, so labels line up on their left edge. The
    // label takes 360 of the 660, leaving 300 for the control, which is the width of the widest
    // box.
    engine::Text* text =
        parts::StyledText("txt_row", &row->transform(), Layout::At({0, 0.5f}, {0, 0}, {360, 50}, {0, 0.5f}),
                          label, 28, Color::white(), TextType::t4);
    text->alignment = engine::Text::Alignment::MiddleLeft;
    return &row->transform();
}

// The light box a control is built on. Anchor and pivot are both at the right middle, so boxes of
// different widths end flush with the row. Its raycast target is left alone, unlike that of the
// decorations, because the control on it needs the taps.
engine::Image* Box(const std::string& name, engine::Transform* row, engine::Vector2 size) {
    engine::Image* box =
        UiBuilder::CreateImage(name, row, Layout::At({1, 0.5f}, {0, 0}, size, {1, 0.5f}), kField);
    box->cornerRadius = 12;
    parts::DropShadow(*box, {0, -3}, Color(0, 0, 0, 0.3f));
    return box;
}

// Shared by the input field and the dropdown captions. The inset of 14 on both sides leaves 272
// for text in a box 300 wide.
engine::Text* FieldText(const std::string& name, engine::Transform* parent, const std::string& text) {
    engine::Text* t = parts::StyledText(name, parent, Layout::Stretch({14, 0}, {-14, 0}), text, 26,
                                        kFieldText, TextType::b1);
    t->alignment = engine::Text::Alignment::MiddleLeft;
    return t;
}

engine::Toggle* MakeToggle(const std::string& name, engine::Transform* row) {
    engine::Image* box = Box(name, row, {52, 52});
    auto* toggle = box->gameObject().AddComponent<engine::Toggle>();
    engine::Image* check = UiBuilder::CreateImage(
        "img_check", &box->transform(), Layout::Stretch({7, 7}, {-7, -7}), Color(0.3f, 0.78f, 0.4f));
    check->cornerRadius = 8;
    // A tap on the mark has to fall through to the box, where the toggle is.
    check->raycastTarget = false;
    parts::StyledText("txt_check", &check->transform(), Layout::Stretch(), "\u2713", 30, Color::white(),
                      TextType::b1);
    // The toggle shows and hides this whole object, so the tick text under it follows the green
    // square.
    toggle->graphic = &check->gameObject();
    check->gameObject().SetActive(false);
    return toggle;
}

// The open list is parented to the whole panel, not to the row: inside its own row it would be
// drawn under the rows created later.
engine::Dropdown* MakeDropdown(const std::string& name, engine::Transform* row, engine::Transform* panel,
                               std::vector<std::string> options) {
    engine::Image* box = Box(name, row, {300, 52});
    auto* dropdown = box->gameObject().AddComponent<engine::Dropdown>();
    dropdown->options = std::move(options);
    dropdown->listParent = panel;
    dropdown->itemSize = {300, 50};
    // Reads the dropdown's own list, since the parameter has been moved from by now. The list must
    // hold at least one entry, because front() on an empty vector is undefined.
    dropdown->captionText = FieldText("txt_caption", &box->transform(), dropdown->options.front());
    engine::Text* arrow =
        parts::StyledText("txt_arrow", &box->transform(), Layout::At({1, 0.5f}, {-24, 0}, {40, 40}), "\u25BC",
                          20, Color(0.35f, 0.4f, 0.6f), TextType::b1);
    (void)arrow;
    return dropdown;
}

// Creates the panel, hides it, puts it in its slot and then fills it. It is returned still hidden,
// so showing it is up to the caller.
StandardAssets::PanelTypeHolder* BuildDevPanel(LateChildren& late, int slot) {
    engine::Transform* ui = late.parent();
    engine::RectTransform* root = UiBuilder::CreatePanel("pan_devPanel", ui);
    GameObject* panelObject = &root->gameObject();
    // Built while the game runs: hidden until it is filled, so that its parts wake in one go, as
    // a panel built with the scene does when it is first shown.
    panelObject->SetActive(false);
    // A new child lands last among its siblings, where it would cover panels meant to be above it.
    // Place moves it to the first late position plus the number of lower slots already built: with
    // first position 5 and slot 1, it goes to 5 if slot 0 is not built yet, or to 6 if it is.
    late.Place(root->transform(), slot);
    auto* holder = panelObject->AddComponent<StandardAssets::PanelTypeHolder>(StandardAssets::PanelType::dev);
    engine::Transform* panel = &root->transform();
    // Reaches 400 past the panel on all sides to cover what lies around it, and comes first so
    // that the controls are drawn over it.
    UiBuilder::CreateImage("img_devBack", panel, Layout::Stretch({-400, -400}, {400, 400}), kDevBack);
    parts::StyledText("txt_devTitle", panel, Layout::At({0.5f, 1}, {0, -70}, {600, 90}), "DEVELOPER", 52,
                      Color(1, 0.85f, 0.35f), TextType::t1);

    auto* dev = panelObject->AddComponent<DevPanel>();
    // Running row number. A row added in the middle pushes the later ones down by itself, as long
    // as it takes r++ once.
    int r = 0;
    {
        engine::Image* box = Box("ipf", Row(panel, r++, "Level"), {300, 52});
        dev->ipf = box->gameObject().AddComponent<engine::InputField>();
        // The type and the length limit hold back letters and long input, but an empty field is
        // still possible, so the final check is left to Call when APPLY is pressed.
        dev->ipf->contentType = engine::InputField::ContentType::IntegerNumber;
        dev->ipf->characterLimit = 10;
        dev->ipf->textComponent = FieldText("txt_ipf", &box->transform(), "1");
    }
    dev->glassShelf = MakeToggle("glassShelf", Row(panel, r++, "Glass shelves"));
    // A choice is known by its position in the list, so the order of these names matters: "Open
    // cart" is 3. Reordering or inserting names changes what a stored number means.
    dev->withCart = MakeDropdown("withCart", Row(panel, r++, "Cart"), panel,
                                 {"Closed cart", "No cart", "No cart (2)", "Open cart"});
    dev->cameraType = MakeDropdown("cameraType", Row(panel, r++, "Camera"), panel,
                                   {"Low view", "High view", "Flat, near", "Flat, far"});
    dev->cartColor =
        MakeDropdown("cartColor", Row(panel, r++, "Cart colour"), panel, {"Plain", "Stickman's colour"});
    dev->shelfSize =
        MakeDropdown("shelfSize", Row(panel, r++, "Shelf size"), panel, {"Large", "Medium", "Small"});
    dev->itemType =
        MakeDropdown("itemType", Row(panel, r++, "Item model"), panel, {"Model 1", "Model 2", "Model 3"});
    dev->directlyToSlot = MakeToggle("directlyToSlot", Row(panel, r++, "Straight to slot"));
    dev->collectibleItemOutline =
        MakeToggle("collectibleItemOutline", Row(panel, r++, "Collectible outline"));
    dev->flyingItemOutline = MakeToggle("flyingItemOutline", Row(panel, r++, "Flying item outline"));
    dev->backStickmenDarkColor = MakeToggle("backStickmenDarkColor", Row(panel, r++, "Dark back stickmen"));
    dev->backItemDarkColor = MakeToggle("backItemDarkColor", Row(panel, r++, "Dark back items"));
    dev->blackThinOutlineForEverything =
        MakeToggle("blackThinOutlineForEverything", Row(panel, r++, "Thin black outline"));
    {
        // Measured from the row's right edge, the track runs from -260 to -110, between the minus
        // button, which ends at -264, and the plus button, which starts at -90. The count stands
        // at the far right.
        engine::Transform* row = Row(panel, r++, "Slots");
        engine::Image* track =
            UiBuilder::CreateImage("slotCount", row, Layout::At({1, 0.5f}, {-110, 0}, {150, 16}, {1, 0.5f}),
                                   Color(0.05f, 0.06f, 0.15f));
        track->cornerRadius = 8;
        auto* slider = track->gameObject().AddComponent<engine::Slider>();
        // Whole steps from 3 to 7 give five positions.
        slider->minValue = 3;
        slider->maxValue = 7;
        slider->wholeNumbers = true;
        engine::Image* fill = UiBuilder::CreateImage("img_fill", &track->transform(), Layout::Stretch(),
                                                     Color(0.3f, 0.78f, 0.4f));
        fill->cornerRadius = 8;
        // Fill and handle ignore touches so that a drag starting on them reaches the track, which
        // carries the slider.
        fill->raycastTarget = false;
        slider->fillRect = fill->rectTransform();
        engine::Image* handle = UiBuilder::CreateImage("img_handle", &track->transform(),
                                                       Layout::At({0.5f, 0.5f}, {0, 0}, {38, 38}), kField);
        handle->cornerRadius = 19;
        handle->raycastTarget = false;
        parts::DropShadow(*handle, {0, -3}, Color(0, 0, 0, 0.35f));
        slider->handleRect = handle->rectTransform();
        dev->slotCount = slider;
        dev->slotCountText =
            parts::StyledText("txt_slotCount", row, Layout::At({1, 0.5f}, {-22, 0}, {44, 50}), "5", 30,
                              Color::white(), TextType::t4);
        // Added after the range and the count text are set, so the callback cannot run during
        // setup with the text pointer still empty.
        slider->onValueChanged.Add([dev](float) { dev->RefreshSlotCountText(); });
        // Steps of one for a tap or a driver click.
        auto step = [dev](float by) {
            // The inner function copies dev and by, so it stays valid after this block ends. At 7
            // the plus button asks for 8; holding the value within the range is left to SetValue.
            return [dev, by] { dev->slotCount->SetValue(dev->slotCount->value() + by); };
        };
        parts::TextButton("slotCount_minus", row, Layout::At({1, 0.5f}, {-290, 0}, {52, 52}), "-", 34,
                          Color(0.35f, 0.42f, 0.7f), step(-1));
        parts::TextButton("slotCount_plus", row, Layout::At({1, 0.5f}, {-64, 0}, {52, 52}), "+", 34,
                          Color(0.35f, 0.42f, 0.7f), step(1));
    }
    engine::Text* error =
        parts::StyledText("txt_devError", panel, Layout::At({0.5f, 0}, {0, 200}, {660, 44}),
                          "The level must be a whole number", 26, Color(1, 0.55f, 0.5f), TextType::t4);
    error->gameObject().SetActive(false);
    // The plain pointer is copied into the APPLY handler. The text belongs to the same panel as
    // the button, so the two live together.
    GameObject* errorObject = &error->gameObject();

    using StandardAssets::PanelManager;
    // Leaves the panel without touching dev, so closing does not apply what was typed or switched.
    auto toGame = [] {
        if (PanelManager* m = PanelManager::manager) {
            m->MenuPanel();
            m->GamePanel();
        }
    };
    parts::TextButton("btn_devApply", panel, Layout::At({0.5f, 0}, {-225, 110}, {200, 88}), "APPLY", 36,
                      Color(0.3f, 0.78f, 0.4f), [dev, errorObject] {
                          // Applied switches show in the next level build: play it at once.
                          if (!dev->Call()) {
                              // A refused apply keeps the panel open and skips the reload, so the
                              // input can be corrected and tried again.
                              errorObject->SetActive(true);
                              return;
                          }
                          // Done before the reload, since the reload may take this panel and its
                          // objects away.
                          errorObject->SetActive(false);
                          if (PanelManager::manager != nullptr)
                              PanelManager::manager->ReloadScene("dev");
                      });
    parts::TextButton("btn_devReset", panel, Layout::At({0.5f, 0}, {0, 110}, {200, 88}), "RESET", 36,
                      Color(0.95f, 0.55f, 0.25f), [dev] {
                          // The data is reset first and the controls are filled from it
                          // afterwards; in the other order they would go on showing the old
                          // values. The running level is not reloaded here.
                          dev->ResetData();
                          dev->Fill();
                      });
    parts::TextButton("btn_devClose", panel, Layout::At({0.5f, 0}, {225, 110}, {200, 88}), "CLOSE", 36,
                      Color(1, 0.82f, 0.25f), toGame);
    return holder;
}

}  // namespace

// Puts the button on the bar now and returns a function that builds the panel later. That function
// shares ownership of late, so the slot list lives as long as the function does.
std::function<StandardAssets::PanelTypeHolder*()> BuildDevButton(const std::shared_ptr<LateChildren>& late,
                                                                 engine::Transform* gameBar) {
    using StandardAssets::PanelManager;
    // The way in, on the in-game bar: only in development builds.
    StandardAssets::ButtonClick* open =
        parts::TextButton("btn_dev", gameBar, Layout::At({0, 0}, {24, 12}, {110, 96}, {0, 0}), "DEV", 26,
                          Color(0.4f, 0.45f, 0.7f), [] {
                              if (PanelManager::manager != nullptr)
                                  PanelManager::manager->DevPanel();
                          });
    // This sits on the button alone; the slot is reserved and the builder returned in any build.
    open->gameObject().AddComponent<StandardAssets::DisableOnRelease>();
    // Seldom opened: built the first time it is, in the place among the panels it has always had.
    int slot = late->Reserve();
    // Nothing is remembered between calls: a second call would build a second panel, so the caller
    // has to keep the first result. The slot was taken above, at scene build, because numbers
    // follow the order of reservation and not the order of opening.
    return [late, slot] { return BuildDevPanel(*late, slot); };
}

void BuildConnectionNotice(engine::Transform* ui) {
    // Between the shelves and the slot row, where it hides the least of the board.
    engine::Image* notice =
        UiBuilder::CreateImage("pan_noConnection", ui, Layout::At({0.5f, 1}, {0, -430}, {580, 80}),
                               Color(0.85f, 0.28f, 0.32f, 0.96f));
    notice->cornerRadius = 22;
    // Play goes on underneath, so taps have to pass through the notice.
    notice->raycastTarget = false;
    parts::Shade(*notice, 0.85f);
    parts::DropShadow(*notice, {0, -6}, Color(0, 0, 0, 0.3f));
    parts::PopIn(notice->gameObject());
    parts::StyledText("txt_noConnection", &notice->transform(), Layout::At({0.5f, 0.66f}, {0, 0}, {560, 40}),
                      "NO INTERNET CONNECTION", 28, Color::white(), TextType::t2);
    parts::StyledText("txt_noConnectionHint", &notice->transform(),
                      Layout::At({0.5f, 0.26f}, {0, 0}, {560, 30}),
                      "Keep playing: your progress is kept here", 20, Color(1, 0.92f, 0.9f), TextType::t3);
    GameObject* shown = &notice->gameObject();
    shown->SetActive(false);

    // The watch has an object of its own because the notice is switched off most of the time, and
    // a component on it would be switched off too.
    auto* watch = GameObject::Create("ConnectionChecker")->AddComponent<StandardAssets::ConnectionChecker>();
    watch->showInSeconds = 30;
    watch->onNoConnection.Add([shown, notice] {
        shown->SetActive(true);
        // The notice steps aside after a while; the watch brings it back while offline.
        engine::Tweens::Kill(notice);
        // The call is tied to the notice, which is how the Kill above finds the pending one. If
        // the event comes again 3 seconds after the first, the old timer would hide the notice 2
        // seconds later; restarted, it gives the full 5.
        engine::Tweens::DelayedCall(notice, 5.0f, [shown] { shown->SetActive(false); });
    });
    // The notice may already have been hidden by the timer, hence the check. A timer still pending
    // does no more than hide it again.
    watch->onConnection.Add([shown] {
        if (shown->activeSelf())
            shown->SetActive(false);
    });
}

}  // namespace scenes
