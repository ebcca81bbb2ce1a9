#include "services/remoteconfig/CountryLookup.h"

#include "services/MainThreadAnswer.h"

namespace Tesk::RemoteConfig {

void OfflineCountryLookup::Lookup(std::function<void(Expected<std::string> country)> done) {
    AnswerOnMainThread(_mainThread, std::move(done),
                       Expected<std::string>::Fail("offline: the country is not known"));
}

}  // namespace Tesk::RemoteConfig
