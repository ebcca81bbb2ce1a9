#include "engine/tween/Sequence.h"

#include <algorithm>

#include "core/log/Log.h"

namespace Tesk::Engine {

Sequence::Sequence(const Component* owner) : Tween(nullptr, owner) {
    EaseType = Ease::Linear;
}

void Sequence::Place(float start, std::shared_ptr<Tween> tween) {
    if (!tween || tween->Parent() != nullptr || tween->_started || tween.get() == this) {
        Log::Warning("A tween can join one sequence only, before it has started");
        return;
    }
    if (tween->IsEndless()) {
        Log::Warning("A tween in a sequence cannot loop endlessly; it plays once");
        tween->Loops = 1;
    }
    tween->_parent = this;
    _lastStart = std::max(start, 0.0f);
    Duration = std::max(Duration, _lastStart + tween->FullDuration());
    Item item{_lastStart, std::move(tween), {}, -1.0f};
    // Stable by start time, so tweens reached in one jump apply in timeline order.
    const auto at = std::upper_bound(_items.begin(), _items.end(), item.start,
                                     [](float s, const Item& i) { return s < i.start; });
    _items.insert(at, std::move(item));
}

void Sequence::Append(std::shared_ptr<Tween> tween) {
    Place(Duration, std::move(tween));
}

void Sequence::Join(std::shared_ptr<Tween> tween) {
    Place(_lastStart, std::move(tween));
}

void Sequence::Insert(float time, std::shared_ptr<Tween> tween) {
    Place(time, std::move(tween));
}

void Sequence::AppendInterval(float seconds) {
    Duration += std::max(seconds, 0.0f);
}

void Sequence::AppendCallback(std::function<void()> callback) {
    InsertCallback(Duration, std::move(callback));
}

void Sequence::InsertCallback(float time, std::function<void()> callback) {
    const float start = std::max(time, 0.0f);
    Duration = std::max(Duration, start);
    Item item{start, nullptr, std::move(callback), -1.0f};
    const auto at = std::upper_bound(_items.begin(), _items.end(), item.start,
                                     [](float s, const Item& i) { return s < i.start; });
    _items.insert(at, std::move(item));
}

bool Sequence::DependsOn(const GameObject* target, const Component* owner) const {
    if (Tween::DependsOn(target, owner)) {
        return true;
    }
    return std::any_of(_items.begin(), _items.end(),
                       [&](const Item& i) { return i.tween && i.tween->DependsOn(target, owner); });
}

void Sequence::FireCallbacks(float from, float to) {
    for (const Item& item : _items) {
        if (item.callback && item.start > from && item.start <= to) {
            item.callback();
            if (IsActive() == false) {
                return;
            }
        }
    }
}

void Sequence::Apply(float eased, int32_t loop, bool backward) {
    const float time = eased * Duration;
    // Tweens of one property overlap in time, so the one that should have the last word
    // applies last: finished ones first, then rewound ones (latest first), then running ones.
    auto end = [](const Item& i) { return i.start + i.tween->FullDuration(); };
    // A tween is only driven when its own time changes, so a finished one does not keep
    // overwriting what later code did to its property.
    auto drive = [time](Item& i) {
        const float local = std::clamp(time - i.start, 0.0f, i.tween->FullDuration());
        if (local != i.applied) {
            i.applied = local;
            i.tween->Goto(local);
        }
    };
    for (Item& item : _items) {
        if (item.tween && time >= end(item)) {
            drive(item);
        }
    }
    for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
        if (it->tween && time < it->start && it->tween->_started) {
            drive(*it);
        }
    }
    for (Item& item : _items) {
        if (item.tween && time >= item.start && time < end(item)) {
            drive(item);
        }
    }
    if (backward) {
        return;
    }
    if (loop != _callbackLoop) {
        // The rest of the previous pass, when a frame jumped over the loop's end.
        if (_callbackLoop >= 0 && _callbackTime < Duration) {
            FireCallbacks(_callbackTime, Duration);
        }
        _callbackLoop = loop;
        _callbackTime = -1.0f;
    }
    if (IsActive()) {
        FireCallbacks(_callbackTime, time);
        _callbackTime = std::max(_callbackTime, time);
    }
}

}  // namespace Tesk::Engine
