#include "app/minigames/ScratchCards.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/AppContext.h"
#include "app/minigames/MiniGameHub.h"
#include "app/minigames/MiniGameViews.h"
#include "app/shell/AdsController.h"
#include "app/shell/SoundManager.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "core/events/GameEvents.h"
#include "core/save/MinigameData.h"
#include "core/save/PlayerData.h"
#include "core/save/SaveGame.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/IRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/localization/LocalizationManager.h"

namespace Tesk::App {
namespace {

namespace Colors = Theme::Colors;
namespace Scratch = MiniGames::Scratch;
using Engine::Color;
using Engine::Vec2;

constexpr float kCell = 260.0f;
constexpr float kCellGap = 20.0f;
constexpr float kCardSide = 960.0f;
constexpr const char* kCoinsSprite = "minigames/scratch_coins";
/// A losing cell's picture, dimmed as the card settles.
constexpr Color kDimmed{0.3f, 0.3f, 0.3f, 1.0f};

/// A cell's centre on the card: three rows of three, from the top left.
Vec2 CellOffset(int cell) {
    const float step = kCell + kCellGap;
    return {static_cast<float>(cell % 3 - 1) * step, static_cast<float>(1 - cell / 3) * step};
}

Color Mix(Color a, Color b, float t) {
    return a + (b - a) * t;
}

}  // namespace

ScratchCards::ScratchCards(IMiniGameHub& hub, View view) : _hub(hub), _view(view) {}

Save::MinigameData* ScratchCards::Tickets() const {
    Save::SaveGame* store = _hub.Context().Store;
    return store != nullptr ? &store->MiniGameData() : nullptr;
}

int32_t ScratchCards::TicketCount() const {
    const Save::MinigameData* tickets = Tickets();
    return tickets != nullptr ? tickets->Scratch : 0;
}

bool ScratchCards::CanScratch() const {
    return _playable && !_prizeGiven;
}

void ScratchCards::EnsureTextures() {
    if (!_pixels.empty()) {
        return;
    }
    _pixels.assign(static_cast<size_t>(kCoverPixels) * kCoverPixels * 4, 0);
    const std::vector<uint8_t> blank(static_cast<size_t>(kTilePixels) * kTilePixels * 4, 0);
    for (size_t tile = 0; tile < _textures.size(); ++tile) {
        _textures[tile] = GetEngine().GetRenderer().CreateTexture(kTilePixels, kTilePixels, blank);
        if (UI::Image* image = _view.Tiles[tile]) {
            image->Texture = _textures[tile];
        }
    }
}

void ScratchCards::ReleaseTextures() {
    for (Engine::TextureId& texture : _textures) {
        if (texture != 0) {
            GetEngine().GetRenderer().ReleaseTexture(texture);
            texture = 0;
        }
    }
    _pixels.clear();
}

void ScratchCards::OnDestroy() {
    StopAnimations();
    ReleaseTextures();
}

void ScratchCards::Upload(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    for (int32_t row = y0 / kTilePixels; row <= y1 / kTilePixels; ++row) {
        for (int32_t column = x0 / kTilePixels; column <= x1 / kTilePixels; ++column) {
            const Engine::TextureId texture = _textures[static_cast<size_t>(row * kTiles + column)];
            if (texture == 0) {
                continue;
            }
            // The part of the rectangle in this tile, in the tile's pixels.
            const int32_t left = std::max(x0, column * kTilePixels);
            const int32_t right = std::min(x1, column * kTilePixels + kTilePixels - 1);
            const int32_t top = std::max(y0, row * kTilePixels);
            const int32_t bottom = std::min(y1, row * kTilePixels + kTilePixels - 1);
            const int32_t width = right - left + 1;
            const int32_t height = bottom - top + 1;
            _region.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
            for (int32_t y = top; y <= bottom; ++y) {
                const auto from =
                    (static_cast<size_t>(y) * kCoverPixels + static_cast<size_t>(left)) * 4;
                std::copy_n(
                    _pixels.begin() + static_cast<std::ptrdiff_t>(from),
                    static_cast<size_t>(width) * 4,
                    _region.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y - top) *
                                                                  static_cast<size_t>(width) * 4));
            }
            GetEngine().GetRenderer().UpdateTexture(
                texture, {left - column * kTilePixels, top - row * kTilePixels, width, height},
                _region);
        }
    }
}

