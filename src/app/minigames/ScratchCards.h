#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/minigames/Scratch.h"
#include "core/signal/Signal.h"
#include "engine/math/Math.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenManager.h"

namespace Tesk {
class IRewardedAds;
}

namespace Tesk::Save {
class MinigameData;
}

namespace Tesk::UI {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace Tesk::UI

namespace Tesk::App {

class IMiniGameHub;

/// The scratch cards: a card of nine amounts under a cover the player scratches off with a
/// finger. Three cells carry the prize; 30 of the cover's 36 zones uncovered settle the card and
/// the hub flies the prize to the gold counter. The card's ticket is spent at its first stroke
/// (the play's start), with its prize kept by the hub before any of it shows, so a game killed
/// mid-card still pays. The next card comes 3 s after a win while tickets remain; without any,
/// the countdown to the refill shows, and once per cooldown a rewarded ad gives three more.
class ScratchCards : public Engine::Component {
public:
    static constexpr float kCoverSide = 840.0f;
    /// The cover's pixels: half the canvas resolution, scaled up when drawn.
    static constexpr int32_t kCoverPixels = 420;
    /// The cover is drawn as tiles, each its own texture, so a stroke redraws only the few
    /// it passes over.
    static constexpr int32_t kTiles = 6;
    static constexpr int32_t kTilePixels = kCoverPixels / kTiles;
    /// The brush's radius, in cover units.
    static constexpr float kBrushRadius = 75.0f;
    /// Travel between two scratch sounds, in cover units.
    static constexpr float kMarkSpacing = 50.0f;
    static constexpr float kNextCardSeconds = 3.0f;
    static constexpr float kDealSeconds = 0.5f;
    static constexpr float kBlinkSeconds = 0.5f;

    /// What it drives, all in its own subtree.
    struct View {
        Engine::GameObject* Card = nullptr;
        /// The cover, and its tiles by row from the top, then column from the left.
        Engine::GameObject* Cover = nullptr;
        std::array<UI::Image*, kTiles * kTiles> Tiles{};
        std::array<UI::Image*, MiniGames::Scratch::kCells> CellFaces{};
        std::array<UI::Image*, MiniGames::Scratch::kCells> CellPictures{};
        std::array<UI::Text*, MiniGames::Scratch::kCells> CellTexts{};
        /// The hint and the card count above the card, which the result line takes the place of.
        Engine::GameObject* Hint = nullptr;
        Engine::GameObject* Count = nullptr;
        UI::Text* CountText = nullptr;
        Engine::GameObject* Timer = nullptr;
        UI::Text* TimerText = nullptr;
        UI::Button* AdButton = nullptr;
    };

    ScratchCards(IMiniGameHub& hub, View view);

    /// Where rewarded ads come from; unset, the context's (or the run's) controller.
    void SetAds(IRewardedAds* ads) { _ads = ads; }

    /// Deals a new card (shown again with an empty cover).
    void GenerateNewScratch();
    /// The ad button's press: shows a rewarded ad whose reward gives three cards.
    void OnAdButtonClicked();

    const MiniGames::Scratch::Card& CurrentCard() const { return _card; }
    const MiniGames::Scratch::Cover& Zones() const { return _cover; }
    bool CanScratch() const;
    bool StartedScratching() const { return _startedScratching; }
    bool PrizeGiven() const { return _prizeGiven; }
    /// The texture of the cover's tile in `column` from the left, `row` from the top.
    Engine::TextureId TileTexture(int32_t column, int32_t row) const {
        return _textures[static_cast<size_t>(row * kTiles + column)];
    }
    /// The cover's local point under a canvas point (its centre at the origin).
    std::optional<Engine::Vec2> CoverPoint(Engine::Vec2 canvasPoint) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    Save::MinigameData* Tickets() const;
    IRewardedAds* Ads() const;
    int32_t TicketCount() const;
    /// One frame of a stroke from `from` (none: the stroke's first frame) to `to`, cover units.
    void Scratch(std::optional<Engine::Vec2> from, Engine::Vec2 to);
    void BeginPlay();
    void GiveReward();
    void ShowTimerIfAvailable();
    void NextCard();
    void SetScratchCountText();
    /// The cards held: the tickets left and the card in play, whose ticket went at its start.
    void ShowCount();
    void SetAdButton();
    void EnableAdButton();
    void StopAnimations();
    void Blink(size_t copy);
    void EnsureTextures();
    void ReleaseTextures();
    /// Uploads the pixels of `x0..x1`, `y0..y1` (inclusive, cover pixels) to the tiles there.
    void Upload(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void PaintCover();
    void EraseAlong(Engine::Vec2 from, Engine::Vec2 to);
    void ResetCells();

    IMiniGameHub& _hub;
    View _view;
    IRewardedAds* _ads = nullptr;
    MiniGames::Scratch::Card _card;
    MiniGames::Scratch::Cover _cover{kCoverSide};
    /// A card dealt while a ticket was held (or one came since): it takes strokes.
    bool _playable = false;
    bool _startedScratching = false;
    /// The card in play spent a ticket at its first stroke.
    bool _ticketSpent = false;
    bool _prizeGiven = false;
    bool _timerShown = false;
    /// A settled card's next one is on its way.
    bool _nextPending = false;
    /// Where the last scratch sound was made, in cover units; kept from card to card.
    Engine::Vec2 _lastInitPos{0.0f};
    /// The stroke's point of the previous frame, while a finger stays down.
    std::optional<Engine::Vec2> _strokeAt;
    int32_t _finger = 0;

    std::array<Engine::TextureId, kTiles * kTiles> _textures{};
    std::vector<uint8_t> _pixels;
    std::vector<uint8_t> _region;

    Engine::TweenHandle _deal;
    std::array<Engine::TweenHandle, MiniGames::Scratch::kPrizeCopies> _blinks;
    std::vector<Connection> _listening;
};

}  // namespace Tesk::App
