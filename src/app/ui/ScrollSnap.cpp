#include "app/ui/ScrollSnap.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/ui/ScrollItem.h"
#include "core/log/Log.h"
#include "engine/Engine.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"

namespace Tesk::App {
namespace {

using Engine::Vec2;

// Rounds to the nearest integer, halves to the even neighbour.
int32_t RoundHalfEven(float value) {
    const float down = std::floor(value);
    const float rest = value - down;
    auto result = static_cast<int32_t>(down);
    if (rest > 0.5f || (rest == 0.5f && result % 2 != 0)) {
        ++result;
    }
    return result;
}

float Axis(Vec2 v, bool horizontal) {
    return horizontal ? v.x : v.y;
}

}  // namespace

Vec2 ScrollSnap::FromAxis(float u, float across) const {
    return IsHorizontal ? Vec2(u, across) : Vec2(across, -u);
}

int32_t ScrollSnap::Ring(int32_t a) const {
    const int32_t b = _itemCount;
    if (b == 0) {
        Log::Error("ScrollSnap - Item count is zero");
        return 0;
    }
    return (b + a % b) % b;
}

UI::RectTransform* ScrollSnap::ScrollContent() {
    if (_content == nullptr) {
        if (_scrollRect == nullptr) {
            _scrollRect = GetGameObject().GetComponent<UI::ScrollRect>();
        }
        _content = _scrollRect != nullptr ? _scrollRect->Content : nullptr;
    }
    return _content;
}

void ScrollSnap::OnEnable() {
    if (_scrollRect == nullptr) {
        _scrollRect = GetGameObject().GetComponent<UI::ScrollRect>();
    }
    if (_scrollRect == nullptr) {
        return;
    }
    _dragConnections.clear();
    _dragConnections.push_back(
        _scrollRect->OnDragBegan.Connect([this](const UI::PointerEvent& e) { OnBeginDrag(e); }));
    _dragConnections.push_back(
        _scrollRect->OnDragged.Connect([this](const UI::PointerEvent& e) { OnDrag(e); }));
    _dragConnections.push_back(
        _scrollRect->OnDragEnded.Connect([this](const UI::PointerEvent& e) { OnEndDrag(e); }));
}

void ScrollSnap::OnDisable() {
    _dragConnections.clear();
}

void ScrollSnap::Initialize() {
    _isInitialized = false;
    InitializeScroll(0);
}

void ScrollSnap::InitializeScroll(int32_t startingScreen) {
    if (_isInitialized) {
        return;
    }
    StartingItemIndex = startingScreen;
    _isInitialized = true;
    if (!PrepareScrollView() || !CollectItems()) {
        _isInitialized = false;
        return;
    }
    if (startingScreen < 0 || startingScreen > _itemCount) {
        Log::Error("StartingScreen must be smaller or equal to item count in scroll view content");
        _isInitialized = false;
        return;
    }
    _lerp = true;
    _disableMarginX = ItemDistance * static_cast<float>(_itemCount) * 0.5f;
    // The carousel places its items itself; a layout would put them back.
    if (auto* grid = _content->GetGameObject().GetComponent<UI::GridLayoutGroup>()) {
        grid->SetEnabled(false);
    }
    CentreLayout();
    PlaceItems(startingScreen);
    _lerpTarget = _content->AnchoredPosition;
    _currentScreen = startingScreen;
    ScrollIndexChanged.Emit(_currentScreen);
}

bool ScrollSnap::PrepareScrollView() {
    _content = nullptr;
    if (ScrollContent() == nullptr) {
        return false;
    }
    _scrollRect->Movement = UI::MovementType::Unrestricted;
    _scrollRect->Inertia = false;
    _scrollRect->StopMovement();
    _scrollRect->Horizontal = IsHorizontal;
    _scrollRect->Vertical = !IsHorizontal;
    _arrangeConnection.Disconnect();
    if (IsInfinity) {
        _arrangeConnection = _scrollRect->OnValueChanged.Connect([this](Vec2) {
            if (_isInitialized) {
                ArrangeChildIndex();
            }
        });
    }
    return true;
}

bool ScrollSnap::CollectItems() {
    _items.clear();
    _scrollItems.clear();
    _itemCount = 0;
    const Engine::GameObject& content = _content->GetGameObject();
    for (size_t i = 0; i < content.ChildCount(); ++i) {
        Engine::GameObject& child = content.GetChild(i);
        if (child.IsDestroyed()) {
            continue;
        }
        auto* rect = child.GetComponent<UI::RectTransform>();
        auto* item = child.GetComponent<ScrollItem>();
        if (rect == nullptr || item == nullptr) {
            Log::Error("Items of Scroll Rect must have ScrollItem component \n" +
                       std::string("no ScrollItem on ") + child.Path());
            _items.clear();
            _scrollItems.clear();
            return false;
        }
        _items.push_back(rect);
        _scrollItems.push_back(item);
    }
    _itemCount = static_cast<int32_t>(_items.size());
    return _itemCount > 0;
}

// Centred pivots make the content's position the offset of the centred item.
void ScrollSnap::CentreLayout() {
    if (UI::RectTransform* view = _scrollRect->Viewport != nullptr
                                      ? _scrollRect->Viewport
                                      : GetGameObject().GetComponent<UI::RectTransform>()) {
        view->Pivot = Vec2(0.5f);
    }
    _content->Pivot = Vec2(0.0f, 0.5f);
    _content->AnchorMin = Vec2(0.5f);
    _content->AnchorMax = Vec2(0.5f);
    for (UI::RectTransform* item : _items) {
        item->AnchorMin = Vec2(0.0f, 0.5f);
        item->AnchorMax = Vec2(0.0f, 0.5f);
    }
}

void ScrollSnap::PlaceItems(int32_t startingScreen) {
    _distance = ItemDistance;
    _content->AnchoredPosition = Vec2(0.0f);
    if (IsInfinity) {
        PlaceInfinite(startingScreen);
    } else if (TightPack) {
        PlaceTight(startingScreen);
    } else {
        for (int32_t i = 0; i < _itemCount; ++i) {
            _items[static_cast<size_t>(i)]->AnchoredPosition =
                FromAxis(static_cast<float>(i) * _distance, 0.0f);
        }
        _content->AnchoredPosition = FromAxis(-static_cast<float>(startingScreen) * _distance, 0);
    }
}

void ScrollSnap::PlaceInfinite(int32_t startingScreen) {
    const int32_t forward = _itemCount / 2;
    for (int32_t j = 0; j < forward; ++j) {
        _items[static_cast<size_t>(Ring(startingScreen + j))]->AnchoredPosition =
            FromAxis(static_cast<float>(j) * _distance, 0.0f);
    }
    for (int32_t j = 1; j <= _itemCount - forward; ++j) {
        _items[static_cast<size_t>(Ring(startingScreen - j))]->AnchoredPosition =
            FromAxis(-static_cast<float>(j) * _distance, 0.0f);
    }
    ArrangeChildIndex();
}

void ScrollSnap::PlaceTight(int32_t startingScreen) {
    const float size = Axis(_items.front()->LocalRect().Size, IsHorizontal);
    _tightItemDistanceMin = size * DefaultItemScale;
    _tightItemDistanceMax = size * (SelectedItemScale + DefaultItemScale) * 0.5f;
    _distance = _tightItemDistanceMin;
    _packedPositions.assign(_items.size(), 0.0f);
    for (size_t i = 0; i < _items.size(); ++i) {
        _packedPositions[i] = static_cast<float>(i) * _distance;
        _items[i]->AnchoredPosition = FromAxis(_packedPositions[i], 0.0f);
    }
    if (startingScreen > 0) {
        const float back =
            _distance * static_cast<float>(startingScreen - 1) + _tightItemDistanceMax;
        _content->AnchoredPosition = FromAxis(-back, 0.0f);
    }
}

void ScrollSnap::Update() {
    if (!_isInitialized) {
        return;
    }
    if (_lerp) {
        Glide(GetEngine().GetTime().DeltaTime());
        // Snapping into place follows the player's swipe: at the full rate.
        GetEngine().RequestFrame();
    }
    if (_fastSwipeTimer) {
        ++_fastSwipeCounter;
    }
    UpdateItemLooks();
}

void ScrollSnap::Glide(float dt) {
    const float share = std::clamp(TransitionSpeed * dt, 0.0f, 1.0f);
    Vec2 position = glm::mix(_content->AnchoredPosition, _lerpTarget, share);
    if (glm::distance(position, _lerpTarget) < 0.005f) {
        position = _lerpTarget;
        _lerp = false;
    }
    _content->AnchoredPosition = position;
}

void ScrollSnap::UpdateItemLooks() {
    const float a = AlongAxis(_content->AnchoredPosition);
    const float p = -a;
    int32_t slot = 0;
    if (TightPack) {
        const float q = p / _distance;
        slot = static_cast<int32_t>(std::trunc(q));
        if (q - static_cast<float>(slot) >= 0.997f) {
            ++slot;
        }
    } else {
        slot = -static_cast<int32_t>(std::trunc(a / _distance));
    }
    // Before the first item (a > 0) the blend runs toward the previous item, measured on a.
    const float measured = a > 0.0f ? a : p;
    const float slotStart = static_cast<float>(std::abs(slot)) * _distance;
    const float blend = std::clamp((measured - slotStart) / _distance, 0.0f, 1.0f);
    const int32_t current = Ring(slot);
    const int32_t neighbour = Ring(a <= 0.0f ? slot + 1 : slot - 1);

    for (int32_t i = 0; i < _itemCount; ++i) {
        if (i == current || i == neighbour) {
            continue;
        }
        const auto index = static_cast<size_t>(i);
        _items[index]->GetTransform().LocalScale.x = DefaultItemScale;
        _items[index]->GetTransform().LocalScale.y = DefaultItemScale;
        _scrollItems[index]->SetColor(DefaultItemColor);
    }
    auto look = [this](int32_t item, float t) {
        const auto index = static_cast<size_t>(item);
        const float scale = glm::mix(SelectedItemScale, DefaultItemScale, t);
        _items[index]->GetTransform().LocalScale.x = scale;
        _items[index]->GetTransform().LocalScale.y = scale;
        _scrollItems[index]->SetColor(glm::mix(SelectedItemColor, DefaultItemColor, t));
    };
    look(neighbour, 1.0f - blend);
    look(current, blend);
    if (TightPack) {
        SlideTightItems(current, neighbour, a <= 0.0f ? blend : -blend);
    }
}

// Keeps the selected item `_tightItemDistanceMax` clear of both neighbours while the rest stay
// packed: items before it move back, items after it forward, and the pair being blended
// slides between the two.
void ScrollSnap::SlideTightItems(int32_t current, int32_t neighbour, float blend) {
    const float gap = _tightItemDistanceMax - _tightItemDistanceMin;
    for (int32_t i = 0; i < _itemCount; ++i) {
        const auto index = static_cast<size_t>(i);
        float shift = i < current ? -gap : gap;
        if (i == current) {
            shift = -gap * blend;
        } else if (i == neighbour) {
            shift = blend >= 0.0f ? gap * (1.0f - blend) : -gap * (1.0f + blend);
        }
        const float across =
            IsHorizontal ? _items[index]->AnchoredPosition.y : _items[index]->AnchoredPosition.x;
        _items[index]->AnchoredPosition = FromAxis(_packedPositions[index] + shift, across);
    }
}

void ScrollSnap::BeginDragOnce(const UI::PointerEvent& event) {
    if (!_startDrag) {
        return;
    }
    _startDrag = false;
    _lerp = false;
    _fastSwipeCounter = 0;
    _fastSwipeTimer = true;
    _currentScreen = CurrentScreen();
    // Measured from where the finger went down, so the drag threshold does not eat travel.
    _touchPosBegin = Axis(event.PressPosition, IsHorizontal);
}

void ScrollSnap::OnBeginDrag(const UI::PointerEvent& event) {
    if (_isInitialized) {
        BeginDragOnce(event);
    }
}

void ScrollSnap::OnDrag(const UI::PointerEvent& event) {
    if (_isInitialized) {
        BeginDragOnce(event);
    }
}

void ScrollSnap::OnEndDrag(const UI::PointerEvent& event) {
    if (!_isInitialized) {
        return;
    }
    _startDrag = true;
    _touchPosEnd = Axis(event.Position, IsHorizontal);
    const float travel =
        IsHorizontal ? _touchPosBegin - _touchPosEnd : _touchPosEnd - _touchPosBegin;
    if (!UseFastSwipe) {
        return;
    }
    _fastSwipeTimer = false;
    const bool shortSwipe = _fastSwipeCounter <= FastSwipeTarget &&
                            travel > static_cast<float>(FastSwipeThresholdMin) &&
                            travel < static_cast<float>(FastSwipeThresholdMax);
    if (shortSwipe) {
        if (travel == 0.0f) {
            return;
        }
        ChangeCurrentScreen(travel > 0.0f ? 1 : -1);
        _lerp = true;
        _lerpTarget = ItemPosition(_currentScreen);
        return;
    }
    _lerp = true;
    _lerpTarget = FindClosestFrom(_content->AnchoredPosition);
    _currentScreen = CurrentScreen();
    ScrollIndexChanged.Emit(_currentScreen);
}

void ScrollSnap::ArrowPressed(bool isLeft) {
    if (!_isInitialized) {
        return;
    }
    _lerp = true;
    ChangeCurrentScreen(isLeft ? -1 : 1);
    _lerpTarget = ItemPosition(_currentScreen);
}

int32_t ScrollSnap::CurrentScreen() const {
    const int32_t screen = RoundHalfEven(-AlongAxis(_content->AnchoredPosition) / _distance);
    return IsInfinity ? screen : std::clamp(screen, 0, _itemCount - 1);
}

Vec2 ScrollSnap::FindClosestFrom(Vec2 position) const {
    int32_t slot = RoundHalfEven(AlongAxis(position) / _distance);
    if (!IsInfinity) {
        slot = std::clamp(slot, 1 - _itemCount, 0);
    }
    return FromAxis(static_cast<float>(slot) * _distance, IsHorizontal ? position.y : position.x);
}

Vec2 ScrollSnap::ItemPosition(int32_t index) const {
    const Vec2 c = _content->AnchoredPosition;
    return FromAxis(-static_cast<float>(index) * _distance, IsHorizontal ? c.y : c.x);
}

void ScrollSnap::ChangeCurrentScreen(int32_t increment) {
    _currentScreen += increment;
    if (!IsInfinity) {
        _currentScreen = std::clamp(_currentScreen, 0, _itemCount - 1);
    }
    ScrollIndexChanged.Emit(_currentScreen);
}

// Items that drift past half the ring's length from the view's centre jump to the other end,
// so the ring never runs out in either direction.
void ScrollSnap::ArrangeChildIndex() {
    if (_itemCount == 0) {
        return;
    }
    const UI::RectTransform* view = _scrollRect->Viewport != nullptr
                                        ? _scrollRect->Viewport
                                        : GetGameObject().GetComponent<UI::RectTransform>();
    const UI::RectTransform::Mapping viewMap = view->ToCanvas();
    const float ring = _distance * static_cast<float>(_itemCount);
    Engine::GameObject& content = _content->GetGameObject();
    for (UI::RectTransform* item : _items) {
        const Vec2 relative = (item->ToCanvas().Offset - viewMap.Offset) / viewMap.Scale;
        const float along = Axis(relative, IsHorizontal);
        if (along > _disableMarginX) {
            item->AnchoredPosition -= FromAxis(IsHorizontal ? ring : -ring, 0.0f);
            content.GetChild(content.ChildCount() - 1).SetAsFirstSibling();
        } else if (along < -_disableMarginX) {
            item->AnchoredPosition += FromAxis(IsHorizontal ? ring : -ring, 0.0f);
            content.GetChild(0).SetAsLastSibling();
        }
    }
}

}  // namespace Tesk::App