void ScratchCards::OnEnable() {
    _listening.clear();
    _listening.push_back(
        _hub.CountdownChanged().Connect([this](MiniGameType game, const std::string& text) {
            if (game == MiniGameType::Scratch && _view.TimerText != nullptr) {
                _view.TimerText->String = text;
            }
        }));
    _listening.push_back(
        Save::MinigameData::ScratchesChanged().Connect([this] { SetScratchCountText(); }));
    _listening.push_back(AdsController::EnableButtons().Connect([this] { EnableAdButton(); }));
    EnsureTextures();
    _timerShown = false;
    _nextPending = false;
    _prizeGiven = false;
    _startedScratching = false;
    _ticketSpent = false;
    ShowTimerIfAvailable();
    SetScratchCountText();
    GenerateNewScratch();
}

void ScratchCards::OnDisable() {
    _listening.clear();
    CancelInvoke();
    _nextPending = false;
    StopAnimations();
    _strokeAt.reset();
}

void ScratchCards::StopAnimations() {
    _deal.Kill();
    for (Engine::TweenHandle& blink : _blinks) {
        blink.Kill();
    }
}

void ScratchCards::GenerateNewScratch() {
    SoundManager::PlayAudio(SoundManager::Audio::GenerateScratch);
    _startedScratching = false;
    _ticketSpent = false;
    _prizeGiven = false;
    StopAnimations();
    const Save::SaveGame* store = _hub.Context().Store;
    const int32_t level = store != nullptr ? store->PlayerData().Level : 1;
    _card = Scratch::Deal(level, GetEngine().GetRandom());
    _playable = TicketCount() > 0;
    ResetCells();
    _cover.Reset();
    _strokeAt.reset();
    PaintCover();
    if (_view.Cover != nullptr) {
        _view.Cover->SetActive(true);
    }
    if (_view.Hint != nullptr) {
        _view.Hint->SetActive(true);
    }
    ShowCount();
    if (_view.Card != nullptr) {
        Engine::Transform& card = _view.Card->GetTransform();
        card.LocalScale = Engine::Vec3(0.0f);
        _deal = Tweens().Scale(card, 1.0f, kDealSeconds).SetEase(Engine::Ease::OutBack);
    }
    _hub.SetPrizeText(false, 0, {}, Analytics::ItemTypes::None);
}

void ScratchCards::ResetCells() {
    for (int cell = 0; cell < Scratch::kCells; ++cell) {
        const auto at = static_cast<size_t>(cell);
        if (UI::Text* text = _view.CellTexts[at]) {
            text->String = Localization::LocalizationManager::FormatNumber(_card.Amount(cell));
            text->Color = Colors::Ink;
        }
        if (UI::Image* face = _view.CellFaces[at]) {
            face->Color = Colors::Plain;
        }
        if (UI::Image* picture = _view.CellPictures[at]) {
            picture->Color = Color(1.0f);
        }
    }
}

std::optional<Vec2> ScratchCards::CoverPoint(Vec2 canvasPoint) const {
    if (_view.Cover == nullptr) {
        return std::nullopt;
    }
    const auto* rect = _view.Cover->GetComponent<UI::RectTransform>();
    if (rect == nullptr) {
        return std::nullopt;
    }
    const std::optional<Vec2> local = rect->CanvasToLocal(canvasPoint);
    if (!local) {
        return std::nullopt;
    }
    // Its own space is relative to its pivot; the zones are counted from its centre.
    return *local - rect->LocalRect().Center();
}

