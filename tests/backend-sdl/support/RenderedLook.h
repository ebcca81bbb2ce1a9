#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backend-sdl/SdlRenderer.h"
#include "core/config/ConfigLoader.h"
#include "core/config/Configs.h"
#include "engine/harness/Harness.h"
#include "support/SurfacePixels.h"

namespace Tesk::Sdl::Testing {

/// A scene drawn by the real renderer into a surface of the parameter's size (width, height),
/// with the shipped content tables registered and a harness whose engine draws through it:
/// what the picture tests of the match's pieces look at pixel by pixel and keep as PNGs.
class RenderedLook : public ::testing::TestWithParam<std::array<int, 2>> {
protected:
    explicit RenderedLook(Engine::Color background) {
        Canvas.SetTargetSurface(Surface);
        Canvas.Background = background;
        auto tables = Configuration::LoadConfigs(ShippedConfig());
        EXPECT_TRUE(tables) << tables.Error();
        if (tables) {
            Tables = std::make_unique<Configuration::Configs>(std::move(tables).Value());
        }
        Engine::EngineOptions options;
        options.Renderer = &Canvas;
        Harness = std::make_unique<Engine::Harness>(std::move(options));
    }
    ~RenderedLook() override {
        Harness.reset();
        SDL_DestroyRenderer(Native);
        SDL_FreeSurface(Surface);
    }

    static std::filesystem::path ShippedConfig() {
        return std::filesystem::path(__FILE__).parent_path() / ".." / ".." / ".." / "assets" /
               "config";
    }

    int Width() const { return GetParam()[0]; }
    int Height() const { return GetParam()[1]; }
    /// Output pixels per canvas unit.
    float Scale() const { return static_cast<float>(Width()) / 1080.0f; }
    /// The colour at canvas point `p` (y up).
    std::array<int, 3> At(Engine::Vec2 p) const {
        const int x = static_cast<int>(p.x * Scale());
        const int y = Height() - 1 - static_cast<int>(p.y * Scale());
        return PixelAt(*Surface, x, y);
    }
    static float Luma(const std::array<int, 3>& c) {
        return (0.2126f * static_cast<float>(c[0]) + 0.7152f * static_cast<float>(c[1]) +
                0.0722f * static_cast<float>(c[2])) /
               255.0f;
    }

    /// The pips on the flat of a die's front face round `centre`: blobs of pixels far in
    /// brightness from the body, counted once each. The disc looked at reaches into the
    /// corner pips but not a lock light's badge.
    int PipsAround(Engine::Vec2 centre) const {
        using Engine::Vec2;
        const float body = Luma(At(centre + Vec2(0.0f, 40.0f)));
        const int half = static_cast<int>(56.0f * Scale());
        const int side = 2 * half + 1;
        std::vector<int> mark(static_cast<size_t>(side * side), 0);
        auto index = [side](int x, int y) { return static_cast<size_t>(y * side + x); };
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const Vec2 d =
                    Vec2(static_cast<float>(x - half), static_cast<float>(y - half)) / Scale();
                mark[index(x, y)] =
                    glm::length(d) < 56.0f && std::abs(Luma(At(centre + d)) - body) > 0.3f ? 1 : 0;
            }
        }
        int blobs = 0;
        const int smallest = static_cast<int>(40.0f * Scale() * Scale());
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                if (mark[index(x, y)] != 1) {
                    continue;
                }
                int size = 0;
                std::vector<std::array<int, 2>> stack{{x, y}};
                mark[index(x, y)] = 2;
                while (!stack.empty()) {
                    const auto [cx, cy] = stack.back();
                    stack.pop_back();
                    ++size;
                    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                        const int nx = cx + dx;
                        const int ny = cy + dy;
                        if (nx >= 0 && ny >= 0 && nx < side && ny < side &&
                            mark[index(nx, ny)] == 1) {
                            mark[index(nx, ny)] = 2;
                            stack.push_back({nx, ny});
                        }
                    }
                }
                blobs += size >= smallest ? 1 : 0;
            }
        }
        return blobs;
    }

    /// Saves the picture as `screenshots/<stem>_<width>x<height>.png` in the test's folder.
    void SaveShot(const std::string& stem) const {
        const std::filesystem::path shots = std::filesystem::current_path() / "screenshots";
        std::filesystem::create_directories(shots);
        const std::string name =
            stem + "_" + std::to_string(Width()) + "x" + std::to_string(Height()) + ".png";
        EXPECT_EQ(IMG_SavePNG(Surface, (shots / name).string().c_str()), 0) << IMG_GetError();
    }

    SDL_Surface* Surface =
        SDL_CreateRGBSurfaceWithFormat(0, Width(), Height(), 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* Native = SDL_CreateSoftwareRenderer(Surface);
    SdlRenderer Canvas{*Native, "/nonexistent"};
    std::unique_ptr<Configuration::Configs> Tables;
    std::unique_ptr<Engine::Harness> Harness;
};

}  // namespace Tesk::Sdl::Testing
