#include "app/ui/ScrollSnap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/ScrollItem.h"
#include "engine/harness/Harness.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"

namespace Tesk::App {
namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;

const Color kRed{1, 0, 0, 1};
const Color kWhite{1, 1, 1, 1};
const Vec2 kCentre{540, 960};

struct Layout {
    int32_t items = 5;
    bool horizontal = true;
    bool infinite = false;
    float distance = 500.0f;
    bool tight = false;
    bool fastSwipe = true;
};

// A carousel 1000 wide at the canvas's centre over items 400 x 400; the selected item is red.
class AppScrollSnap : public ::testing::Test {
protected:
    void Build(const Layout& layout, bool itemsFirst = true) {
        Engine::World& world = h.GetWorld();
        world.CreateObject("EventSystem").AddComponent<UI::EventSystem>();
        GameObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<UI::Canvas>();
        canvas.AddComponent<UI::RectTransform>().Stretch();
        world.Instantiate(
            "Carousel",
            [&](GameObject& carousel) {
                carousel.AddComponent<UI::RectTransform>().SizeDelta = {1000, 600};
                carousel.AddComponent<UI::Image>();
                scroll = &carousel.AddComponent<UI::ScrollRect>();
                snap = &carousel.AddComponent<ScrollSnap>();
                snap->IsHorizontal = layout.horizontal;
                snap->IsInfinity = layout.infinite;
                snap->ItemDistance = layout.distance;
                snap->TightPack = layout.tight;
                snap->UseFastSwipe = layout.fastSwipe;
                snap->SelectedItemColor = kRed;
                snap->DefaultItemColor = kWhite;
                content =
                    &world.CreateObject("Content", &carousel).AddComponent<UI::RectTransform>();
                scroll->Content = content;
                if (itemsFirst) {
                    AddItems(layout.items);
                }
            },
            &canvas);
        changed = snap->ScrollIndexChanged.Connect([this](int32_t i) { indices.push_back(i); });
    }
    void AddItems(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            GameObject& item =
                h.GetWorld().CreateObject("Item" + std::to_string(i), &content->GetGameObject());
            item.AddComponent<UI::RectTransform>().SizeDelta = {400, 400};
            auto& entry = item.AddComponent<ScrollItem>();
            entry.Images.push_back(&item.AddComponent<UI::Image>());
        }
    }
    GameObject& Item(int32_t i) const { return content->GetGameObject().GetChild(i); }
    GameObject& ItemNamed(int32_t i) const {
        return *content->GetGameObject().Find("Item" + std::to_string(i));
    }
    float ScaleOf(int32_t i) const { return ItemNamed(i).GetTransform().LocalScale.x; }
    Color ColorOf(int32_t i) const { return ItemNamed(i).GetComponent<UI::Image>()->Color; }
    float X() const { return content->AnchoredPosition.x; }
    void Swipe(float travel, int32_t frames) {
        h.Drag(kCentre, kCentre - Vec2(travel, 0), frames);
        h.Advance(3.0f);
    }

    std::vector<int32_t> indices;
    Engine::Harness h;
    UI::ScrollRect* scroll = nullptr;
    ScrollSnap* snap = nullptr;
    UI::RectTransform* content = nullptr;
    Engine::Connection changed;
};

TEST_F(AppScrollSnap, SetUpPlacesTheRowAndHighlightsTheStart) {
    Build({}, false);
    EXPECT_FALSE(snap->IsInitialized());  // nothing to show yet
    AddItems(5);
    snap->InitializeScroll(2);
    ASSERT_TRUE(snap->IsInitialized());
    EXPECT_EQ(indices, std::vector<int32_t>{2});
    EXPECT_EQ(scroll->Movement, UI::MovementType::Unrestricted);
    EXPECT_FALSE(scroll->Inertia);
    EXPECT_FALSE(scroll->Vertical);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Item(i).GetComponent<UI::RectTransform>()->AnchoredPosition,
                  Vec2(500.0f * static_cast<float>(i), 0));
    }
    EXPECT_EQ(X(), -1000.0f);
    h.Step();
    EXPECT_EQ(ScaleOf(2), 1.0f);
    EXPECT_EQ(ColorOf(2), kRed);
    for (int32_t i : {0, 1, 3, 4}) {
        EXPECT_FLOAT_EQ(ScaleOf(i), 0.7f) << i;
        EXPECT_EQ(ColorOf(i), kWhite) << i;
    }
    // The centred item sits at the view's centre.
    EXPECT_EQ(Item(2).GetComponent<UI::RectTransform>()->CanvasRect().Center(), kCentre);
}