void ScratchCards::Update() {
    if (!CanScratch()) {
        _strokeAt.reset();
        return;
    }
    const Engine::Input& input = GetEngine().GetInput();
    std::optional<Engine::Touch> touch;
    if (_strokeAt) {
        touch = input.FindTouch(_finger);
    }
    if (!touch && input.TouchCount() > 0) {
        touch = input.GetTouch(0);
        _strokeAt.reset();
    }
    if (!touch) {
        _strokeAt.reset();
        return;
    }
    _finger = touch->FingerId;
    const std::optional<Vec2> point = CoverPoint(touch->Position);
    if (!point) {
        _strokeAt.reset();
        return;
    }
    Scratch(_strokeAt, *point);
    const bool lifted =
        touch->Phase == Engine::TouchPhase::Ended || touch->Phase == Engine::TouchPhase::Canceled;
    if (lifted || !CanScratch()) {
        _strokeAt.reset();
    } else {
        _strokeAt = *point;
    }
}

void ScratchCards::Scratch(std::optional<Vec2> from, Vec2 to) {
    const Vec2 start = from.value_or(to);
    if (!_cover.Crosses(start.x, start.y, to.x, to.y)) {
        return;
    }
    if (!_startedScratching) {
        BeginPlay();
    }
    EraseAlong(start, to);
    if (_cover.Inside(to.x, to.y) && glm::distance(_lastInitPos, to) > kMarkSpacing) {
        SoundManager::PlayScratch(to.x < _lastInitPos.x);
        _lastInitPos = to;
    }
    // Every zone on the line between the two frames' points counts, however fast the stroke.
    _cover.Scratch(start.x, start.y, to.x, to.y);
    if (_cover.ReadyToSettle()) {
        GiveReward();
    }
}

void ScratchCards::BeginPlay() {
    _startedScratching = true;
    if (Events::EventBus* bus = _hub.Context().Events) {
        bus->Raise(Events::MiniGameStarted{MiniGameType::Scratch});
    }
    _hub.OnStartedMiniGame();
    // The ticket goes and the prize is kept before the first stroke shows any of the card, so
    // the card is paid even if the game dies before its coins land.
    if (Save::MinigameData* tickets = Tickets(); tickets != nullptr && tickets->Scratch > 0) {
        const bool firstOfFullSet = tickets->Scratch == 2;
        _ticketSpent = true;
        tickets->ChangeScratches(-1);
        if (firstOfFullSet) {
            _hub.SetLastPlayTime(MiniGameType::Scratch);
            _hub.ResetNotifications();
        }
    }
    _hub.KeepDecidedPrize(MiniGameType::Scratch, _card.Prize);
}

void ScratchCards::GiveReward() {
    if (_prizeGiven) {
        return;
    }
    _prizeGiven = true;
    SoundManager::PlayAudio(SoundManager::Audio::ScratchWin);
    if (_view.Cover != nullptr) {
        _view.Cover->SetActive(false);
    }
    if (_view.Hint != nullptr) {
        _view.Hint->SetActive(false);
    }
    _strokeAt.reset();
    for (int cell = 0; cell < Scratch::kCells; ++cell) {
        const auto at = static_cast<size_t>(cell);
        const bool wins = std::find(_card.PrizeCells.begin(), _card.PrizeCells.end(), cell) !=
                          _card.PrizeCells.end();
        if (wins) {
            continue;
        }
        // The losing cells fade back into the card; the three winning ones blink in gold.
        if (UI::Text* text = _view.CellTexts[at]) {
            text->Color = Colors::InkMuted;
        }
        if (UI::Image* face = _view.CellFaces[at]) {
            face->Color = Colors::CardStripe;
        }
        if (UI::Image* picture = _view.CellPictures[at]) {
            picture->Color = kDimmed;
        }
    }
    std::vector<Vec2> from;
    for (size_t k = 0; k < _card.PrizeCells.size(); ++k) {
        const int cell = _card.PrizeCells[k];
        Blink(k);
        if (UI::Text* text = _view.CellTexts[static_cast<size_t>(cell)]) {
            if (const auto* rect = text->GetGameObject().GetComponent<UI::RectTransform>()) {
                from.push_back(rect->CanvasRect().Center());
            }
        }
    }
    _nextPending = true;
    Invoke(&ScratchCards::NextCard, kNextCardSeconds);
    ShowCount();
    _hub.SetPrizeText(true, _card.Prize, std::move(from), Analytics::ItemTypes::Scratch);
}

