/*
 * Checks the basic widgets together in one small menu scene: a button with a label, and a popup
 * that starts hidden. Tests work out rectangles, send taps, presses, drags and keys through the
 * harness, and count what reaches the listeners. Others cover listener lifetime, what is visible
 * and drawn, and tweens on widgets. The scene is built by a registered function, so the object
 * pointers are set only once it is loaded.
 */
#include <gtest/gtest.h>

#include "engine/harness/Harness.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::UI {
namespace {

using Engine::GameObject;
using Engine::Harness;
using Engine::Vec2;

/// A drag follower that records what it was told, like a carousel.
struct DragLog : Engine::Component, IDragHandler {
    std::vector<std::string> Events;
    Vec2 Start{0.0f};
    Vec2 End{0.0f};
    void OnBeginDrag(const PointerEvent& e) override {
        Events.push_back("begin");
        // Keeps the point where the finger went down, not the one where the movement passed the
        // drag threshold.
        Start = e.PressPosition;
    }
    void OnDrag(const PointerEvent&) override { Events.push_back("drag"); }
    void OnEndDrag(const PointerEvent& e) override {
        Events.push_back("end");
        End = e.Position;
    }
};

class EngineWidgets : public ::testing::Test {
protected:
    void SetUp() override {
        harness.GetWorld().RegisterScene("Menu", [this](Engine::World& w) {
            w.CreateObject("EventSystem").AddComponent<EventSystem>();
            canvas = &w.CreateObject("Canvas");
            canvas->AddComponent<Canvas>();
            canvas->AddComponent<RectTransform>().Stretch();
            // Created before the popup under the same parent, so an active popup lies over the
            // button.
            play = &Element("PlayButton", canvas, {540, 300}, {400, 150});
            play->AddComponent<Button>().OnClick.AddListener([this] { ++plays; });
            label = &w.CreateObject("Label", play);
            label->AddComponent<RectTransform>().Stretch();
            // The sprite tag makes this rich text, so reading the label back has markup to remove.
            label->AddComponent<Text>().String = "Play <sprite=0>";
            popup = &Element("Popup", canvas, {540, 960}, {800, 800});
            popup->AddComponent<CanvasGroup>();
            popup->SetActive(false);
        });
        harness.LoadScene("Menu");
    }

    /// An image element anchored at the canvas's bottom left, centred on `centre`.
    GameObject& Element(const char* name, GameObject* parent, Vec2 centre, Vec2 size) {
        GameObject& o = harness.GetWorld().CreateObject(name, parent);
        auto& rt = o.AddComponent<RectTransform>();
        // Both anchors at the bottom left make the anchored position equal to canvas coordinates.
        rt.AnchorMin = rt.AnchorMax = Vec2(0.0f);
        rt.AnchoredPosition = centre;
        rt.SizeDelta = size;
        o.AddComponent<Image>();
        return o;
    }

