/*
 * Drives an OverlayStack in a simulated world and checks which overlay the back action reaches.
 * Popups set to close on back join the stack when entered, other panels are pushed by hand, and
 * Back closes the top one or, with nothing open, runs Fallback and returns false. The popups'
 * close handlers and the fallback write to one shared log, so tests can compare the order of
 * calls.
 */
#include "app/ui/OverlayStack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/SoundManager.h"
#include "app/support/AppTesting.h"
#include "app/ui/Popup.h"
#include "engine/harness/Harness.h"

namespace Tesk::App {
namespace {

using Engine::GameObject;

/// A scene's popup layer with its stack, two popups that close on back and a panel that is not
/// a popup (it counts as open by a flag of its own, as the chat does).
class OverlayStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::World& w = H.GetWorld();
        w.CreateObject("SoundManager")
            .AddComponent<SoundManager>(SoundManager::ClipCounts{}, &Store.Store());
        GameObject& layer = w.CreateObject("Popups");
        Stack = &layer.AddComponent<OverlayStack>();
        Stack->Fallback = [this] { Log.push_back("fallback"); };
        for (const char* name : {"First", "Second"}) {
            GameObject& object = w.CreateObject(name, &layer);
            auto& popup = object.AddComponent<App::Popup>();
            // The handler logs before it calls Exit, so the log shows the close request even while
            // the popup is still animating out.
            popup.CloseOnBack([this, name, &popup] {
                Log.push_back(std::string("close ") + name);
                popup.Exit();
            });
            object.SetActive(false);
            Popups.push_back(&popup);
        }
        Panel = &w.CreateObject("Panel");
    }
    std::string TopName() {
        GameObject* top = Stack->Top();
        return top != nullptr ? top->Name() : "";
    }
    // The flag is raised before the push so that the panel already counts as open whenever the
    // stack asks; the two callbacks are the close action and the open check.
    void PushPanel() {
        PanelOpen = true;
        Stack->Push(
            *Panel, [this] { PanelOpen = false; }, [this] { return PanelOpen; });
    }

    // Declared before the harness and so destroyed after it: the SoundManager in the world was
    // given a pointer into this store.
    Testing::LiveStore Store;
    Engine::Harness H;
    OverlayStack* Stack = nullptr;
    std::vector<App::Popup*> Popups;
    GameObject* Panel = nullptr;
    bool PanelOpen = false;
    std::vector<std::string> Log;
};

TEST_F(OverlayStackTest, TheBackKeyClosesTheLastOpenedFirstAndIsConsumedThere) {
    Popups[1]->Enter();
    Popups[0]->Enter();
    EXPECT_EQ(TopName(), "First") << "opened last, so on top";
    // First was created as child 0, so finding it at index 1 shows that entering moved it after
    // its sibling.
    EXPECT_EQ(H.GetWorld().Find("Popups")->GetChild(1).Name(), "First")
        << "and drawn over the other";
    H.PressKey(Engine::KeyCode::Escape);
    EXPECT_EQ(Log, (std::vector<std::string>{"close First"})) << "one press, one overlay";
    H.Advance(0.5f);
    EXPECT_EQ(TopName(), "Second") << "a hidden overlay leaves the stack";
    EXPECT_TRUE(Stack->Back());
    H.Advance(0.5f);
    EXPECT_FALSE(Stack->Back()) << "nothing open: the scene's own answer";
    EXPECT_EQ(Log, (std::vector<std::string>{"close First", "close Second", "fallback"}));
}

TEST_F(OverlayStackTest, PanelsThatAreNotPopupsTakeTheirTurnByTheirOwnOpenState) {
    Popups[0]->Enter();
    PushPanel();
    EXPECT_EQ(TopName(), "Panel");
    EXPECT_TRUE(Stack->Back());
    EXPECT_FALSE(PanelOpen);
    EXPECT_EQ(TopName(), "First");
    // Opening again puts it back on top, once.
    PushPanel();
    PushPanel();
    EXPECT_TRUE(Stack->Back());
    EXPECT_EQ(TopName(), "First");
    // The popup was never exited, so only this call can take it off the stack.
    Stack->Pop(Popups[0]->GetGameObject());
    EXPECT_EQ(TopName(), "");
}

TEST_F(OverlayStackTest, APopupNotSetToCloseOnBackStaysOffTheStack) {
    GameObject& object = H.GetWorld().CreateObject("EndPanel", H.GetWorld().Find("Popups"));
    auto& panel = object.AddComponent<App::Popup>();
    object.SetActive(false);
    panel.Enter();
    EXPECT_EQ(TopName(), "");
    EXPECT_FALSE(Stack->Back());
    EXPECT_TRUE(object.ActiveSelf());
}

}  // namespace
}  // namespace Tesk::App