void ScratchCards::Blink(size_t copy) {
    UI::Image* face = _view.CellFaces[static_cast<size_t>(_card.PrizeCells[copy])];
    if (face == nullptr) {
        return;
    }
    Engine::TweenHandle& blink = _blinks[copy];
    blink.Kill();
    face->Color = Colors::Gold;
    blink = Tweens()
                .To<Color>(
                    *this, [face] { return face->Color; },
                    [face](const Color& c) { face->Color = c; }, Colors::Flash, kBlinkSeconds)
                .SetLoops(-1, Engine::LoopType::Yoyo);
}

void ScratchCards::NextCard() {
    _nextPending = false;
    ShowTimerIfAvailable();
    if (TicketCount() > 0) {
        GenerateNewScratch();
    }
}

void ScratchCards::ShowTimerIfAvailable() {
    _hub.SetPrizeText(false, 0, {}, Analytics::ItemTypes::None);
    if (TicketCount() <= 0) {
        if (!_timerShown) {
            _hub.StartCountdown(MiniGameType::Scratch);
        }
        _timerShown = true;
        if (_view.TimerText != nullptr) {
            _view.TimerText->String = _hub.TimeText(MiniGameType::Scratch);
        }
    } else {
        _timerShown = false;
    }
    if (_view.Timer != nullptr) {
        _view.Timer->SetActive(_timerShown);
    }
    SetAdButton();
}

void ScratchCards::ShowCount() {
    const int32_t held = TicketCount() + (_ticketSpent && !_prizeGiven ? 1 : 0);
    if (_view.Count != nullptr) {
        _view.Count->SetActive(held > 0 && !_prizeGiven);
    }
    if (held > 0 && _view.CountText != nullptr) {
        _view.CountText->String = "x" + std::to_string(held);
    }
}

void ScratchCards::SetScratchCountText() {
    ShowCount();
    const int32_t n = TicketCount();
    if (n > 0) {
        // Tickets came (the refill or the ad): the countdown and the offer have done their
        // work, and the card waiting for them plays, or a new one comes after a settled one.
        if (_timerShown) {
            _timerShown = false;
            if (_view.Timer != nullptr) {
                _view.Timer->SetActive(false);
            }
        }
        SetAdButton();
        if (_prizeGiven && !_nextPending) {
            GenerateNewScratch();
        } else if (!_startedScratching) {
            _playable = true;
        }
    } else if (!_startedScratching) {
        // The card in play was already paid for; only a card not yet begun waits for tickets.
        _playable = false;
    }
}

IRewardedAds* ScratchCards::Ads() const {
    if (_ads != nullptr) {
        return _ads;
    }
    if (AdsController* ads = _hub.Context().Ads) {
        return ads;
    }
    return AdsController::Instance();
}

void ScratchCards::SetAdButton() {
    if (_view.AdButton == nullptr) {
        return;
    }
    Engine::GameObject& button = _view.AdButton->GetGameObject();
    const Save::MinigameData* tickets = Tickets();
    const bool offer = tickets != nullptr && tickets->Scratch <= 0 && !tickets->ScratchWatched;
    if (!offer) {
        button.SetActive(false);
        return;
    }
    const IRewardedAds* ads = Ads();
    if (ads != nullptr && ads->IsRewardedLoaded()) {
        button.SetActive(true);
    }
}

void ScratchCards::EnableAdButton() {
    SetAdButton();
}

void ScratchCards::OnAdButtonClicked() {
    IRewardedAds* ads = Ads();
    if (ads == nullptr || !ads->IsRewardedLoaded()) {
        return;
    }
    // The cards are the player's even if the game is closed before the reward arrives.
    Save::SaveGame* store = _hub.Context().Store;
    Events::EventBus* bus = _hub.Context().Events;
    ads->ShowRewarded([store, bus] {
        if (store == nullptr) {
            return;
        }
        Save::MinigameData& tickets = store->MiniGameData();
        if (tickets.ScratchWatched) {
            return;
        }
        tickets.SetAdWatched(MiniGameType::Scratch, true);
        tickets.ChangeScratches(Scratch::kAdCards);
        if (bus != nullptr) {
            bus->Raise(Events::AdWatched{Events::AdPlacement::ScratchCards});
        }
        // A shown game deals its new card as the tickets arrive.
    });
}

