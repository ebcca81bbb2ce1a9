#include "services/localization/SerializationHandler.h"

#include <set>
#include <stdexcept>

namespace Tesk::Localization {

nlohmann::json SerializationHandler::ParseStrict(const std::string& text) {
    using Json = nlohmann::json;
    // One set of member names per object being read; the callback sees a document's events
    // in order, so the innermost open object is the last one.
    std::vector<std::set<std::string>> open;
    std::string duplicate;
    const Json::parser_callback_t watch = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                open.emplace_back();
                break;
            case Json::parse_event_t::object_end:
                if (!open.empty()) {
                    open.pop_back();
                }
                break;
            case Json::parse_event_t::key:
                if (!open.empty() && !open.back().insert(parsed.get<std::string>()).second &&
                    duplicate.empty()) {
                    duplicate = parsed.get<std::string>();
                }
                break;
            default:
                break;
        }
        return true;
    };
    Json document;
    try {
        document = Json::parse(text, watch);
    } catch (const Json::parse_error& e) {
        // The library's text carries the byte position.
        throw std::runtime_error(std::string("not valid JSON: ") + e.what());
    }
    if (!duplicate.empty()) {
        throw std::runtime_error("the member \"" + duplicate + "\" is given twice");
    }
    return document;
}

}  // namespace Tesk::Localization
