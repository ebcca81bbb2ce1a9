#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/ui/Popup.h"
#include "engine/math/Math.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace Tesk::App {

/// Small builders for the shell's screens: each makes one named element laid out from the
/// centre of its parent.
namespace SceneKit {

/// The text of `key` in the player's language (the key itself when no table is loaded).
std::string Localized(std::string_view key);

/// The scene's root canvas ("Canvas"), stretched over the reference canvas.
Engine::GameObject& MakeCanvas(Engine::World& world);
/// The scene's event system, which turns touches into clicks.
void MakeEventSystem(Engine::World& world);
/// An element of `size` whose centre sits `offset` from its parent's centre.
Engine::GameObject& MakeElement(Engine::World& world, Engine::GameObject& parent, std::string name,
                                Engine::Vec2 offset, Engine::Vec2 size);
/// An element stretched over its whole parent.
Engine::GameObject& MakeStretched(Engine::World& world, Engine::GameObject& parent,
                                  std::string name);
/// A picture of `sprite` ("shell/splash_bg" is assets/art/shell/splash_bg.svg).
UI::Image& AddImage(Engine::GameObject& element, std::string sprite);
/// A label.
UI::Text& AddText(Engine::GameObject& element, std::string text, float fontSize);
/// What a button does for the player: the one main action of a screen, a warning (leave,
/// spend), or anything else.
enum class ButtonRole : uint8_t { Action, Warning, Plain };

/// Which way a fade runs from its opaque edge.
enum class FadeToward : uint8_t { Left, Right, Up, Down };

/// Fills `element` with `color` fading out toward one edge, as strips of falling opacity, so
/// what scrolls or slides under it at that edge of a mask dims away instead of being cut.
void AddFade(Engine::World& world, Engine::GameObject& element, Engine::Color color,
             FadeToward toward);

/// A nine-slice frame of `sprite` with `border` on every side, tinted.
UI::Image& AddFrame(Engine::GameObject& element, std::string sprite, float border,
                    Engine::Color tint);
/// The one soft shadow under `element` (a card): a sibling "<name>Shadow" drawn just before
/// it, laid out like it; it follows what moves the parent, not the element's own motion.
void AddShadow(Engine::World& world, Engine::GameObject& element);
/// A button with a face in its role's colour and a "Label" text child.
UI::Button& MakeButton(Engine::World& world, Engine::GameObject& parent, std::string name,
                       std::string label, Engine::Vec2 offset, Engine::Vec2 size,
                       ButtonRole role = ButtonRole::Action);

/// Gives a button made by `MakeButton` the face and label colours of `role`.
void SetButtonRole(UI::Button& button, ButtonRole role);

/// A question popup over the whole canvas, hidden until `Enter`: a shade that takes the taps
/// around it, a panel with "Title" and "Explanation" texts and two buttons ("PositiveButton"
/// and "NegativeButton", each with a "Label") in the given roles. The positive one is what
/// the question asks for; the main action is whichever the player should most often pick.
Popup& MakeQuestionPopup(Engine::World& world, Engine::GameObject& canvas, std::string name,
                         ButtonRole positive = ButtonRole::Action,
                         ButtonRole negative = ButtonRole::Plain);

}  // namespace SceneKit
}  // namespace Tesk::App
