#include "services/remoteconfig/RemoteConfig.h"

#include "services/MainThreadAnswer.h"

namespace Tesk::RemoteConfig {

void NoRemoteConfig::Fetch(double, std::function<void(bool fetched)> done) {
    AnswerOnMainThread(_mainThread, std::move(done), false);
}

void NoRemoteConfig::Activate(std::function<void(bool changed)> done) {
    AnswerOnMainThread(_mainThread, std::move(done), false);
}

std::optional<std::string> NoRemoteConfig::Value(std::string_view) const {
    return std::nullopt;
}

}  // namespace Tesk::RemoteConfig