    Harness harness;
    // These point to objects the world owns and are null until the scene has been built.
    GameObject* canvas = nullptr;
    GameObject* play = nullptr;
    GameObject* label = nullptr;
    GameObject* popup = nullptr;
    int plays = 0;
};

TEST_F(EngineWidgets, RectsFollowAnchorsPivotAndScale) {
    GameObject& box = harness.GetWorld().CreateObject("Box", popup);
    auto& r = box.AddComponent<RectTransform>();
    r.AnchorMin = {0.0f, 1.0f};
    r.AnchorMax = {1.0f, 1.0f};
    r.Pivot = {0.5f, 1.0f};
    // The anchors span the popup's width, so x is added to it: 800 - 100 = 700. Vertically they
    // coincide, so y is the height itself.
    r.SizeDelta = {-100.0f, 200.0f};
    r.AnchoredPosition = {0.0f, -50.0f};
    // Popup spans 140..940 x 560..1360; the box hangs 50 below its top, 50 in from each side.
    EXPECT_EQ(r.CanvasRect(), (Rect{{190, 1110}, {700, 200}}));
    // Scaling works about the popup's centre (540, 960): the left edge goes to 540 - 350 / 2 = 365
    // and the bottom to 960 + 150 / 2 = 1035.
    popup->GetTransform().LocalScale = Engine::Vec3(0.5f);
    EXPECT_EQ(r.CanvasRect(), (Rect{{365, 1035}, {350, 100}}));
    EXPECT_EQ(canvas->GetComponent<RectTransform>()->CanvasRect(), (Rect{{0, 0}, {1080, 1920}}));
}

TEST_F(EngineWidgets, TapClicksTheTopmostButtonUnlessShielded) {
    EXPECT_TRUE(harness.Tap("Canvas/PlayButton"));
    EXPECT_EQ(plays, 1);
    // No element lies at this corner, so the click count must not move.
    harness.TapAt({10, 10});
    EXPECT_EQ(plays, 1);
    // A popup over the button takes the tap.
    popup->GetComponent<RectTransform>()->SizeDelta = {1080, 1920};
    popup->SetActive(true);
    harness.Tap("Canvas/PlayButton");
    EXPECT_EQ(plays, 1);
    // The popup stays active and on top, but its group now lets touches through to the button.
    popup->GetComponent<CanvasGroup>()->BlocksRaycasts = false;
    harness.Tap("Canvas/PlayButton");
    EXPECT_EQ(plays, 2);
}

TEST_F(EngineWidgets, PressesRespectInteractabilityAndListenersCanBeReplaced) {
    auto* button = play->GetComponent<Button>();
    button->Interactable = false;
    EXPECT_FALSE(harness.Press("Canvas/PlayButton"));
    // The button is switched back on first, so the second refusal comes only from the group on its
    // ancestor.
    button->Interactable = true;
    canvas->AddComponent<CanvasGroup>().Interactable = false;
    EXPECT_FALSE(harness.Press("Canvas/PlayButton"));
    canvas->GetComponent<CanvasGroup>()->Interactable = true;

    int second = 0;
    button->OnClick.RemoveAllListeners();
    button->OnClick.AddListener([&] { ++second; });
    EXPECT_TRUE(harness.Press("Canvas/PlayButton"));
    // Removing the listeners took out the scene's own one too, so `plays` stays at 0.
    EXPECT_EQ(plays, 0);
    EXPECT_EQ(second, 1);
}

// Regression: listeners were called through copies, so a listener's own state was lost.
TEST_F(EngineWidgets, AListenerKeepsItsOwnStateBetweenClicks) {
    auto* button = play->GetComponent<Button>();
    button->OnClick.RemoveAllListeners();
    int seen = 0;
    // `count` lives inside the listener itself; if a fresh copy ran on each click, `seen` would
    // stay at 1.
    button->OnClick.AddListener([&seen, count = 0]() mutable { seen = ++count; });
    harness.Press("Canvas/PlayButton");
    harness.Press("Canvas/PlayButton");
    EXPECT_EQ(seen, 2);
}

TEST_F(EngineWidgets, ListenerOfADestroyedOwnerIsSkipped) {
    GameObject& screen = harness.GetWorld().CreateObject("Screen");
    auto& owner = screen.AddComponent<DragLog>();
    int calls = 0;
    // Passing the owner ties the listener to that component's lifetime.
    play->GetComponent<Button>()->OnClick.AddListener(owner, [&] { ++calls; });
    harness.Press("Canvas/PlayButton");
    // The button is pressed right after Destroy and again after a step, so the listener must be
    // skipped at both moments.
    screen.Destroy();
    harness.Press("Canvas/PlayButton");
    harness.Step();
    harness.Press("Canvas/PlayButton");
    EXPECT_EQ(calls, 1);
    // The one left is the scene's own listener; the dead owner's entry is gone from the list.
    EXPECT_EQ(play->GetComponent<Button>()->OnClick.ListenerCount(), 1u);
}

TEST_F(EngineWidgets, DragsPastTheThresholdGoToTheHandlerAndDoNotClick) {
    auto& drag = play->AddComponent<DragLog>();
    harness.Drag({500, 300}, {505, 300}, 2);  // within the threshold: a tap
    EXPECT_TRUE(drag.Events.empty());
    EXPECT_EQ(plays, 1);
    // Moving 200 units in four moves passes the threshold, so the handler gets a begin, four drags
    // and an end, and no click follows.
    harness.Drag({500, 300}, {300, 300}, 4);
    EXPECT_EQ(drag.Events,
              (std::vector<std::string>{"begin", "drag", "drag", "drag", "drag", "end"}));
    EXPECT_EQ(drag.Start, Vec2(500, 300));
    EXPECT_EQ(drag.End, Vec2(300, 300));
    EXPECT_EQ(plays, 1);
}

TEST_F(EngineWidgets, HarnessReadsTextsVisibilityAndDraws) {
    // The text is found on the button's child. The sprite tag disappears, but the space before it
    // stays.
    EXPECT_EQ(harness.TextOf("Canvas/PlayButton"), "Play ");
    EXPECT_TRUE(harness.IsVisible("Canvas/PlayButton/Label"));
    EXPECT_FALSE(harness.IsVisible("Canvas/Popup"));
    popup->SetActive(true);
    // An active object still counts as hidden when its group is fully transparent.
    popup->GetComponent<CanvasGroup>()->Alpha = 0.0f;
    EXPECT_FALSE(harness.IsVisible("Canvas/Popup"));
    // A path that leads nowhere reads as not visible instead of failing.
    EXPECT_FALSE(harness.IsVisible("Canvas/Nothing"));
    const Engine::NullRenderer& drawn = harness.Draw();
    EXPECT_EQ(drawn.Rects, 1);  // the button; the transparent popup is skipped
    EXPECT_EQ(drawn.Texts, 1);
}

TEST_F(EngineWidgets, WidgetsTakeFadeAndFillTweens) {
    auto* image = play->GetComponent<Image>();
    image->Filled = true;
    image->FillAmount = 0.0f;
    auto& group = *popup->GetComponent<CanvasGroup>();
    auto& tweens = harness.GetEngine().GetTweens();
    tweens.FillAmount(*image, 1.0f, 0.5f).SetEase(Engine::Ease::Linear);
    tweens.Fade(group, 0.0f, 0.5f).SetEase(Engine::Ease::Linear);
    tweens.Fade(*label->GetComponent<Text>(), 0.5f, 0.5f).SetEase(Engine::Ease::Linear);
    // This is half of each tween's 0.5 seconds, and with linear easing half of the way: the text's
    // alpha goes from 1 towards 0.5 and stands at 0.75.
    harness.Advance(0.25f, 0.125f);
    EXPECT_FLOAT_EQ(image->FillAmount, 0.5f);
    EXPECT_FLOAT_EQ(group.Alpha, 0.5f);
    EXPECT_FLOAT_EQ(label->GetComponent<Text>()->Color.a, 0.75f);
}

TEST_F(EngineWidgets, BackKeyReachesComponents) {
    struct Back : Engine::Component {
        int Presses = 0;
        void Update() override {
            // GetKeyDown is polled in every update, so a total of exactly 1 also shows that a
            // single press isn't seen twice.
            Presses += GetEngine().GetInput().GetKeyDown(Engine::KeyCode::Escape) ? 1 : 0;
        }
    };
    auto& back = canvas->AddComponent<Back>();
    harness.PressKey(Engine::KeyCode::Escape);
    EXPECT_EQ(back.Presses, 1);
}

}  // namespace
}  // namespace Tesk::UI
