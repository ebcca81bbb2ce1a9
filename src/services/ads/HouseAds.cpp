#include "services/ads/HouseAds.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "core/log/Log.h"
#include "core/util/AtomicFile.h"
#include "core/util/Json.h"

namespace Tesk::Ads {
namespace {

constexpr std::string_view kAccents[] = {"gold", "action", "player", "opponent"};
constexpr size_t kMaxCardsBytes = 256u << 10;

enum class Phase : int32_t { New, Loading, Loaded, Showing, Done, Failed };

/// What an advertisement shares with the jobs it gives the worker and with its card on
/// screen, either of which may outlive it.
struct AdState {
    ListenerSlot Listener;
    std::atomic<Phase> At{Phase::New};
};

void RaiseOn(IAdWorker& worker, const std::shared_ptr<AdState>& state,
             std::function<void(IRewardedAdListener&)> signal) {
    worker.Post(0.0, [state, signal = std::move(signal)] { state->Listener.Raise(signal); });
}

std::string Member(const nlohmann::json& card, const char* name, std::string& error) {
    const auto it = card.find(name);
    if (it == card.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
        error = std::string("a card needs a text \"") + name + "\"";
        return {};
    }
    return it->get<std::string>();
}

}  // namespace

/// One house advertisement: loads on the worker, shows a card through the service's screen.
class HouseAd final : public IRewardedAd {
public:
    explicit HouseAd(HouseAdService& service) : _service(service) {}
    ~HouseAd() override { _state->Listener.Set(nullptr); }

    void SetListener(IRewardedAdListener* listener) override { _state->Listener.Set(listener); }

    void Load() override {
        Phase expected = _state->At.load();
        if (expected != Phase::New && expected != Phase::Failed) {
            return;
        }
        _state->At = Phase::Loading;
        const HouseAdSettings& settings = _service._settings;
        const bool fails = settings.FailureRate > 0.0 &&
                           static_cast<double>(_service._random.Value()) < settings.FailureRate;
        _service._worker->Post(settings.LoadSeconds, [state = _state, fails] {
            Phase loading = Phase::Loading;
            if (!state->At.compare_exchange_strong(loading,
                                                   fails ? Phase::Failed : Phase::Loaded)) {
                return;
            }
            state->Listener.Raise([fails](IRewardedAdListener& l) {
                if (fails) {
                    l.OnFailedToLoad(AdError{3, "no house advertisement to show"});
                } else {
                    l.OnLoaded();
                }
            });
        });
    }

    bool IsLoaded() const override {
        const Phase at = _state->At.load();
        return at == Phase::Loaded || at == Phase::Showing;
    }

    void Show() override {
        IAdWorker& worker = *_service._worker;
        const Phase at = _state->At.load();
        if (at != Phase::Loaded) {
            const std::string why = at == Phase::Showing ? "the advertisement is showing"
                                                         : "no advertisement is loaded";
            RaiseOn(worker, _state, [why](IRewardedAdListener& l) {
                l.OnFailedToShow(AdError{1, why});
            });
            return;
        }
        std::vector<HouseAdCard>& cards = _service._cards;
        const HouseAdCard card =
            cards.empty() ? BuiltInHouseAdCard() : cards[_service._nextCard++ % cards.size()];
        _state->At = Phase::Showing;
        auto ended = [state = _state, worker = _service._worker](bool watched) {
            state->At = Phase::Done;
            RaiseOn(*worker, state, [watched](IRewardedAdListener& l) {
                if (watched) {
                    l.OnEarnedReward();
                }
                l.OnClosed();
            });
        };
        if (!_service._screen.Show(card, _service._settings.ShowSeconds, std::move(ended))) {
            _state->At = Phase::Loaded;
            RaiseOn(worker, _state, [](IRewardedAdListener& l) {
                l.OnFailedToShow(AdError{2, "the advertisement cannot be shown now"});
            });
            return;
        }
        RaiseOn(worker, _state, [](IRewardedAdListener& l) {
            l.OnOpening();
            l.OnPaid(AdValue{0, "USD", 0});
        });
    }

private:
    HouseAdService& _service;
    std::shared_ptr<AdState> _state = std::make_shared<AdState>();
};

Expected<std::vector<HouseAdCard>> ReadHouseAdCards(std::string_view json) {
    using Result = Expected<std::vector<HouseAdCard>>;
    Expected<nlohmann::json> document = ParseJsonObject(json);
    if (!document) {
        return Result::Fail(document.Error());
    }
    const auto list = document.Value().find("cards");
    if (list == document.Value().end() || !list->is_array() || list->empty()) {
        return Result::Fail("\"cards\" must be a list of at least one card");
    }
    std::vector<HouseAdCard> cards;
    for (const nlohmann::json& entry : *list) {
        if (!entry.is_object()) {
            return Result::Fail("a card must be an object");
        }
        std::string error;
        HouseAdCard card{Member(entry, "id", error), Member(entry, "title", error),
                         Member(entry, "text", error), Member(entry, "art", error),
                         Member(entry, "accent", error)};
        if (!error.empty()) {
            return Result::Fail(error);
        }
        if (std::ranges::find(kAccents, card.Accent) == std::end(kAccents)) {
            return Result::Fail("card \"" + card.Id + "\": unknown accent \"" + card.Accent + "\"");
        }
        cards.push_back(std::move(card));
    }
    return cards;
}

HouseAdCard BuiltInHouseAdCard() {
    return {"rules", "houseAdRulesTitle", "houseAdRulesText", "menu/rules", "player"};
}

std::vector<HouseAdCard> LoadHouseAdCards(const std::filesystem::path& file) {
    auto bytes = AtomicFile::ReadIfExists(file, kMaxCardsBytes);
    std::string problem;
    if (!bytes) {
        problem = bytes.Error();
    } else if (!bytes.Value()) {
        problem = "no such file";
    } else {
        const std::vector<uint8_t>& raw = *bytes.Value();
        auto cards = ReadHouseAdCards(
            std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
        if (cards) {
            return std::move(cards).Value();
        }
        problem = cards.Error();
    }
    Log::Warning("House advertisements: " + file.string() + " cannot be read (" + problem +
                 "); showing the built-in card");
    return {BuiltInHouseAdCard()};
}

HouseAdService::HouseAdService(HouseAdSettings settings, std::vector<HouseAdCard> cards,
                               IHouseAdScreen& screen, std::shared_ptr<IAdWorker> worker)
    : _settings(settings),
      _cards(std::move(cards)),
      _screen(screen),
      _worker(std::move(worker)),
      _random(settings.Seed) {}

void HouseAdService::Initialize(std::function<void()> completed) {
    if (completed) {
        _worker->Post(0.0, std::move(completed));
    }
}

std::unique_ptr<IRewardedAd> HouseAdService::CreateRewardedAd(const std::string& /*adUnitId*/) {
    return std::make_unique<HouseAd>(*this);
}

}  // namespace Tesk::Ads
