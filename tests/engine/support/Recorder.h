/*
 * Lets tests see in what order the engine calls a component's hooks. Most hooks pass through Note,
 * which writes the entry before it runs the test's action, so whatever the action sets off appears
 * after the hook that caused it. Recorders sharing a journal interleave in call order, and Only
 * picks out the entries of one.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace Tesk::Engine::Testing {

/// A component that writes each lifecycle hook it receives as "name:Hook" into a shared
/// journal, and runs an optional action from any hook.
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& journal, std::string name)
        : _journal(journal), _name(std::move(name)) {}

    std::function<void()> OnAwake;
    std::function<void()> OnStartHook;
    std::function<void()> OnUpdateHook;
    std::function<void()> OnEnableHook;
    std::function<void()> OnDisableHook;
    std::function<void()> OnDestroyHook;

protected:
    void Awake() override { Note("Awake", OnAwake); }
    void OnEnable() override { Note("OnEnable", OnEnableHook); }
    void Start() override { Note("Start", OnStartHook); }
    void Update() override { Note("Update", OnUpdateHook); }
    void OnDisable() override { Note("OnDisable", OnDisableHook); }
    void OnDestroy() override { Note("OnDestroy", OnDestroyHook); }
    // Writes its entry directly, as there is no action to run for it.
    void OnApplicationPause(bool paused) override {
        _journal.push_back(_name + (paused ? ":Pause" : ":Resume"));
    }

private:
    void Note(const char* hook, const std::function<void()>& action) {
        _journal.push_back(_name + ":" + hook);
        // Calling an empty std::function throws, so hooks without an action stop here.
        if (action) {
            action();
        }
    }

    // Held by reference, so the journal must outlive the component, including its OnDestroy.
    std::vector<std::string>& _journal;
    std::string _name;
};

/// The journal entries that start with `prefix`.
inline std::vector<std::string> Only(const std::vector<std::string>& journal,
                                     const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : journal) {
        // Searching backwards from position 0 can match only at the very start: "a:" finds
        // "a:Awake" but not "ba:Awake".
        if (e.rfind(prefix, 0) == 0) {
            out.push_back(e);
        }
    }
    return out;
}

}  // namespace Tesk::Engine::Testing
