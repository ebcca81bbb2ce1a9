#include "app/shell/DiceTextureController.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

#include "core/config/Configs.h"
#include "core/log/Log.h"
#include "engine/Engine.h"
#include "engine/render/IRenderer.h"

namespace Tesk::App {

namespace {

using Engine::Color;
using Engine::Vec2;

// The lock colour: a warm amber that stands out on the green felt and on every skin, with
// a dark rim so it also holds on the light ones.
constexpr Color kLockAmber{1.0f, 0.76f, 0.22f, 1.0f};
constexpr Color kLockRim{0.16f, 0.10f, 0.0f, 1.0f};
constexpr Color kBadgeFill{0.17f, 0.11f, 0.02f, 1.0f};
constexpr Color kGlyph{1.0f, 0.96f, 0.86f, 1.0f};

/// Signed distance from `p` to a box of half-size `half` with corners rounded by `radius`.
float RoundedBox(Vec2 p, Vec2 half, float radius) {
    const Vec2 q = glm::abs(p) - (half - Vec2(radius));
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

/// A canvas of RGBA floats, painted with coverage-weighted "over".
class Painter {
public:
    explicit Painter(int32_t size)
        : _size(size),
          _pixel(2.0f / static_cast<float>(size)),
          _rgba(static_cast<size_t>(size * size) * 4, 0.0f) {}

    /// Calls `shape(p, pixel)` for every pixel's centre `p` in [-1, 1]² (y up); it returns the
    /// colour and coverage to lay over what is there.
    template <typename Shape>
    void Paint(Shape shape) {
        for (int32_t y = 0; y < _size; ++y) {
            for (int32_t x = 0; x < _size; ++x) {
                const Vec2 p{(static_cast<float>(x) + 0.5f) * _pixel - 1.0f,
                             1.0f - (static_cast<float>(y) + 0.5f) * _pixel};
                const auto [color, coverage] = shape(p, _pixel);
                const float a = std::clamp(coverage, 0.0f, 1.0f) * color.a;
                if (a <= 0.0f) {
                    continue;
                }
                float* out = &_rgba[(static_cast<size_t>(y) * static_cast<size_t>(_size) +
                                     static_cast<size_t>(x)) *
                                    4];
                const float keep = out[3] * (1.0f - a);
                const float alpha = a + keep;
                for (int c = 0; c < 3; ++c) {
                    out[c] = (color[c] * a + out[c] * keep) / alpha;
                }
                out[3] = alpha;
            }
        }
    }

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> bytes(_rgba.size());
        std::transform(_rgba.begin(), _rgba.end(), bytes.begin(), [](float v) {
            return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        });
        return bytes;
    }

private:
    int32_t _size;
    float _pixel;
    std::vector<float> _rgba;
};

struct Ink {
    Color color;
    float coverage;
};

/// Coverage of the inside of a shape from its signed distance, one pixel of soft edge.
float Inside(float distance, float pixel) {
    return 0.5f - distance / pixel;
}

}  // namespace

Engine::DieColors DiceTextureController::ToDieColors(const Configuration::DiceColors& colors) {
    auto color = [](Configuration::SkinColor c) {
        return Color(static_cast<float>(c.R) / 255.0f, static_cast<float>(c.G) / 255.0f,
                     static_cast<float>(c.B) / 255.0f, 1.0f);
    };
    return {color(colors.Body), color(colors.Pips), color(colors.OnePip)};
}

std::vector<uint8_t> DiceTextureController::PaintLockLight(int32_t size) {
    // The frame keeps a gap round a die at rest (its half-side is 1 / kLockLightScale of the
    // picture's, about 0.74) so the die's own edges stay visible inside it.
    constexpr Vec2 kFrameHalf{0.86f, 0.86f};
    constexpr float kFrameRadius = 0.24f;
    constexpr float kBand = 0.045f;
    constexpr float kRim = 0.03f;
    constexpr Vec2 kBadgeCentre{0.64f, 0.64f};
    constexpr float kBadgeRadius = 0.31f;
    Painter painter(size);
    // A soft glow outside the frame, then the dark rims, then the amber band.
    painter.Paint([&](Vec2 p, float) {
        const float d = RoundedBox(p, kFrameHalf, kFrameRadius) - kBand - kRim;
        return Ink{kLockAmber, d > 0.0f ? 0.5f * std::exp(-d / 0.05f) : 0.0f};
    });
    painter.Paint([&](Vec2 p, float pixel) {
        const float d = std::abs(RoundedBox(p, kFrameHalf, kFrameRadius));
        return Ink{kLockRim, Inside(d - kBand - kRim, pixel)};
    });
    painter.Paint([&](Vec2 p, float pixel) {
        const float d = std::abs(RoundedBox(p, kFrameHalf, kFrameRadius));
        return Ink{kLockAmber, Inside(d - kBand, pixel)};
    });
    // The badge: a dark disc ringed in amber with a padlock on it.
    painter.Paint([&](Vec2 p, float pixel) {
        return Ink{kLockAmber, Inside(glm::length(p - kBadgeCentre) - kBadgeRadius, pixel)};
    });
    painter.Paint([&](Vec2 p, float pixel) {
        return Ink{kBadgeFill, Inside(glm::length(p - kBadgeCentre) - kBadgeRadius + 0.04f, pixel)};
    });
    painter.Paint([&](Vec2 p, float pixel) {
        const Vec2 u = (p - kBadgeCentre) / kBadgeRadius;
        const float px = pixel / kBadgeRadius;
        const float body = RoundedBox(u - Vec2(0.0f, -0.2f), {0.42f, 0.3f}, 0.08f);
        // The shackle: the upper half of a ring, with straight legs down into the body.
        const Vec2 s = u - Vec2(0.0f, 0.16f);
        const float arch =
            s.y >= 0.0f ? std::abs(glm::length(s) - 0.25f) - 0.065f
                        : std::abs(std::abs(s.x) - 0.25f) - 0.065f + std::max(-s.y - 0.3f, 0.0f);
        const float lock = std::min(body, arch);
        return Ink{kGlyph, Inside(lock, px)};
    });
    painter.Paint([&](Vec2 p, float pixel) {
        const Vec2 u = (p - kBadgeCentre) / kBadgeRadius;
        const float px = pixel / kBadgeRadius;
        const float hole = std::min(glm::length(u - Vec2(0.0f, -0.14f)) - 0.09f,
                                    RoundedBox(u - Vec2(0.0f, -0.27f), {0.035f, 0.1f}, 0.02f));
        return Ink{kBadgeFill, Inside(hole, px)};
    });
    return painter.Bytes();
}

std::vector<uint8_t> DiceTextureController::PaintShadow(int32_t size) {
    Painter painter(size);
    painter.Paint([](Vec2 p, float) {
        // Dense under the die and fading out smoothly to the picture's edge.
        const float t = std::clamp((1.0f - glm::length(p)) / 0.5f, 0.0f, 1.0f);
        return Ink{{1.0f, 1.0f, 1.0f, 1.0f}, t * t * (3.0f - 2.0f * t)};
    });
    return painter.Bytes();
}

struct DiceTextureController::Painted {
    std::mutex Lock;
    std::vector<std::vector<uint8_t>> Atlases;
};

Engine::TextureId DiceTextureController::Make(int32_t width, int32_t height,
                                              const std::vector<uint8_t>& rgba) {
    const Engine::TextureId id = GetEngine().GetRenderer().CreateTexture(width, height, rgba);
    if (id == 0) {
        Log::Warning("A dice texture could not be made; the die is drawn without it");
    } else {
        _made.push_back(id);
    }
    return id;
}

void DiceTextureController::Init() {
    defaultTexture = Make(kCell * 3, kCell * 2, Engine::MakeDieAtlas(kCell, ToDieColors({})));
    _lockLight = Make(kLockLightPixels, kLockLightPixels, PaintLockLight(kLockLightPixels));
    _shadow = Make(64, 64, PaintShadow(64));
    if (_tables == nullptr) {
        return;
    }
    // Slots are indexed by id; an id the catalogue skips keeps an empty slot.
    for (const Configuration::MarketDice& dice : _tables->Dice().MarketDices) {
        if (dice.DiceId < 0) {
            continue;
        }
        const auto id = static_cast<size_t>(dice.DiceId);
        if (_diceTextures.size() <= id) {
            _diceTextures.resize(id + 1);
        }
        _diceTextures[id].Colors = dice.Colors;
    }
    std::vector<std::pair<size_t, Engine::DieColors>> skins;
    for (size_t i = 0; i < _diceTextures.size(); ++i) {
        if (_diceTextures[i].Colors) {
            skins.emplace_back(i, ToDieColors(*_diceTextures[i].Colors));
        }
    }
    if (skins.empty()) {
        return;
    }
    _painted = std::make_shared<Painted>();
    _painted->Atlases.resize(_diceTextures.size());
    _allMade = false;
    // The painting is pure arithmetic on copies: nothing of the engine is touched off the main
    // thread. The atlases come back through `_painted`, taken on the main thread.
    _painter = std::jthread([painted = _painted, skins = std::move(skins)](std::stop_token stop) {
        for (const auto& [index, colors] : skins) {
            if (stop.stop_requested()) {
                return;
            }
            std::vector<uint8_t> atlas = Engine::MakeDieAtlas(kCell, colors);
            const std::scoped_lock lock(painted->Lock);
            painted->Atlases[index] = std::move(atlas);
        }
    });
}

Engine::TextureId DiceTextureController::GetDiceTexture(int32_t index) {
    if (index < 0 || index >= TextureCount()) {
        Log::Warning("Invalid Dice index. Returning default texture.");
        return defaultTexture;
    }
    Skin& skin = _diceTextures[static_cast<size_t>(index)];
    if (skin.Texture == 0 && skin.Colors) {
        MakeSkin(static_cast<size_t>(index));
    }
    return skin.Texture != 0 ? skin.Texture : defaultTexture;
}

std::vector<uint8_t> DiceTextureController::TakePainted(size_t index) {
    if (_painted == nullptr) {
        return {};
    }
    const std::scoped_lock lock(_painted->Lock);
    return std::exchange(_painted->Atlases[index], {});
}

void DiceTextureController::MakeSkin(size_t index) {
    Skin& skin = _diceTextures[index];
    std::vector<uint8_t> atlas = TakePainted(index);
    if (atlas.empty()) {
        atlas = Engine::MakeDieAtlas(kCell, ToDieColors(*skin.Colors));
    }
    skin.Texture = Make(kCell * 3, kCell * 2, atlas);
    if (skin.Texture == 0) {
        // Asked again, it would fail again: keep the default for this skin.
        skin.Colors.reset();
    }
}

void DiceTextureController::Update() {
    if (_allMade) {
        return;
    }
    int32_t made = 0;
    bool waiting = false;
    for (size_t i = 0; i < _diceTextures.size(); ++i) {
        const Skin& skin = _diceTextures[i];
        if (skin.Texture != 0 || !skin.Colors) {
            continue;
        }
        if (made == kUploadsPerFrame) {
            return;
        }
        bool painted = false;
        {
            const std::scoped_lock lock(_painted->Lock);
            painted = !_painted->Atlases[i].empty();
        }
        if (painted) {
            MakeSkin(i);
            ++made;
        } else {
            waiting = true;
        }
    }
    _allMade = !waiting;
    if (_allMade) {
        _painted.reset();  // atlases of skins painted here meanwhile are not wanted
    }
}

void DiceTextureController::OnDestroy() {
    _painter.request_stop();
    if (_painter.joinable()) {
        _painter.join();
    }
    if (IsRegisteredInstance()) {
        for (const Engine::TextureId id : _made) {
            GetEngine().GetRenderer().ReleaseTexture(id);
        }
        _made.clear();
    }
    SceneSingleton<DiceTextureController>::OnDestroy();
}

}  // namespace Tesk::App