void ScratchCards::PaintCover() {
    if (_pixels.empty()) {
        return;
    }
    // Brushed silver foil: a diagonal sheen with fine stripes across it.
    const Color light{0.86f, 0.88f, 0.91f, 1.0f};
    const Color dark{0.58f, 0.62f, 0.67f, 1.0f};
    const float n = static_cast<float>(kCoverPixels);
    for (int32_t y = 0; y < kCoverPixels; ++y) {
        for (int32_t x = 0; x < kCoverPixels; ++x) {
            const float t = static_cast<float>(x + y) / (2.0f * n);
            const float sheen = 0.5f + 0.5f * std::cos(t * 6.2831853f * 1.5f);
            Color c = Mix(dark, light, sheen);
            if ((x - y + 4 * kCoverPixels) % 14 < 2) {
                c = Mix(c, Color(1.0f), 0.25f);
            }
            const size_t at = (static_cast<size_t>(y) * kCoverPixels + static_cast<size_t>(x)) * 4;
            _pixels[at] = static_cast<uint8_t>(c.r * 255.0f);
            _pixels[at + 1] = static_cast<uint8_t>(c.g * 255.0f);
            _pixels[at + 2] = static_cast<uint8_t>(c.b * 255.0f);
            _pixels[at + 3] = 255;
        }
    }
    Upload(0, 0, kCoverPixels - 1, kCoverPixels - 1);
}

void ScratchCards::EraseAlong(Vec2 from, Vec2 to) {
    if (_pixels.empty()) {
        return;
    }
    // In texture pixels, rows from the top.
    const float scale = static_cast<float>(kCoverPixels) / kCoverSide;
    const float half = kCoverSide / 2.0f;
    const Vec2 a{(from.x + half) * scale, (half - from.y) * scale};
    const Vec2 b{(to.x + half) * scale, (half - to.y) * scale};
    const float radius = kBrushRadius * scale;
    constexpr float kEdge = 1.5f;
    const auto clampPixel = [](float v) {
        return std::clamp(static_cast<int32_t>(std::floor(v)), 0, kCoverPixels - 1);
    };
    const int32_t x0 = clampPixel(std::min(a.x, b.x) - radius);
    const int32_t x1 = clampPixel(std::max(a.x, b.x) + radius);
    const int32_t y0 = clampPixel(std::min(a.y, b.y) - radius);
    const int32_t y1 = clampPixel(std::max(a.y, b.y) + radius);
    if (std::max(a.x, b.x) + radius < 0.0f || std::min(a.x, b.x) - radius >= kCoverPixels ||
        std::max(a.y, b.y) + radius < 0.0f || std::min(a.y, b.y) - radius >= kCoverPixels) {
        return;
    }
    const Vec2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float t =
                length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
            const float d = glm::distance(p, a + ab * t);
            const size_t at = (static_cast<size_t>(y) * kCoverPixels + static_cast<size_t>(x)) * 4;
            if (d < radius) {
                const float keep = std::clamp((d - (radius - kEdge)) / kEdge, 0.0f, 1.0f);
                _pixels[at + 3] = std::min(_pixels[at + 3], static_cast<uint8_t>(keep * 255.0f));
            }
        }
    }
    Upload(x0, y0, x1, y1);
}

