/*
 * Pins down when component hooks run and what searches see while objects are created, switched,
 * moved and destroyed. Tests attach Recorders, which append entries such as "a:Awake" to a shared
 * journal, and compare it with an exact list, so an extra, missing or misplaced hook fails.
 * Attaching to an active object wakes a component at once, while Start and Update wait for
 * engine.Step. Destroying hides an object from searches straight away, but it stays readable until
 * the frame ends.
 */
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/support/Recorder.h"

namespace Tesk::Engine {
namespace {

using Testing::Only;
using Testing::Recorder;
using Journal = std::vector<std::string>;

class EngineObjects : public ::testing::Test {
protected:
    Journal journal;  // outlives the engine, whose teardown still writes to it
    Engine engine;
    // Refers into engine, so it must stay declared after it.
    World& world = engine.GetWorld();
};

TEST_F(EngineObjects, HooksRunInLifecycleOrder) {
    GameObject& o = world.CreateObject("A");
    Recorder& r = o.AddComponent<Recorder>(journal, "a");
    EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable"}));
    engine.Step(0.1f);
    engine.Step(0.1f);
    o.SetActive(false);
    engine.Step(0.1f);
    o.SetActive(true);
    engine.Step(0.1f);
    r.SetEnabled(false);
    o.Destroy();
    EXPECT_EQ(world.ObjectCount(), 0u);
    engine.Step(0.1f);
    // Start comes once, before the first Update, and not again after reactivation. The component
    // is already disabled when its object is destroyed, so OnDestroy follows without another
    // OnDisable.
    EXPECT_EQ(journal,
              (Journal{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:Update", "a:OnDisable",
                       "a:OnEnable", "a:Update", "a:OnDisable", "a:OnDestroy"}));
}

TEST_F(EngineObjects, AwakeWaitsForFirstActivationAndParentsPropagate) {
    GameObject& parent = world.CreateObject("Parent");
    GameObject& child = world.CreateObject("Child", &parent);
    parent.SetActive(false);
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    child.AddComponent<Recorder>(journal, "c");
    Recorder& p = parent.AddComponent<Recorder>(journal, "p");
    EXPECT_TRUE(journal.empty());
    bool childActiveSeenByParent = false;
    // The child must already count as active inside the parent's OnEnable, so its state is
    // switched before that hook runs. Its recorder was attached first, yet the parent's hooks come
    // first.
    p.OnEnableHook = [&] { childActiveSeenByParent = child.ActiveInHierarchy(); };
    parent.SetActive(true);
    EXPECT_TRUE(childActiveSeenByParent);
    EXPECT_EQ(journal, (Journal{"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable"}));
    journal.clear();
    parent.SetActive(false);
    EXPECT_EQ(journal, (Journal{"p:OnDisable", "c:OnDisable"}));
    engine.Step(0.1f);
    // The child was active only between two calls, without a Step, so its Start never came.
    EXPECT_EQ(Only(journal, "c:Start").size(), 0u);
}

TEST_F(EngineObjects, DestroyDuringUpdateTakesEffectAfterTheFrame) {
    GameObject& a = world.CreateObject("A");
    GameObject& b = world.CreateObject("B");
    b.AddComponent<Recorder>(journal, "b");
    engine.Step(0.1f);
    journal.clear();
    Recorder& killer = a.AddComponent<Recorder>(journal, "a");
    killer.OnUpdateHook = [&] {
        b.Destroy();
        // Still readable for the rest of the frame, but no longer found or counted.
        EXPECT_EQ(b.Name(), "B");
        EXPECT_EQ(world.Find("B"), nullptr);
    };
    engine.Step(0.1f);
    // No b:Update appears, since a destroys b before its turn. The teardown hooks have run by the
    // end of the same Step.
    EXPECT_EQ(Only(journal, "b:"), (Journal{"b:OnDisable", "b:OnDestroy"}));
    EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST_F(EngineObjects, ObjectDestroyingItselfInAwakeNeverStarts) {
    // What a duplicate of a run-long singleton does.
    GameObject& self = world.Instantiate("Self", [&](GameObject& o) {
        auto& c = o.AddComponent<Recorder>(journal, "s");
        // The hook can be set after AddComponent because Instantiate holds back Awake until the
        // builder returns.
        c.OnAwake = [&o] { o.Destroy(); };
        o.AddComponent<Recorder>(journal, "t");
    });
    EXPECT_TRUE(self.IsDestroyed());
    engine.Step(0.1f);
    // Destroyed in Awake, s is never enabled and so gets no OnDisable either. The second
    // component, t, is never woken and gets no hooks, not even OnDestroy.
    EXPECT_EQ(Only(journal, "s:"), (Journal{"s:Awake", "s:OnDestroy"}));
    EXPECT_EQ(Only(journal, "t:"), Journal{});
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(EngineObjects, InstantiatedComponentsFindEachOtherInAwake) {
    struct Needy : Component {
        Recorder* Found = nullptr;
        void Awake() override { Found = GetGameObject().GetComponentInChildren<Recorder>(); }
    };
    Needy* needy = nullptr;
    world.Instantiate("Root", [&](GameObject& root) {
        // Needy is attached before the child exists and finds it only because waking waits for the
        // finished tree.
        needy = &root.AddComponent<Needy>();
        world.CreateObject("Child", &root).AddComponent<Recorder>(journal, "c");
    });
    ASSERT_NE(needy, nullptr);
    EXPECT_NE(needy->Found, nullptr);
}

TEST_F(EngineObjects, FindsByPathAndComponentType) {
    GameObject& canvas = world.CreateObject("Canvas");
    GameObject& panel = world.CreateObject("Panel", &canvas);
    GameObject& button = world.CreateObject("PlayButton", &panel);
    button.AddComponent<Recorder>(journal, "b");
    panel.SetActive(false);
    EXPECT_EQ(world.Find("Canvas/Panel/PlayButton"), &button);
    EXPECT_EQ(world.Find("Canvas/PlayButton"), nullptr);
    EXPECT_EQ(button.Path(), "Canvas/Panel/PlayButton");
    // Component searches skip inactive objects unless passed true, whereas Find by path reaches
    // them. The upward search starts at the object itself.
    EXPECT_EQ(canvas.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(canvas.GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(world.FindObjectOfType<Recorder>(true), nullptr);
    EXPECT_EQ(button.GetComponentInParent<Recorder>(), button.GetComponent<Recorder>());
}

TEST_F(EngineObjects, FindsEveryObjectByTagAndEveryComponentByType) {
    // Rows of two tables, one hidden, one row being destroyed, one kept across scenes.
    GameObject& shown = world.CreateObject("Table");
    GameObject& hidden = world.CreateObject("OtherTable");
    GameObject& kept = world.CreateObject("Kept");
    kept.DontDestroyOnLoad();
    std::vector<GameObject*> rows;
    for (GameObject* parent : {&shown, &shown, &hidden, &kept, &shown}) {
        GameObject& row = world.CreateObject("Row", parent);
        row.Tag = "ScoreCard";
        row.AddComponent<Recorder>(journal, "row");
        rows.push_back(&row);
    }
    world.CreateObject("Untagged", &shown).AddComponent<Recorder>(journal, "plain");
    hidden.SetActive(false);
    rows[4]->Destroy();

    EXPECT_EQ(world.FindWithTag("ScoreCard"), rows[0]);
    EXPECT_EQ(world.FindGameObjectsWithTag("ScoreCard"),
              (std::vector<GameObject*>{rows[0], rows[1], rows[3]}));
    EXPECT_TRUE(world.FindGameObjectsWithTag("").empty());
    EXPECT_EQ(world.FindWithTag("Missing"), nullptr);
    EXPECT_FALSE(rows[0]->CompareTag("scorecard"));

    std::vector<GameObject*> owners;
    for (Recorder* r : world.FindObjectsOfType<Recorder>()) {
        owners.push_back(&r->GetGameObject());
    }
    EXPECT_EQ(owners.size(), 4u);  // rows 0, 1, the untagged one, then the kept row
    // Row 3 was created before the untagged one, so its last place shows that kept objects are
    // searched after the active scene.
    EXPECT_EQ(owners.back(), rows[3]);
    // Passing true adds the hidden row 2, but not row 4, which is already marked as destroyed.
    EXPECT_EQ(world.FindObjectsOfType<Recorder>(true).size(), 5u);
}

TEST_F(EngineObjects, ReparentingMovesOwnershipAndActivation) {
    GameObject& a = world.CreateObject("A");
    GameObject& b = world.CreateObject("B");
    GameObject& c = world.CreateObject("C", &a);
    b.SetActive(false);
    c.SetParent(&b);
    EXPECT_EQ(a.ChildCount(), 0u);
    EXPECT_EQ(&b.GetChild(0), &c);
    EXPECT_FALSE(c.ActiveInHierarchy());
    b.SetParent(&c);  // a cycle is refused
    EXPECT_EQ(b.Parent(), nullptr);
    c.SetParent(nullptr);
    EXPECT_EQ(world.Find("C"), &c);
    // Its own flag was never turned off; only b held it inactive, so leaving b is enough.
    EXPECT_TRUE(c.ActiveInHierarchy());
}

TEST_F(EngineObjects, DestroyedComponentAloneIsRemovedAfterTheFrame) {
    GameObject& o = world.CreateObject("A");
    Recorder& r = o.AddComponent<Recorder>(journal, "a");
    r.DestroySelf();
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    engine.Step(0.1f);
    // Destroyed before its first Step, the component gets no Start, but OnDisable still pairs with
    // the earlier OnEnable.
    EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnDestroy"}));
    EXPECT_TRUE(o.Components().empty());
}

TEST_F(EngineObjects, ApplicationPauseReachesActiveComponents) {
    world.CreateObject("A").AddComponent<Recorder>(journal, "a");
    GameObject& hidden = world.CreateObject("B");
    hidden.AddComponent<Recorder>(journal, "b");
    hidden.SetActive(false);
    journal.clear();
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    // Only changes are passed on, so the repeated true adds nothing, and B hears nothing while
    // hidden.
    EXPECT_EQ(journal, (Journal{"a:Pause", "a:Resume"}));
}

}  // namespace
}  // namespace Tesk::Engine
