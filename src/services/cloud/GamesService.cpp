#include "services/cloud/GamesService.h"

#include "services/MainThreadAnswer.h"

namespace Tesk::Cloud {
namespace {

constexpr const char* kNotSignedIn = "not signed in to a games service";

template <class T>
void Refuse(Engine::MainThreadQueue& mainThread, std::function<void(Expected<T>)> done) {
    AnswerOnMainThread(mainThread, std::move(done), Expected<T>::Fail(kNotSignedIn));
}

}  // namespace

void OfflineGamesService::SignIn(std::function<void(bool signedIn)> done) {
    AnswerOnMainThread(_mainThread, std::move(done), false);
}

void OfflineGamesService::OpenSavedGame(const std::string&,
                                        std::function<void(Expected<SavedGame>)> done) {
    Refuse(_mainThread, std::move(done));
}

void OfflineGamesService::ReadSavedGame(const SavedGame&,
                                        std::function<void(Expected<std::vector<uint8_t>>)> done) {
    Refuse(_mainThread, std::move(done));
}

void OfflineGamesService::CommitSavedGame(const SavedGame&, std::vector<uint8_t>, double,
                                          std::function<void(Expected<void>)> done) {
    Refuse(_mainThread, std::move(done));
}

}  // namespace Tesk::Cloud
