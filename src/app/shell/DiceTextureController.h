#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "app/shell/SceneSingleton.h"
#include "core/config/Configs.h"
#include "core/config/DiceConfig.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"

namespace Tesk::App {

/// Holds the textures of the dice skins and hands out the one a die should wear: one face
/// atlas per skin of the dice catalogue (`Engine::MakeDieAtlas` in the skin's colours), made
/// in the renderer by us, plus the classic skin as the default. Also paints the two pictures
/// every cup shares: the lock light that marks a held die and the dice's contact shadow.
///
/// A run-long object (a later copy destroys itself). The skins' atlases are painted on a
/// worker thread from start-up on (about a millisecond each) and made into textures a few a
/// frame, so by the time the menu shows (the splash takes two seconds) a store opened at once
/// finds them all ready; a skin asked for before its turn is painted there and then.
class DiceTextureController : public SceneSingleton<DiceTextureController> {
public:
    /// Pixels of one face of an atlas: about a die's size on a 1080-wide screen.
    static constexpr int32_t kCell = 128;
    /// Pixels of the lock light's square picture.
    static constexpr int32_t kLockLightPixels = 256;
    /// The lock light's side as a multiple of the die's side: its frame runs round the die
    /// with a gap, and its padlock badge sits over the die's upper right corner. Drawn above
    /// the body, centred on it.
    static constexpr float kLockLightScale = 1.36f;

    /// Paints the skins of `tables`' dice catalogue (only the default die without tables).
    explicit DiceTextureController(const Configuration::Configs* tables = nullptr)
        : _tables(tables) {}

    /// The run's controller, or none.
    static DiceTextureController* Instance() { return Registered(); }

    /// The texture of skin `index` (a `DiceId`); the default texture for a skin without one,
    /// and with the warning "Invalid Dice index. Returning default texture." for an index
    /// that is negative or not below `TextureCount()`.
    Engine::TextureId GetDiceTexture(int32_t index);
    /// The classic ivory die, used when a skin has no texture.
    Engine::TextureId DefaultTexture() const { return defaultTexture; }
    /// How many skin slots there are: the highest `DiceId` of the catalogue plus one.
    int32_t TextureCount() const { return static_cast<int32_t>(_diceTextures.size()); }

    /// The lock light: an amber frame with a dark rim round the die and a padlock badge,
    /// so a held die reads in colour and in shape. Transparent elsewhere.
    Engine::TextureId LockLightTexture() const { return _lockLight; }
    /// A soft round blob, opaque in the middle, for a tinted shadow below a die.
    Engine::TextureId ShadowTexture() const { return _shadow; }

    /// Whether every skin's atlas has become a texture (or failed to): nothing is left to
    /// paint or upload.
    bool AllMade() const { return _allMade; }

    /// The engine's colours of a skin.
    static Engine::DieColors ToDieColors(const Configuration::DiceColors& colors);
    /// The lock light's pixels, `size` x `size` RGBA.
    static std::vector<uint8_t> PaintLockLight(int32_t size);
    /// The shadow blob's pixels, `size` x `size` RGBA.
    static std::vector<uint8_t> PaintShadow(int32_t size);

    /// Atlases made into textures per frame: each is a 384 x 256 upload.
    static constexpr int32_t kUploadsPerFrame = 4;

protected:
    void Init() override;
    void Update() override;
    void OnDestroy() override;

private:
    const Configuration::Configs* _tables;
    struct Skin {
        std::optional<Configuration::DiceColors> Colors;
        Engine::TextureId Texture = 0;
    };
    Engine::TextureId Make(int32_t width, int32_t height, const std::vector<uint8_t>& rgba);
    /// Makes skin `index`'s texture from its atlas, the worker's when it has painted it.
    void MakeSkin(size_t index);
    /// The worker's atlas of skin `index`, taken from it; empty when not painted yet.
    std::vector<uint8_t> TakePainted(size_t index);

    /// What the worker paints into: an atlas per skin slot, empty until painted.
    struct Painted;
    std::shared_ptr<Painted> _painted;
    /// Paints with copies of the colours into its own share of `_painted`; stopped and joined
    /// when the controller goes.
    std::jthread _painter;
    bool _allMade = true;

    std::vector<Skin> _diceTextures;
    Engine::TextureId defaultTexture = 0;
    Engine::TextureId _lockLight = 0;
    Engine::TextureId _shadow = 0;
    std::vector<Engine::TextureId> _made;
};

}  // namespace Tesk::App
