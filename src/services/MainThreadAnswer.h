#pragma once

#include <functional>
#include <utility>

#include "engine/services/MainThreadQueue.h"

namespace Tesk {

/// Hands `done` its answer on the main thread at the start of the next frame, as a platform
/// service's answers arrive: a caller never runs its completion inside its own request. An
/// answer posted after the queue closed is dropped, as the queue drops all work then.
template <class Answer>
void AnswerOnMainThread(Engine::MainThreadQueue& mainThread, std::function<void(Answer)> done,
                        Answer answer) {
    if (!done) {
        return;
    }
    mainThread.Post([done = std::move(done), answer = std::move(answer)]() mutable {
        done(std::move(answer));
    });
}

}  // namespace Tesk
