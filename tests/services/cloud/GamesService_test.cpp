#include "services/cloud/GamesService.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/services/MainThreadQueue.h"

namespace Tesk::Cloud {
namespace {

TEST(GamesServiceStandIn, NoOneSignsInAndEverySavedGameRequestFailsInTheNextFrame) {
    Engine::MainThreadQueue mainThread;
    OfflineGamesService games(mainThread);
    std::optional<bool> signedIn;
    std::vector<std::string> errors;
    games.SignIn([&signedIn](bool answer) { signedIn = answer; });
    games.OpenSavedGame("save", [&errors](Expected<SavedGame> game) {
        errors.push_back(game ? "opened" : game.Error());
    });
    games.ReadSavedGame({"save"}, [&errors](Expected<std::vector<uint8_t>> bytes) {
        errors.push_back(bytes ? "read" : bytes.Error());
    });
    games.CommitSavedGame({"save"}, {1, 2, 3}, 0.0, [&errors](Expected<void> done) {
        errors.push_back(done ? "committed" : done.Error());
    });
    EXPECT_FALSE(signedIn.has_value()) << "answered inside the request";
    EXPECT_TRUE(errors.empty());

    EXPECT_EQ(mainThread.Drain(), 4u);
    EXPECT_EQ(signedIn, false);
    EXPECT_FALSE(games.IsSignedIn());
    EXPECT_EQ(games.UserId(), "");
    EXPECT_EQ(games.UserName(), "");
    const std::string refused = "not signed in to a games service";
    EXPECT_EQ(errors, (std::vector<std::string>{refused, refused, refused}));
}

}  // namespace
}  // namespace Tesk::Cloud
