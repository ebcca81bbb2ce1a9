#include "core/reminders/ReminderPlan.h"

#include <array>
#include <charconv>

#include "core/math/Random.h"
#include "core/minigames/MiniGames.h"
#include "core/save/MinigameData.h"

namespace Tesk::Reminders {
namespace {

constexpr std::string_view kGeneralTitles[] = {"reminderGeneralTitle1", "reminderGeneralTitle2",
                                               "reminderGeneralTitle3", "reminderGeneralTitle4",
                                               "reminderGeneralTitle5"};
constexpr std::string_view kSpinTitles[] = {"reminderSpinTitle1", "reminderSpinTitle2",
                                            "reminderSpinTitle3", "reminderSpinTitle4",
                                            "reminderSpinTitle5"};
constexpr std::string_view kScratchTitles[] = {"reminderScratchTitle1", "reminderScratchTitle2",
                                               "reminderScratchTitle3", "reminderScratchTitle4",
                                               "reminderScratchTitle5"};
constexpr std::string_view kSevenUpTitles[] = {"reminderSevenUpTitle1", "reminderSevenUpTitle2",
                                               "reminderSevenUpTitle3"};
constexpr std::string_view kGeneralTexts[] = {"reminderGeneralText1", "reminderGeneralText2"};
constexpr std::string_view kSpinTexts[] = {"reminderSpinText1", "reminderSpinText2"};
constexpr std::string_view kScratchTexts[] = {"reminderScratchText1", "reminderScratchText2"};
constexpr std::string_view kSevenUpTexts[] = {"reminderSevenUpText1", "reminderSevenUpText2"};

// Names as they stand in ids and intents, by the enum's value.
constexpr std::array<std::string_view, 4> kTypeNames = {"general", "spin", "scratch", "sevenup"};

std::optional<NotifType> TypeNamed(std::string_view name) {
    for (size_t i = 0; i < kTypeNames.size(); ++i) {
        if (kTypeNames[i] == name) {
            return static_cast<NotifType>(i);
        }
    }
    return std::nullopt;
}

bool IsType(NotifType type) {
    const auto value = static_cast<int32_t>(type);
    return value >= 0 && value < static_cast<int32_t>(kTypeNames.size());
}

// A whole number from the front of `text`, the rest left in `text`.
std::optional<int32_t> TakeIndex(std::string_view& text) {
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data()) {
        return std::nullopt;
    }
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return value;
}

}  // namespace

std::vector<Reminder> PlanReminders(const Save::MinigameData& data, double now) {
    using MiniGames::CooldownSeconds;
    std::vector<Reminder> plan;
    plan.reserve(6);
    // A game is reminded of once its full set has been broken into, when the set is back.
    if (data.SevenUp <= 4) {
        plan.push_back(
            {NotifType::SevenUp, data.LastSevenUpTime + CooldownSeconds(MiniGameType::SevenUp)});
    }
    if (data.Scratch <= 1) {
        plan.push_back(
            {NotifType::Scratch, data.LastScratchTime + CooldownSeconds(MiniGameType::Scratch)});
    }
    if (data.Spin < 1) {
        plan.push_back({NotifType::Spin, data.LastSpinTime + CooldownSeconds(MiniGameType::Spin)});
    }
    for (const double delay : kGeneralDelays) {
        plan.push_back({NotifType::General, now + delay});
    }
    return plan;
}

std::span<const std::string_view> TitleKeys(NotifType type) {
    switch (type) {
        case NotifType::General:
            return kGeneralTitles;
        case NotifType::Spin:
            return kSpinTitles;
        case NotifType::Scratch:
            return kScratchTitles;
        case NotifType::SevenUp:
            return kSevenUpTitles;
    }
    return {};
}

std::span<const std::string_view> TextKeys(NotifType type) {
    switch (type) {
        case NotifType::General:
            return kGeneralTexts;
        case NotifType::Spin:
            return kSpinTexts;
        case NotifType::Scratch:
            return kScratchTexts;
        case NotifType::SevenUp:
            return kSevenUpTexts;
    }
    return {};
}

Wording DrawWording(NotifType type, Random& random) {
    const auto titles = static_cast<int32_t>(TitleKeys(type).size());
    const auto texts = static_cast<int32_t>(TextKeys(type).size());
    Wording wording{type, 0, 0};
    wording.Title = random.Range(0, titles);
    wording.Text = random.Range(0, texts);
    return wording;
}

std::string ReminderId(const Wording& wording) {
    if (!IsType(wording.Type)) {
        return {};
    }
    return std::string(kTypeNames[static_cast<size_t>(wording.Type)]) + "." +
           std::to_string(wording.Title) + "." + std::to_string(wording.Text);
}

std::optional<Wording> ParseReminderId(std::string_view id) {
    const size_t dot = id.find('.');
    if (dot == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<NotifType> type = TypeNamed(id.substr(0, dot));
    std::string_view rest = id.substr(dot + 1);
    const std::optional<int32_t> title = TakeIndex(rest);
    if (!type || !title || rest.empty() || rest.front() != '.') {
        return std::nullopt;
    }
    rest.remove_prefix(1);
    const std::optional<int32_t> text = TakeIndex(rest);
    if (!text || !rest.empty() || *title < 0 ||
        *title >= static_cast<int32_t>(TitleKeys(*type).size()) || *text < 0 ||
        *text >= static_cast<int32_t>(TextKeys(*type).size())) {
        return std::nullopt;
    }
    return Wording{*type, *title, *text};
}

std::string IntentOf(NotifType type) {
    if (type == NotifType::General || !IsType(type)) {
        return "intent";
    }
    return "intent:" + std::string(kTypeNames[static_cast<size_t>(type)]);
}

MiniGameType GameOfIntent(std::string_view intent) {
    constexpr std::string_view kPrefix = "intent:";
    if (!intent.starts_with(kPrefix)) {
        return MiniGameType::None;
    }
    switch (TypeNamed(intent.substr(kPrefix.size())).value_or(NotifType::General)) {
        case NotifType::Spin:
            return MiniGameType::Spin;
        case NotifType::Scratch:
            return MiniGameType::Scratch;
        case NotifType::SevenUp:
            return MiniGameType::SevenUp;
        case NotifType::General:
            break;
    }
    return MiniGameType::None;
}

}  // namespace Tesk::Reminders
