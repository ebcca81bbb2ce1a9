#include "core/save/RecordJson.h"

#include <string>
#include <type_traits>

#include "core/save/RecordFields.h"

namespace Tesk::Save {
namespace {

using Json = nlohmann::ordered_json;

const char* EnumName(Difficulty d) {
    switch (d) {
        case Difficulty::Normal:
            return "Normal";
        case Difficulty::Hard:
            return "Hard";
        case Difficulty::Easy:
            break;
    }
    return "Easy";
}

const char* EnumName(PlayMode m) {
    switch (m) {
        case PlayMode::Multi:
            return "Multi";
        case PlayMode::Rooms:
            return "Rooms";
        case PlayMode::Solo:
            break;
    }
    return "Solo";
}

const char* EnumName(YatzyType t) {
    return t == YatzyType::Yatzy ? "Yatzy" : "Yahtzee";
}

template <typename T>
Json JsonObject(const T& record);

// Sets each visited member on a JSON object under its own name.
class JsonWriter {
public:
    explicit JsonWriter(Json& json) : _json(json) {}

    template <typename T>
    void operator()(std::string_view name, const T& value) {
        _json[std::string(name)] = Encode(value);
    }

    template <typename E>
    void operator()(std::string_view name, E value, EnumField) {
        _json[std::string(name)] = EnumName(value);
    }

    void operator()(std::string_view name, const InfNumber& value, SharedField) {
        _json[std::string(name)] = ToJson(value);
    }

private:
    template <typename T>
    static Json Encode(const T& value) {
        if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            return value ? Json(*value) : Json(nullptr);
        } else if constexpr (std::is_same_v<T, InfNumber>) {
            return ToJson(value);
        } else if constexpr (StoredClass<T>) {
            return JsonObject(value);
        } else {
            return Json(value);
        }
    }

    template <StoredClass T>
    static Json Encode(const std::vector<T>& items) {
        Json list = Json::array();
        for (const T& item : items) {
            list.push_back(JsonObject(item));
        }
        return list;
    }

    Json& _json;
};

template <typename T>
Json JsonObject(const T& record) {
    Json json;
    JsonWriter writer(json);
    RecordFields<T>::Visit(writer, record);
    return json;
}

}  // namespace

Json ToJson(const InfNumber& value) {
    Json j;
    j["text"] = value.ToString();
    j["exponent"] = value.RawExponent();
    j["precision"] = value.RawPrecision();
    return j;
}

Json ToJson(AnyConstRecord record) {
    return std::visit([](const auto* r) { return JsonObject(*r); }, record);
}

}  // namespace Tesk::Save