TEST_F(AppScrollSnap, ReportsBadContentAndStaysIdle) {
    Build({}, false);
    AddItems(3);
    snap->InitializeScroll(4);
    EXPECT_TRUE(h.GetEngine().GetLog().Contains(
        "StartingScreen must be smaller or equal to item count in scroll view content"));
    EXPECT_FALSE(snap->IsInitialized());
    h.GetWorld().CreateObject("Stray", &content->GetGameObject()).AddComponent<UI::RectTransform>();
    snap->Initialize();
    EXPECT_TRUE(h.GetEngine().GetLog().Contains(
        "Items of Scroll Rect must have ScrollItem component \n", LogLevel::Error));
    EXPECT_FALSE(snap->IsInitialized());
    snap->ArrowPressed(false);
    h.Drag(kCentre, kCentre - Vec2(100, 0), 5);
    h.Advance(1.0f);
    EXPECT_TRUE(indices.empty());
    EXPECT_EQ(ScaleOf(0), 1.0f);  // untouched
}

// Item distance 1000: a 299-unit swipe steps, a 300-unit one snaps back to the nearest item.
TEST_F(AppScrollSnap, AShortSwipeStepsOneItemALongDragSnaps) {
    Build({.distance = 1000.0f});
    struct Case {
        float travel;
        int32_t frames;
        int32_t index;
    };
    const Case cases[] = {{299, 10, 1},  {300, 10, 1}, {-299, 10, 0},
                          {100, 400, 0}, {700, 10, 1}, {100, 10, 2}};
    for (const Case& c : cases) {
        indices.clear();
        Swipe(c.travel, c.frames);
        EXPECT_EQ(snap->CurrentIndex(), c.index) << c.travel;
        EXPECT_EQ(indices, std::vector<int32_t>{c.index}) << c.travel;
        EXPECT_EQ(X(), -1000.0f * static_cast<float>(c.index)) << c.travel;
        EXPECT_FALSE(snap->IsGliding());
    }
}

TEST_F(AppScrollSnap, ADragBackToItsStartNeitherStepsNorSnaps) {
    Build({});
    h.Step();
    content->AnchoredPosition.x = -120.0f;  // between two items
    Engine::Input& input = h.GetEngine().GetInput();
    input.FeedTouch(7, Engine::TouchPhase::Began, kCentre);
    h.Step();
    for (const float dx : {-80.0f, -160.0f, -80.0f, 0.0f}) {
        input.FeedTouch(7, Engine::TouchPhase::Moved, kCentre + Vec2(dx, 0));
        h.Step();
    }
    input.FeedTouch(7, Engine::TouchPhase::Ended, kCentre);
    h.Step();
    h.Advance(2.0f);
    EXPECT_EQ(X(), -120.0f);
    EXPECT_TRUE(indices.empty());
}

TEST_F(AppScrollSnap, WithoutFastSwipeTheContentStaysWhereReleased) {
    Build({.fastSwipe = false});
    Swipe(200, 10);
    EXPECT_EQ(X(), -200.0f);
    EXPECT_TRUE(indices.empty());
}

TEST_F(AppScrollSnap, ArrowsStopAtTheEndsAndRepeatTheClampedIndex) {
    Build({.items = 3});
    snap->ArrowPressed(true);
    for (int i = 0; i < 3; ++i) {
        snap->ArrowPressed(false);
    }
    EXPECT_EQ(indices, (std::vector<int32_t>{0, 1, 2, 2}));
    h.Advance(3.0f);
    EXPECT_EQ(X(), -1000.0f);
    EXPECT_EQ(ScaleOf(2), 1.0f);
}

TEST_F(AppScrollSnap, TheGlideClosesAShareOfTheWayEachFrame) {
    Build({});
    h.Step();
    snap->ArrowPressed(false);
    h.Step(0.0625f);
    EXPECT_FLOAT_EQ(X(), -500.0f * 0.46875f);  // 7.5 x 1/16 of the way
    h.Step(0.5f);                              // a long frame finishes the glide
    EXPECT_EQ(X(), -500.0f);
    EXPECT_FALSE(snap->IsGliding());
}

