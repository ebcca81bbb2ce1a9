#include "app/menu/References.h"

#include "engine/scene/GameObject.h"

namespace Tesk::App {
namespace {
References* gInstance = nullptr;
}

References::References() {
    gInstance = this;
}

References::~References() {
    if (gInstance == this) {
        gInstance = nullptr;
    }
}

References* References::Instance() {
    return gInstance;
}

void References::RegisterBack(Engine::GameObject& shown, std::function<void()> close) {
    _back.push_back({&shown, std::move(close)});
}

bool References::CloseTopmost() {
    for (auto it = _back.rbegin(); it != _back.rend(); ++it) {
        if (it->Shown->ActiveInHierarchy()) {
            it->Close();
            return true;
        }
    }
    return false;
}

}  // namespace Tesk::App
