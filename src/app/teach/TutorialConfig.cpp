#include "app/teach/TutorialConfig.h"

#include <algorithm>

#include "core/config/JsonFields.h"

namespace Tesk::App {
namespace {

using namespace Configuration::Detail;

constexpr std::string_view kFile = "tutorial.json";
constexpr std::array<std::string_view, 5> kTypeNames{"Text", "Show", "ForceClick", "AskWannaPlay",
                                                     "End"};

bool Has(const Json& object, std::string_view key) {
    return object.find(key) != object.end();
}

TutorialActionType ReadType(const Json& step, const std::string& where) {
    const std::string name = ReadName(step, "Type", where);
    for (size_t i = 0; i < kTypeNames.size(); ++i) {
        if (name == kTypeNames[i]) {
            return static_cast<TutorialActionType>(i);
        }
    }
    Fail(where, "Type \"" + name + "\" is none of Text, Show, ForceClick, AskWannaPlay, End");
}

std::string ReadString(const Json& step, std::string_view key, const std::string& where) {
    if (!Has(step, key)) {
        return {};
    }
    const Json& value = step.at(std::string(key));
    if (!value.is_string()) {
        Fail(where, std::string(key) + " must be a string, not " + Describe(value));
    }
    return value.get<std::string>();
}

bool ReadFlag(const Json& step, std::string_view key, const std::string& where) {
    return Has(step, key) && ReadBool(step, key, where);
}

std::vector<int32_t> ReadFaces(const Json& array, std::string_view key, const std::string& where,
                               int32_t min, int32_t max) {
    std::vector<int32_t> out;
    for (const Json& value : array) {
        if (!value.is_number_integer() || value.get<int64_t>() < min ||
            value.get<int64_t>() > max) {
            Fail(where, std::string(key) + " holds " + Describe(value) +
                            ", not a whole number from " + std::to_string(min) + " to " +
                            std::to_string(max));
        }
        out.push_back(value.get<int32_t>());
    }
    return out;
}

TutorialAction ReadAction(const Json& step, size_t index) {
    const std::string where = std::string(kFile) + ": " + EntryName("Actions", index, step);
    RequireObject(step, where);
    RejectUnknownMembers(step,
                         {"Name", "Text", "Type", "ClickableCount", "Objects", "IsRoll",
                          "ResetDiePositions", "ClickableDie", "BubblePos", "Rolls"},
                         where);
    TutorialAction action;
    action.Name = ReadName(step, "Name", where);
    action.Type = ReadType(step, where);
    action.Text = ReadString(step, "Text", where);
    action.IsRoll = ReadFlag(step, "IsRoll", where);
    action.ResetDiePositions = ReadFlag(step, "ResetDiePositions", where);

    const std::string bubble = Has(step, "BubblePos") ? ReadName(step, "BubblePos", where) : "Top";
    if (bubble == "Top" || bubble == "Middle") {
        action.BubblePos = bubble == "Top" ? BubblePosition::Top : BubblePosition::Middle;
    } else {
        Fail(where, "BubblePos \"" + bubble + "\" is neither Top nor Middle");
    }

    if (Has(step, "Objects")) {
        for (const Json& path : ReadArray(step, "Objects", where)) {
            if (!path.is_string() || path.get_ref<const std::string&>().empty()) {
                Fail(where, "Objects holds " + Describe(path) + ", not a scene path");
            }
            action.Objects.push_back(path.get<std::string>());
        }
    }
    if (Has(step, "ClickableDie")) {
        action.ClickableDie =
            ReadFaces(ReadArray(step, "ClickableDie", where), "ClickableDie", where, 0, 4);
        std::vector<int32_t> sorted = action.ClickableDie;
        std::ranges::sort(sorted);
        if (std::ranges::adjacent_find(sorted) != sorted.end()) {
            Fail(where, "ClickableDie names a die twice");
        }
    }

    const bool showsObjects =
        action.Type == TutorialActionType::Show || action.Type == TutorialActionType::ForceClick;
    if (!showsObjects && !action.Objects.empty()) {
        Fail(where, "Objects are only lifted by Show and ForceClick steps");
    }
    if (action.Type == TutorialActionType::ForceClick) {
        if (action.Objects.empty()) {
            Fail(where, "a ForceClick step needs Objects to press");
        }
        const auto count = static_cast<int32_t>(action.Objects.size());
        action.ClickableCount = ReadInt32(step, "ClickableCount", where, 1);
        // A pressed button stays disabled until the step ends, so each counts once.
        if (action.ClickableCount > count) {
            Fail(where, "ClickableCount " + std::to_string(action.ClickableCount) +
                            " is more than its " + std::to_string(count) + " Objects");
        }
    } else if (Has(step, "ClickableCount")) {
        Fail(where, "ClickableCount only counts the presses of a ForceClick step");
    }

    const bool presets = action.Type == TutorialActionType::ForceClick && action.IsRoll;
    if (presets) {
        const Json& rolls = Member(step, "Rolls", where);
        const std::vector<int32_t> faces =
            rolls.is_array() ? ReadFaces(rolls, "Rolls", where, 1, 6) : std::vector<int32_t>{};
        if (faces.size() != 5) {
            Fail(where, "Rolls must be 5 faces from 1 to 6");
        }
        std::ranges::copy(faces, action.Rolls.begin());
    } else if (Has(step, "Rolls")) {
        Fail(where, "Rolls are only preset by a ForceClick step with IsRoll");
    }
    return action;
}

TutorialConfig ReadConfig(const Json& document) {
    RejectUnknownMembers(document, {"Arrow", "Actions"}, kFile);
    TutorialConfig config;
    const std::string arrowWhere = std::string(kFile) + ": Arrow";
    const Json& arrow = Member(document, "Arrow", kFile);
    RequireObject(arrow, arrowWhere);
    RejectUnknownMembers(arrow, {"AnimSpeed", "YDiff"}, arrowWhere);
    const double speed = ReadNumber(arrow, "AnimSpeed", arrowWhere);
    if (speed <= 0.0) {
        Fail(arrowWhere, "AnimSpeed must be above 0");
    }
    config.Arrow.AnimSpeed = static_cast<float>(speed);
    config.Arrow.YDiff = static_cast<float>(ReadNumber(arrow, "YDiff", arrowWhere));

    const Json& actions = ReadArray(document, "Actions", kFile);
    int prompts = 0;
    for (size_t i = 0; i < actions.size(); ++i) {
        config.Actions.push_back(ReadAction(actions[i], i));
        prompts += config.Actions.back().Type == TutorialActionType::AskWannaPlay ? 1 : 0;
    }
    // The prompt's answer is what completes the tutorial: without it a new player would meet
    // the lesson at every start.
    if (prompts != 1) {
        Fail(kFile,
             "Actions must hold exactly one AskWannaPlay step, not " + std::to_string(prompts));
    }
    return config;
}

}  // namespace

std::string_view TutorialActionTypeName(TutorialActionType type) {
    const auto index = static_cast<size_t>(type);
    return index < kTypeNames.size() ? kTypeNames[index] : "?";
}

Expected<TutorialConfig> ParseTutorialConfig(std::string_view text) {
    try {
        return ReadConfig(ParseDocument(kFile, text));
    } catch (const ConfigFault& fault) {
        return Expected<TutorialConfig>::Fail(fault.what());
    } catch (const Json::exception& e) {
        return Expected<TutorialConfig>::Fail(std::string(kFile) + ": " + e.what());
    }
}

}  // namespace Tesk::App