Engine::GameObject& BuildScratchCards(Engine::World& world, Engine::GameObject& parent,
                                      IMiniGameHub& hub) {
    using namespace SceneKit;
    Engine::GameObject& view = MakeStretched(world, parent, "ScratchMiniGame");
    ScratchCards::View parts;

    Engine::GameObject& hint = MakeElement(world, view, "Hint", {0, 700}, {1000, 110});
    parts.Hint = &hint;
    AddText(hint, Localized("scratchHint"), Theme::TextSize::Caption).Color = Colors::OnFelt;

    Engine::GameObject& count = MakeElement(world, view, "Count", {0, 590}, {300, 100});
    AddImage(MakeElement(world, count, "Icon", {-70, 0}, {96, 96}), "menu/mini_scratch");
    parts.CountText = &AddText(MakeElement(world, count, "Text", {60, 0}, {160, 100}), "",
                               Theme::TextSize::Title);
    parts.CountText->Color = Colors::OnFelt;
    parts.Count = &count;

    Engine::GameObject& card = MakeElement(world, view, "Card", {0, 0}, {kCardSide, kCardSide});
    AddShadow(world, card);
    AddFrame(card, Theme::Art::Card, Theme::Art::CardBorder, Colors::Card);
    parts.Card = &card;
    for (int cell = 0; cell < Scratch::kCells; ++cell) {
        const auto at = static_cast<size_t>(cell);
        Engine::GameObject& element = MakeElement(world, card, "Cell" + std::to_string(cell),
                                                  CellOffset(cell), {kCell, kCell});
        parts.CellFaces[at] = &element.AddComponent<UI::Image>();
        parts.CellFaces[at]->RaycastTarget = false;
        parts.CellPictures[at] =
            &AddImage(MakeElement(world, element, "Picture", {0, 40}, {130, 130}), kCoinsSprite);
        parts.CellTexts[at] = &AddText(MakeElement(world, element, "Amount", {0, -75}, {250, 80}),
                                       "", Theme::TextSize::Body);
    }
    Engine::GameObject& cover = MakeElement(world, card, "Cover", {0, 0},
                                            {ScratchCards::kCoverSide, ScratchCards::kCoverSide});
    parts.Cover = &cover;
    const float tile = ScratchCards::kCoverSide / static_cast<float>(ScratchCards::kTiles);
    for (int32_t row = 0; row < ScratchCards::kTiles; ++row) {
        for (int32_t column = 0; column < ScratchCards::kTiles; ++column) {
            const Vec2 at{
                tile * (static_cast<float>(column) + 0.5f) - ScratchCards::kCoverSide / 2.0f,
                ScratchCards::kCoverSide / 2.0f - tile * (static_cast<float>(row) + 0.5f)};
            UI::Image& image =
                MakeElement(world, cover,
                            "Tile" + std::to_string(row * ScratchCards::kTiles + column), at,
                            {tile, tile})
                    .AddComponent<UI::Image>();
            image.RaycastTarget = false;
            parts.Tiles[static_cast<size_t>(row * ScratchCards::kTiles + column)] = &image;
        }
    }
    // Bands across the cover, one per row of zones from the top, for scripts to stroke along.
    const float unit = ScratchCards::kCoverSide / static_cast<float>(Scratch::kZoneSide);
    for (int row = 0; row < Scratch::kZoneSide; ++row) {
        MakeElement(world, cover, "Row" + std::to_string(row),
                    {0, ScratchCards::kCoverSide / 2.0f - unit * (static_cast<float>(row) + 0.5f)},
                    {ScratchCards::kCoverSide, unit});
    }

    Engine::GameObject& timer = MakeElement(world, view, "Timer", {0, -590}, {900, 130});
    AddText(MakeElement(world, timer, "Caption", {0, 30}, {900, 60}), Localized("nextScratch"),
            Theme::TextSize::Caption)
        .Color = Colors::OnFelt;
    parts.TimerText =
        &AddText(MakeElement(world, timer, "Text", {0, -35}, {900, 70}), "", Theme::TextSize::Body);
    parts.TimerText->Color = Colors::Gold;
    parts.Timer = &timer;
    timer.SetActive(false);

    UI::Button& ad =
        MakeButton(world, view, "AdButton", Localized("adScratch"), {0, -780}, {960, 150});
    parts.AdButton = &ad;
    ad.GetGameObject().SetActive(false);

    view.SetActive(false);
    auto& game = view.AddComponent<ScratchCards>(hub, parts);
    ad.OnClick.AddListener(game, [&game] { game.OnAdButtonClicked(); });
    return view;
}

}  // namespace Tesk::App
