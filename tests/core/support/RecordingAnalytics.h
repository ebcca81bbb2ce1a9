#pragma once

#include <string>
#include <vector>

#include "core/analytics/Analytics.h"

namespace Tesk::Testing {

/// Records every analytics call as one readable line.
class RecordingAnalytics : public Analytics::IAnalyticsSink {
public:
    std::vector<std::string> Lines;

    void SendCustomEvent(std::string_view name, std::string_view param, std::string_view s,
                         double d, int32_t i) override {
        std::string line = "custom " + std::string(name);
        if (!param.empty()) {
            line += " " + std::string(param) + "=";
            line += !s.empty()                  ? std::string(s)
                    : d != Analytics::kNoDouble ? std::to_string(d)
                                                : std::to_string(i);
        }
        Lines.push_back(line);
    }
    void SendMoneyEarnEvent(Analytics::ItemTypes item, Analytics::Currency c, double v) override {
        Lines.push_back("earn " + std::string(Analytics::ItemTypeName(item)) + " " +
                        std::string(Analytics::CurrencyName(c)) + " " + Number(v));
    }
    void SendMoneySpendEvent(Analytics::ItemTypes item, Analytics::Currency c, double v) override {
        Lines.push_back("spend " + std::string(Analytics::ItemTypeName(item)) + " " +
                        std::string(Analytics::CurrencyName(c)) + " " + Number(v));
    }
    void SendDesignEvent(std::string_view name, float value) override {
        Lines.push_back("design " + std::string(name) + " " + Number(value));
    }
    void SendResourcesEvent(Analytics::ResourceFlow flow, std::string_view currency, float amount,
                            std::string_view itemType, std::string_view id) override {
        Lines.push_back(std::string(flow == Analytics::ResourceFlow::Source ? "source " : "sink ") +
                        std::string(currency) + " " + Number(amount) + " " + std::string(itemType) +
                        " " + std::string(id));
    }
    void SendCustomEventParam(std::string_view name,
                              const Analytics::CustomParams& params) override {
        Lines.push_back("custom " + std::string(name) +
                        Fields(params.EventParams, params.ParamValueStrings));
    }
    void SendDesignEvent(std::string_view name, const std::vector<std::string>& fields,
                         const std::vector<std::string>& values) override {
        Lines.push_back("design " + std::string(name) + Fields(fields, values));
    }
    void SendProgressionEvent(std::string_view progression, std::string_view p1,
                              std::string_view p2, std::string_view p3, int32_t score) override {
        std::string line = "progression " + std::string(progression);
        for (std::string_view level : {p1, p2, p3}) {
            if (!level.empty()) {
                line += " " + std::string(level);
            }
        }
        if (score != -1) {
            line += " score=" + std::to_string(score);
        }
        Lines.push_back(line);
    }

    void SendAdImpressionEvent(std::string_view platform, std::string_view format,
                               std::string_view currency, double micros) override {
        Lines.push_back("impression " + std::string(platform) + " " + std::string(format) + " " +
                        std::string(currency) + " " + Number(micros));
    }

private:
    static std::string Fields(const std::vector<std::string>& names,
                              const std::vector<std::string>& values) {
        std::string out;
        for (size_t i = 0; i < names.size(); ++i) {
            out += " " + names[i] + "=" + (i < values.size() ? values[i] : std::string("?"));
        }
        return out;
    }
    static std::string Number(double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') {
            s.pop_back();
        }
        return s;
    }
};

}  // namespace Tesk::Testing
