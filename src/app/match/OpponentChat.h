#pragma once

#include <array>
#include <cstdint>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/schedule/Task.h"
#include "engine/tween/TweenManager.h"

namespace Tesk::Events {
class EventBus;
}

namespace Tesk {
class Random;
}  // namespace Tesk

namespace Tesk::UI {
class Button;
class CanvasGroup;
class Text;
}  // namespace Tesk::UI

namespace Tesk::Engine {
class GameObject;
class World;
}  // namespace Tesk::Engine

namespace Tesk::App {

/// The table talk of a match against the computer: a panel that slides up with six fixed
/// lines, the player's speech balloon and the opponent's. The line the player sends shows in
/// the player's balloon; a moment later the opponent answers with a line of the same kind (a
/// greeting for a greeting, a wish for a wish, a compliment for a compliment) in its own.
/// The balloons live beside the panel, so they stay on screen while it slides away.
class ChatPanel : public Engine::Component {
public:
    static constexpr float kSlideTime = 0.2f;
    static constexpr float kFadeTime = 0.3f;
    /// How long a balloon stays before it fades, counted from the start of its fade-in.
    static constexpr float kBalloonTime = 1.0f;
    /// The opponent's pause after the player's balloon, drawn uniformly, both ends included.
    static constexpr float kRespondMin = 1.0f;
    static constexpr float kRespondMax = 2.0f;
    static constexpr int32_t kLineCount = 6;
    /// The least room between a balloon and the top edge of the shown score sheet.
    static constexpr float kBalloonGap = 12.0f;
    /// The lines' localization keys by index: two greetings, two wishes, two compliments.
    static constexpr std::array<const char*, kLineCount> kDialogs{
        "hi", "hey", "goodLuck", "haveFun", "goodGame", "wellPlayed"};

    struct Balloon {
        UI::CanvasGroup* Group = nullptr;
        UI::Text* Text = nullptr;
    };
    /// What the builder made.
    struct Parts {
        /// The panel that slides; hidden while closed and no answer is under way.
        Engine::GameObject* Rect = nullptr;
        Balloon Player;
        Balloon Opponent;
        /// Dims the match behind the open panel and closes it when tapped.
        UI::CanvasGroup* Shade = nullptr;
        /// How far the panel slides up from its closed place, canvas units.
        float SlideDistance = 0.0f;
        /// Where a sent line is raised; none raises nothing.
        Events::EventBus* Events = nullptr;
    };

    explicit ChatPanel(Parts parts) : _parts(parts) {}

    /// The chat button: shows the panel and slides it up from its closed place.
    void Show();
    /// Slides the panel back down (it stays shown) and lifts the shade.
    void Close();
    /// One of the six line buttons.
    void OnDialogPressed(int32_t index);

    bool IsOpened() const { return _opened; }
    bool IsResponding() const { return _responding; }
    /// The source of the opponent's pause and answer; the engine's when none.
    Random* Chance = nullptr;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    enum class Side : uint8_t { Player, Opponent };

    Engine::Task BalloonSequence(Side side);
    void BotRespond();
    void SlideTo(Engine::Vec2 position);
    void FadeShade(bool shown);
    /// Keeps the balloons clear of the shown sheet's header and rows, over the score band.
    void PlaceBalloons();
    Balloon& BalloonOf(Side side);
    Random& Rng();

    Parts _parts;
    Engine::Vec2 _initialPos{};
    int32_t _lastIndex = 0;
    bool _responding = false;
    bool _opened = false;
    /// Counts each balloon's showings, so only the latest one fades it out.
    std::array<uint32_t, 2> _showings{};
    std::array<Engine::TweenHandle, 2> _fades;
    Engine::TweenHandle _slide;
    Engine::TweenHandle _shadeFade;
};

/// Builds the chat under `canvas`: "Chat" over the whole canvas on a layer of its own, with
/// "Chat/Shade" over the match while the panel is open, the sliding "Chat/Panel" (title,
/// "Line0".."Line5" and "CloseButton") at the bottom and the balloons "Chat/PlayerBalloon" and
/// "Chat/OpponentBalloon" (each with a "Text") by the two sides of the versus score panel,
/// above the score sheet.
ChatPanel& BuildChatPanel(Engine::World& world, Engine::GameObject& canvas,
                          Events::EventBus* events);

}  // namespace Tesk::App
