#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/shell/AssetCatalogue.h"
#include "app/shell/SceneSingleton.h"
#include "core/save/SaveEnums.h"
#include "engine/scene/Component.h"
#include "engine/signal/Signal.h"

namespace Tesk::App {

/// What a mini-game screen opens under: the menu's hub gives its component, whose
/// object becomes the screen's parent, and keeps the screen as its open game.
class IMiniGameHub {
public:
    virtual ~IMiniGameHub() = default;
    virtual Engine::Component& HubComponent() = 0;
    virtual void SetOpenGame(Engine::GameObject& game) = 0;
};

/// Loads art on demand from the asset catalogue instead of keeping it with the scenes: a
/// dice-skin texture per side of a match, a room background and the mini-game screens. A loaded
/// picture becomes the renderer's sprite of its address (an `Image` with `Sprite` set to
/// `Texture->Address` draws exactly the loaded bytes) until it is released. It
/// keeps one item per slot, releases the previous one before loading the next, and reports
/// new dice textures through class-level events. A run-long object: a later copy destroys
/// itself. Loads finish in a later frame; a failed one is logged and changes nothing.
class AssetLoader : public SceneSingleton<AssetLoader> {
public:
    /// A loaded texture or image; none when the slot is empty.
    using Texture = std::shared_ptr<const LoadedAsset>;

    /// The catalogue's addresses of everything the loader may load.
    struct Setup {
        /// One per dice skin, indexed by skin id.
        std::vector<AssetReference> DiceTextures;
        /// One per room, indexed by room.
        std::vector<AssetReference> RoomBgs;
        AssetReference Scratch;
        AssetReference Spin;
        AssetReference SevenUp;
    };

    AssetLoader(std::unique_ptr<IAssetCatalogue> catalogue, Setup setup)
        : _catalogue(std::move(catalogue)), _setup(std::move(setup)) {}

    /// The run's loader, or none.
    static AssetLoader* Instance() { return Registered(); }

    /// The loaded skin texture of the player's dice.
    Texture DiceTexturePlayer;
    /// The loaded skin texture of the opponent's dice.
    Texture DiceTextureOpponent;
    /// The loaded room background.
    Texture BGTexture;

    /// Raised when the player's dice texture has loaded.
    static Signal<const Texture&>& PlayerTextureChanged();
    /// Raised when the opponent's dice texture has loaded.
    static Signal<const Texture&>& OpponentTextureChanged();

    /// Loads skin `index` for side `player` (0 the player, 1 the opponent), unless either
    /// side holds that skin; returns at once.
    void LoadDiceTexture(int32_t index, int32_t player);
    /// Releases that side's texture.
    void UnloadDice(int32_t player);
    /// Loads background `index` unless one is loaded or loading; returns at once.
    void LoadBgTexture(int32_t index);
    /// Releases the background.
    void UnloadBg();
    /// Loads a mini-game screen and opens a copy of it as the hub's first child; returns at
    /// once and calls `completed` (if given) once the screen is open.
    void InstantiateMiniGame(MiniGameType type, IMiniGameHub& hub, std::function<void()> completed);
    /// Releases that mini-game's asset; the hub destroys its copy of the screen itself.
    void DestroyMiniGame(MiniGameType type);
    /// How many of the three texture slots hold a loaded item, 0 to 3.
    int32_t GetLoadedAssetCount() const;

    /// Completes once `handle` is done, checking once per frame.
    static Engine::Task WaitForCompletionAsync(std::shared_ptr<AssetHandle> handle);

protected:
    void Update() override;

private:
    Engine::Task LoadDiceTextureAsync(int32_t index, int32_t player);
    Engine::Task LoadBgTextureAsync(int32_t index);
    Engine::Task InstantiateMiniGameAsync(AssetReference reference, IMiniGameHub& hub,
                                          std::weak_ptr<const void> hubLife,
                                          std::function<void()> completed);
    const AssetReference* MiniGameReference(MiniGameType type) const;
    static void LogFailure(const AssetReference& reference, const AssetHandle& handle);
    void Show(const LoadedAsset& asset);

    std::unique_ptr<IAssetCatalogue> _catalogue;
    Setup _setup;
    int32_t _oldPlayerDice = -1;
    int32_t _oldOpponentDice = -1;
    int32_t _oldBgIndex = 0;
    bool _bgLoaded = false;
};

}  // namespace Tesk::App
