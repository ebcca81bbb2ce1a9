#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/signal/Signal.h"
#include "engine/ui/EventSystem.h"

namespace Tesk::UI {
class RectTransform;
class ScrollRect;
}  // namespace Tesk::UI

namespace Tesk::App {

class ScrollItem;

/// Turns the scroll view on its object, whose content holds a row (or column) of items, into
/// a carousel: after a drag it glides to the nearest item, a short swipe moves exactly one
/// item, the arrows step one item, the centred item is drawn larger and in the highlight
/// colour with a smooth blend toward its neighbour, and in infinite mode the items wrap
/// around endlessly. Every item needs a `ScrollItem`. The profile popup picks avatars with it.
class ScrollSnap : public Engine::Component {
public:
    // Settings, set per carousel before it is set up.
    /// The item made current by the last set-up: creation and `Initialize` start at the first
    /// item, `InitializeScroll` at any other.
    int32_t StartingItemIndex = 0;
    bool IsInfinity = false;
    bool IsHorizontal = false;
    /// Items packed by their own width (or height) instead of `ItemDistance`.
    bool TightPack = false;
    bool UseFastSwipe = true;
    /// Distance between item centres, in canvas units.
    float ItemDistance = 500.0f;
    /// Share of the remaining way glided per second.
    float TransitionSpeed = 7.5f;
    /// A short swipe travels strictly between these bounds...
    int32_t FastSwipeThresholdMin = -300;
    int32_t FastSwipeThresholdMax = 300;
    /// ...and lasts at most this many frames.
    int32_t FastSwipeTarget = 300;
    float SelectedItemScale = 1.0f;
    float DefaultItemScale = 0.7f;
    Engine::Color SelectedItemColor{1.0f};
    Engine::Color DefaultItemColor{1.0f};

    /// Raised with the index of the item that became current; in infinite mode it may leave
    /// [0, item count) and callers take it modulo the count.
    Engine::Signal<int32_t> ScrollIndexChanged;

    /// Sets the carousel up again from the content's children, starting at the first item;
    /// for callers that have just filled the content.
    void Initialize();
    /// Sets the carousel up with `startingScreen` current, unless it is already set up.
    void InitializeScroll(int32_t startingScreen);
    /// Glides one item back (`isLeft`) or forward.
    void ArrowPressed(bool isLeft);

    /// The scroll view's drags, passed on by the scroll view.
    void OnBeginDrag(const UI::PointerEvent& event);
    void OnDrag(const UI::PointerEvent& event);
    void OnEndDrag(const UI::PointerEvent& event);

    /// The content element of the scroll view.
    UI::RectTransform* ScrollContent();
    bool IsInitialized() const { return _isInitialized; }
    int32_t CurrentIndex() const { return _currentScreen; }
    int32_t ItemCount() const { return _itemCount; }
    /// Whether the content is still gliding toward an item.
    bool IsGliding() const { return _lerp; }

protected:
    void Awake() override { InitializeScroll(0); }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool PrepareScrollView();
    bool CollectItems();
    void CentreLayout();
    void PlaceItems(int32_t startingScreen);
    void PlaceInfinite(int32_t startingScreen);
    void PlaceTight(int32_t startingScreen);
    void Glide(float dt);
    void UpdateItemLooks();
    void SlideTightItems(int32_t current, int32_t neighbour, float blend);
    void BeginDragOnce(const UI::PointerEvent& event);
    int32_t CurrentScreen() const;
    Engine::Vec2 FindClosestFrom(Engine::Vec2 position) const;
    Engine::Vec2 ItemPosition(int32_t index) const;
    void ChangeCurrentScreen(int32_t increment);
    void ArrangeChildIndex();
    int32_t Ring(int32_t a) const;
    float AlongAxis(Engine::Vec2 v) const { return IsHorizontal ? v.x : -v.y; }
    Engine::Vec2 FromAxis(float u, float across) const;

    UI::ScrollRect* _scrollRect = nullptr;
    UI::RectTransform* _content = nullptr;
    std::vector<UI::RectTransform*> _items;
    std::vector<ScrollItem*> _scrollItems;
    /// Packed positions along the axis, remembered for tight packing.
    std::vector<float> _packedPositions;
    int32_t _itemCount = 0;
    int32_t _currentScreen = 0;
    /// The item distance in use: `ItemDistance`, or the packed distance when packing tightly.
    float _distance = 500.0f;
    bool _lerp = true;
    Engine::Vec2 _lerpTarget{0.0f};
    bool _startDrag = true;
    float _touchPosBegin = 0.0f;
    float _touchPosEnd = 0.0f;
    bool _fastSwipeTimer = false;
    int32_t _fastSwipeCounter = 0;
    float _disableMarginX = 0.0f;
    float _tightItemDistanceMin = 0.0f;
    float _tightItemDistanceMax = 0.0f;
    bool _isInitialized = false;
    Engine::Connection _arrangeConnection;
    std::vector<Engine::Connection> _dragConnections;
};

}  // namespace Tesk::App