TEST_F(AppScrollSnap, HalfwayTheCurrentItemAndItsNeighbourBlendEqually) {
    Build({});
    h.Step();
    struct Case {
        float x;
        int32_t current;
        int32_t neighbour;
        float currentScale;
    };
    const Case cases[] = {{-250.0f, 0, 1, 0.85f}, {-1125.0f, 2, 3, 0.925f}};
    for (const Case& c : cases) {
        content->AnchoredPosition.x = c.x;
        h.Step();
        EXPECT_FLOAT_EQ(ScaleOf(c.current), c.currentScale) << c.x;
        EXPECT_FLOAT_EQ(ScaleOf(c.neighbour), 1.7f - c.currentScale) << c.x;
        const float blend = (1.0f - c.currentScale) / 0.3f;  // red to white
        EXPECT_FLOAT_EQ(ColorOf(c.current).g, blend) << c.x;
        EXPECT_FLOAT_EQ(ColorOf(c.neighbour).g, 1.0f - blend) << c.x;
    }
    EXPECT_EQ(ColorOf(0), kWhite);
    EXPECT_FLOAT_EQ(ScaleOf(4), 0.7f);
}

TEST_F(AppScrollSnap, InfiniteModeWrapsAndCountsPastTheEnd) {
    Build({.infinite = true});
    auto x = [&](int32_t i) {
        return ItemNamed(i).GetComponent<UI::RectTransform>()->AnchoredPosition.x;
    };
    EXPECT_EQ((std::vector<float>{x(0), x(1), x(2), x(3), x(4)}),
              (std::vector<float>{0, 500, 1000, -1000, -500}));
    for (int i = 0; i < 6; ++i) {
        snap->ArrowPressed(false);
        h.Advance(1.0f);
    }
    h.Advance(3.0f);
    EXPECT_EQ(indices.back(), 6);
    EXPECT_EQ(X(), -3000.0f);
    EXPECT_EQ(ScaleOf(1), 1.0f);  // 6 modulo 5
    // Every item stays within half the ring of the view's centre.
    for (int32_t i = 0; i < 5; ++i) {
        const float offset =
            ItemNamed(i).GetComponent<UI::RectTransform>()->CanvasRect().Center().x - kCentre.x;
        EXPECT_LE(std::abs(offset), 1250.0f) << i;
    }
    snap->ArrowPressed(true);
    EXPECT_EQ(indices.back(), 5);
}

TEST_F(AppScrollSnap, InfiniteSwipesBeforeTheFirstItemGoNegative) {
    Build({.infinite = true});
    Swipe(-100, 5);
    EXPECT_EQ(indices, std::vector<int32_t>{-1});
    EXPECT_EQ(X(), 500.0f);
    EXPECT_EQ(ScaleOf(4), 1.0f);
    EXPECT_EQ(ItemNamed(4).GetComponent<UI::RectTransform>()->CanvasRect().Center(), kCentre);
}

TEST_F(AppScrollSnap, AVerticalCarouselRunsDownward) {
    Build({.horizontal = false});
    EXPECT_EQ(Item(1).GetComponent<UI::RectTransform>()->AnchoredPosition, Vec2(0, -500));
    h.Drag(kCentre, kCentre + Vec2(0, 100), 5);  // finger up: the next item comes up
    h.Advance(3.0f);
    EXPECT_EQ(indices, std::vector<int32_t>{1});
    EXPECT_EQ(content->AnchoredPosition, Vec2(0, 500));
    EXPECT_EQ(Item(1).GetComponent<UI::RectTransform>()->CanvasRect().Center(), kCentre);
}

TEST_F(AppScrollSnap, TightPackKeepsTheSelectedItemClear) {
    Build({.tight = true});
    h.Step();
    // 400-wide items: packed 280 apart, 340 on each side of the selected one.
    auto x = [&](int32_t i) {
        return Item(i).GetComponent<UI::RectTransform>()->AnchoredPosition.x;
    };
    EXPECT_EQ((std::vector<float>{x(0), x(1), x(2), x(3)}), (std::vector<float>{0, 340, 620, 900}));
    snap->ArrowPressed(false);
    h.Advance(3.0f);
    EXPECT_EQ(X(), -280.0f);
    EXPECT_FLOAT_EQ(x(0), -60.0f);
    EXPECT_FLOAT_EQ(x(1), 280.0f);
    EXPECT_FLOAT_EQ(x(2), 620.0f);
}

}  // namespace
}  // namespace Tesk::App
