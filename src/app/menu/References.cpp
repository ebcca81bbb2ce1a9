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

}  // namespace Tesk::App
