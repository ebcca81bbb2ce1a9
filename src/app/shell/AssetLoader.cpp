#include "app/shell/AssetLoader.h"

#include "core/log/Log.h"
#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Tesk::App {
namespace {

bool InRange(const std::vector<AssetReference>& references, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < references.size();
}

}  // namespace

Signal<const AssetLoader::Texture&>& AssetLoader::PlayerTextureChanged() {
    static Signal<const Texture&> signal;
    return signal;
}

Signal<const AssetLoader::Texture&>& AssetLoader::OpponentTextureChanged() {
    static Signal<const Texture&> signal;
    return signal;
}

void AssetLoader::Update() {
    if (_catalogue != nullptr) {
        _catalogue->Poll();
    }
}

Engine::Task AssetLoader::WaitForCompletionAsync(std::shared_ptr<AssetHandle> handle) {
    while (!handle->IsDone()) {
        co_await Engine::NextFrame{};
    }
}

void AssetLoader::LogFailure(const AssetReference& reference, const AssetHandle& handle) {
    Log::Warning("Asset '" + reference.Address + "' could not be loaded: " + handle.Error());
}

void AssetLoader::LoadDiceTexture(int32_t index, int32_t player) {
    // A skin is loaded at most once at a time, whichever side holds it.
    if (index == _oldPlayerDice || index == _oldOpponentDice) {
        return;
    }
    UnloadDice(player);
    if (!InRange(_setup.DiceTextures, index)) {
        Log::Error("There is no dice texture " + std::to_string(index));
        return;
    }
    StartCoroutine(LoadDiceTextureAsync(index, player));
}

Engine::Task AssetLoader::LoadDiceTextureAsync(int32_t index, int32_t player) {
    const AssetReference& reference = _setup.DiceTextures[static_cast<size_t>(index)];
    std::shared_ptr<AssetHandle> handle = _catalogue->Load(reference, AssetKind::Texture);
    co_await WaitForCompletionAsync(handle);
    if (!handle->Succeeded()) {
        LogFailure(reference, *handle);
        co_return;
    }
    Show(*handle->Result());
    if (player == 1) {
        _oldOpponentDice = index;
        DiceTextureOpponent = handle->Result();
        OpponentTextureChanged().Emit(DiceTextureOpponent);
    } else {
        _oldPlayerDice = index;
        DiceTexturePlayer = handle->Result();
        PlayerTextureChanged().Emit(DiceTexturePlayer);
    }
}

void AssetLoader::UnloadDice(int32_t player) {
    int32_t* held = player == 1 ? &_oldOpponentDice : player == 0 ? &_oldPlayerDice : nullptr;
    if (held == nullptr || *held == -1) {
        return;
    }
    const AssetReference& reference = _setup.DiceTextures[static_cast<size_t>(*held)];
    // The other side may wear the same skin.
    const int32_t other = player == 1 ? _oldPlayerDice : _oldOpponentDice;
    if (other != *held) {
        GetEngine().GetRenderer().RemoveSprite(reference.Address);
    }
    _catalogue->Release(reference);
    (player == 1 ? DiceTextureOpponent : DiceTexturePlayer).reset();
    *held = -1;
}

void AssetLoader::LoadBgTexture(int32_t index) {
    if (_bgLoaded) {
        return;
    }
    if (!InRange(_setup.RoomBgs, index)) {
        Log::Error("There is no room background " + std::to_string(index));
        return;
    }
    _bgLoaded = true;
    _oldBgIndex = index;
    StartCoroutine(LoadBgTextureAsync(index));
}

Engine::Task AssetLoader::LoadBgTextureAsync(int32_t index) {
    const AssetReference& reference = _setup.RoomBgs[static_cast<size_t>(index)];
    std::shared_ptr<AssetHandle> handle = _catalogue->Load(reference, AssetKind::Image);
    co_await WaitForCompletionAsync(handle);
    if (!handle->Succeeded()) {
        // Still counted as loaded, so no other background loads until UnloadBg.
        LogFailure(reference, *handle);
        co_return;
    }
    Show(*handle->Result());
    BGTexture = handle->Result();
}

void AssetLoader::Show(const LoadedAsset& asset) {
    // What was loaded is what is drawn: the sprite of its address is now these bytes.
    GetEngine().GetRenderer().AddSprite(asset.Address, asset.Bytes);
}

void AssetLoader::UnloadBg() {
    if (!_bgLoaded) {
        return;
    }
    const AssetReference& reference = _setup.RoomBgs[static_cast<size_t>(_oldBgIndex)];
    GetEngine().GetRenderer().RemoveSprite(reference.Address);
    _catalogue->Release(reference);
    BGTexture.reset();
    _bgLoaded = false;
}

const AssetReference* AssetLoader::MiniGameReference(MiniGameType type) const {
    switch (type) {
        case MiniGameType::Spin:
            return &_setup.Spin;
        case MiniGameType::Scratch:
            return &_setup.Scratch;
        case MiniGameType::SevenUp:
            return &_setup.SevenUp;
        default:
            return nullptr;
    }
}

void AssetLoader::InstantiateMiniGame(MiniGameType type, IMiniGameHub& hub,
                                      std::function<void()> completed) {
    const AssetReference* reference = MiniGameReference(type);
    if (reference == nullptr || !reference->IsSet()) {
        return;
    }
    StartCoroutine(InstantiateMiniGameAsync(*reference, hub, hub.HubComponent().Lifetime(),
                                            std::move(completed)));
}

Engine::Task AssetLoader::InstantiateMiniGameAsync(AssetReference reference, IMiniGameHub& hub,
                                                   std::weak_ptr<const void> hubLife,
                                                   std::function<void()> completed) {
    std::shared_ptr<AssetHandle> handle = _catalogue->Load(reference, AssetKind::ScreenTemplate);
    co_await WaitForCompletionAsync(handle);
    if (!handle->Succeeded()) {
        LogFailure(reference, *handle);
        co_return;
    }
    // The hub may have gone while the screen loaded; then there is nothing to open it under.
    if (hubLife.expired() || hub.HubComponent().IsDestroyed()) {
        co_return;
    }
    Engine::GameObject& parent = hub.HubComponent().GetGameObject();
    const ScreenBuilder& build = handle->Result()->Screen;
    const size_t slash = reference.Address.rfind('/');
    std::string name =
        slash == std::string::npos ? reference.Address : reference.Address.substr(slash + 1);
    Engine::GameObject& screen = GetWorld().Instantiate(
        std::move(name),
        [&build](Engine::GameObject& o) {
            if (build) {
                build(o);
            }
        },
        &parent);
    screen.SetAsFirstSibling();
    hub.SetOpenGame(screen);
    screen.SetActive(true);
    if (completed) {
        completed();
    }
}

void AssetLoader::DestroyMiniGame(MiniGameType type) {
    if (const AssetReference* reference = MiniGameReference(type)) {
        _catalogue->Release(*reference);
    }
}

int32_t AssetLoader::GetLoadedAssetCount() const {
    return (DiceTexturePlayer ? 1 : 0) + (DiceTextureOpponent ? 1 : 0) + (BGTexture ? 1 : 0);
}

}  // namespace Tesk::App
