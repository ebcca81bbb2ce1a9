#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"

namespace Tesk::Engine {
class GameObject;
}

namespace Tesk::App {

/// The overlays of one scene (popups, panels, questions) in the order they opened: the
/// topmost is the one drawn over the rest and the one the back key (Escape, the phone's back
/// button) closes. It is the scene's one reader of that key, and a press is consumed by the
/// entry that takes it. With nothing open the press goes to `Fallback`, the scene's own answer
/// (the menu's quit question, the match's leave question).
///
/// An overlay is pushed when it opens (a popup set to close on back does it in `Enter`) and
/// leaves the stack once it is no longer open. Where the overlays share one layer (the menu's
/// popups), `Reorders` moves an overlay that is a child of the stack's own object over its
/// siblings when pushed, so its place on screen is its place here; where layers of their own
/// order them (the match's panels), it stays off. Overlays find their scene's stack as the
/// component above them (`GetComponentInParent`).
class OverlayStack : public Engine::Component {
public:
    /// Puts `overlay` on top (moving it there when it is in already). `close` is what the back
    /// key does to it; `isOpen` tells whether it still is (unset: while its object is shown).
    void Push(Engine::GameObject& overlay, std::function<void()> close,
              std::function<bool()> isOpen = {});
    /// Takes `overlay` off the stack, wherever it is.
    void Pop(const Engine::GameObject& overlay);
    /// The topmost overlay still open, or none.
    Engine::GameObject* Top();
    /// The back key: closes the topmost open overlay and returns true; with none open, runs
    /// `Fallback` and returns false.
    bool Back();

    /// The scene's answer to the back key when nothing is open.
    std::function<void()> Fallback;
    /// Whether a pushed child of the stack's object is moved over its siblings.
    bool Reorders = true;

protected:
    void Update() override;

private:
    struct Entry {
        Engine::GameObject* Overlay = nullptr;
        std::function<void()> Close;
        std::function<bool()> IsOpen;
    };
    /// Drops the entries that are no longer open, from the top down to the first open one.
    Entry* TopOpen();

    std::vector<Entry> _entries;
};

}  // namespace Tesk::App
