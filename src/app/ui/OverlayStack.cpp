#include "app/ui/OverlayStack.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"

namespace Tesk::App {

void OverlayStack::Push(Engine::GameObject& overlay, std::function<void()> close,
                        std::function<bool()> isOpen) {
    Pop(overlay);
    if (!isOpen) {
        isOpen = [&overlay] { return overlay.ActiveInHierarchy(); };
    }
    _entries.push_back({&overlay, std::move(close), std::move(isOpen)});
    if (Reorders && overlay.Parent() == &GetGameObject()) {
        overlay.SetAsLastSibling();
    }
}

void OverlayStack::Pop(const Engine::GameObject& overlay) {
    std::erase_if(_entries, [&overlay](const Entry& entry) { return entry.Overlay == &overlay; });
}

OverlayStack::Entry* OverlayStack::TopOpen() {
    while (!_entries.empty()) {
        Entry& top = _entries.back();
        if (top.IsOpen()) {
            return &top;
        }
        _entries.pop_back();
    }
    return nullptr;
}

Engine::GameObject* OverlayStack::Top() {
    Entry* top = TopOpen();
    return top != nullptr ? top->Overlay : nullptr;
}

bool OverlayStack::Back() {
    if (Entry* top = TopOpen()) {
        // A copy: closing may push or pop.
        const std::function<void()> close = top->Close;
        if (close) {
            close();
        }
        return true;
    }
    if (Fallback) {
        Fallback();
    }
    return false;
}

void OverlayStack::Update() {
    if (GetEngine().GetInput().GetKeyDown(Engine::KeyCode::Escape)) {
        Back();
    }
}

}  // namespace Tesk::App
