// Texts far longer than their boxes, in the software renderer at 1080x1920: a text of some
// length laid out and drawn in the menu's name box by a fresh text renderer, the rich-text
// reader on a text of open angles, and the menu scene coming up for a player whose record
// holds a name of some length, from the request to load it until its first frame is drawn.
// Each should cost what the box shows, not what the text holds.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/scenes/Scenes.h"
#include "app/shell/AdsController.h"
#include "app/shell/DiceTextureController.h"
#include "app/shell/SceneRouter.h"
#include "app/ui/Theme.h"
#include "backend-sdl/SdlRenderer.h"
#include "backend-sdl/SpriteCache.h"
#include "backend-sdl/TextRenderer.h"
#include "core/config/Configs.h"
#include "core/prefs/Preferences.h"
#include "core/save/SaveGame.h"
#include "engine/Engine.h"
#include "engine/harness/Harness.h"
#include "engine/services/TextResources.h"
#include "engine/ui/RichText.h"
#include "frame/FrameReport.h"
#include "frame/SceneRun.h"
#include "services/localization/LocalizationHolder.h"

namespace Tesk {
namespace {

using Clock = std::chrono::steady_clock;

/// "Ayşe Yılmaz Yılmaz ..." of `letters` letters, or without its spaces one long word.
std::string LongName(size_t letters, bool spaced = true) {
    std::u32string name = U"Ayşe";
    while (name.size() < letters) {
        name += spaced ? U" Yılmaz" : U"Yılmaz";
    }
    name.resize(letters);
    std::string out;
    for (const char32_t c : name) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

struct Screen {
    Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    ~Screen() {
        SDL_DestroyRenderer(native);
        SDL_FreeSurface(surface);
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* native = SDL_CreateSoftwareRenderer(surface);
};

// The panel's name box at the body size, as the menu places it: a text of words (which wrap
// into lines), or one word (which stays one line).
void BM_TextInTheNameBox(benchmark::State& state) {
    Screen screen;
    Sdl::SpriteCache sprites(*screen.native, YATZY_SOURCE_ASSETS_DIR "/art");
    std::vector<Engine::TextRun> runs(1);
    runs[0].Text = LongName(static_cast<size_t>(state.range(0)), state.range(1) != 0);
    const Sdl::PixelRect box{630, 60, 450, 80};
    for (auto _ : state) {
        state.PauseTiming();
        auto texts = std::make_unique<Sdl::TextRenderer>(*screen.native, sprites);
        state.ResumeTiming();
        const std::vector<Engine::TextRun> shown =
            texts->Shown(box, runs, App::Theme::TextSize::Body, 1.0f);
        texts->Draw(box, shown, App::Theme::TextSize::Body, Engine::Color(1.0f),
                    Engine::TextAlignment::Left, 1.0f);
        benchmark::DoNotOptimize(shown.data());
        state.PauseTiming();
        texts.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TextInTheNameBox)
    ->ArgNames({"letters", "spaced"})
    ->ArgsProduct({{24, 10000, 100000, 1000000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// A text of nothing but '<' (no tag ends anywhere), as a name may hold.
void BM_ParseRichTextOfOpenAngles(benchmark::State& state) {
    const std::string text(static_cast<size_t>(state.range(0)), '<');
    for (auto _ : state) {
        benchmark::DoNotOptimize(UI::ParseRichText(text, App::Theme::TextSize::Body));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseRichTextOfOpenAngles)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

struct OneSkin : Save::IDiceCatalogue {
    std::vector<Save::DiceCatalogueEntry> SortById() override { return {{0, false}}; }
};

/// A fresh start's records and renderer, the player named `name`.
struct Start {
    explicit Start(std::string name) {
        canvas.SetTargetSurface(screen.surface);
        canvas.SetPartialRedraw(true);
        canvas.Background = App::Theme::Colors::Felt;
        tables = Bench::ShippedTables();
        store.PlayerData().TutorialCompleted = true;
        store.PlayerData().PlayerName = std::move(name);
        harness = Bench::StartScene(&canvas, router, context, &store, tables.get(), "1_Menu",
                                    App::BuildMenuScene, true);
    }
    ~Start() { harness.reset(); }

    Screen screen;
    Sdl::SdlRenderer canvas{*screen.native, YATZY_SOURCE_ASSETS_DIR};
    std::unique_ptr<Configuration::Configs> tables;
    MemoryPreferences prefs;
    OneSkin catalogue;
    Save::SaveGame store{prefs, catalogue};
    std::unique_ptr<Engine::Harness> harness;
    std::optional<App::SceneRouter> router;
    App::AppContext context;
};

void BM_MenuWithALongName(benchmark::State& state) {
    const std::string name = LongName(static_cast<size_t>(state.range(0)));
    std::vector<double> samples;
    for (auto _ : state) {
        state.PauseTiming();
        auto start = std::make_unique<Start>(name);
        state.ResumeTiming();
        const auto begin = Clock::now();
        start->harness->LoadScene("1_Menu");
        Bench::TimedFrame(*start->harness, start->canvas, start->screen.native);
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        state.PauseTiming();
        start.reset();
        state.ResumeTiming();
    }
    Bench::ReportFrames(state, std::move(samples));
}
BENCHMARK(BM_MenuWithALongName)
    ->Arg(24)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace Tesk
