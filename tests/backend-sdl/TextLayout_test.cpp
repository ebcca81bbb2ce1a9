#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "backend-sdl/SpriteCache.h"
#include "backend-sdl/TextRenderer.h"

namespace Tesk::Sdl {
namespace {

using Engine::TextAlignment;
using Engine::TextRun;

size_t Letters(const std::vector<TextRun>& runs) {
    size_t letters = 0;
    for (const TextRun& run : runs) {
        for (const char c : run.Text) {
            letters += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u ? 1 : 0;
        }
    }
    return letters;
}

TextRun Plain(std::string text) {
    TextRun run;
    run.Text = std::move(text);
    return run;
}

std::string Repeated(const std::string& piece, size_t bytes) {
    std::string out;
    while (out.size() < bytes) {
        out += piece;
    }
    return out;
}

// The system font on the software renderer, on a small screen of its own.
class SdlTextLayout : public ::testing::Test {
protected:
    static constexpr int kScreen = 200;
    static constexpr float kSize = 16.0f;

    SdlTextLayout() { EXPECT_TRUE(Texts.HasFont()) << "the tests need a system font"; }
    ~SdlTextLayout() override {
        SDL_DestroyRenderer(Native);
        SDL_FreeSurface(Surface);
    }

    std::optional<PixelRect> Bounds(const PixelRect& box, const std::vector<TextRun>& runs) {
        return Texts.Bounds(box, runs, kSize, TextAlignment::Left, 1.0f);
    }
    std::vector<TextRun> Shown(const PixelRect& box, const std::vector<TextRun>& runs) {
        return Texts.Shown(box, runs, kSize, 1.0f);
    }

    SDL_Surface* Surface =
        SDL_CreateRGBSurfaceWithFormat(0, kScreen, kScreen, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* Native = SDL_CreateSoftwareRenderer(Surface);
    SpriteCache Sprites{*Native, "/nonexistent"};
    TextRenderer Texts{*Native, Sprites};
};

TEST_F(SdlTextLayout, AMegabyteInASmallBoxIsLaidOutOnlyAsFarAsTheBoxCouldShow) {
    const PixelRect box{50, 80, 100, 40};
    struct Case {
        const char* what;
        std::string text;
        // At most: the box's width by the screen's height, each letter an eighth of 16 pixels
        // by 16; one line no wider than the screen at two pixels a letter.
        size_t letters;
    };
    const Case cases[] = {
        {"words", Repeated("Tuğçe and ", 1 << 20), size_t{100 * kScreen / (2 * 16)}},
        {"one word", Repeated("Aydın", 1 << 20), size_t{kScreen / 2 + 1}},
    };
    for (const Case& c : cases) {
        const std::vector<TextRun> runs{Plain(c.text)};
        const std::optional<PixelRect> drawn = Bounds(box, runs);
        ASSERT_TRUE(drawn) << c.what;
        // Wrapped at 100 pixels the words would be some 100,000 lines, the word one line of
        // some ten million pixels.
        EXPECT_LE(drawn->H, 50.0f * kScreen) << c.what;
        EXPECT_LE(drawn->W, 10.0f * kScreen) << c.what;

        const std::vector<TextRun> shown = Shown(box, runs);
        ASSERT_EQ(shown.size(), 1u) << c.what;
        EXPECT_TRUE(c.text.starts_with(shown[0].Text)) << c.what;
        EXPECT_LE(Letters(shown), c.letters) << c.what;
        EXPECT_GT(Letters(shown), 50u) << c.what;
        const std::optional<PixelRect> cut = Bounds(box, shown);
        ASSERT_TRUE(cut) << c.what;
        EXPECT_EQ(cut->H, drawn->H) << c.what << ": what is laid out is the cut";
        EXPECT_EQ(cut->W, drawn->W) << c.what;
    }
}

TEST_F(SdlTextLayout, ACutEndsBetweenLettersInTheLookOfItsRun) {
    TextRun gold;
    gold.SpriteIndex = 0;
    TextRun red = Plain(Repeated("ş", 1 << 20));
    red.Color = Engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
    red.Bold = true;
    const std::vector<TextRun> runs{Plain("Gold "), gold, red, Plain("never reached")};
    // Unwrapped (a box of no width), one line is held to the screen's width.
    const std::vector<TextRun> shown = Shown({0, 0, 0, 20}, runs);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], runs[0]);
    EXPECT_EQ(shown[1], runs[1]);
    EXPECT_EQ(shown[2].Color, red.Color);
    EXPECT_TRUE(shown[2].Bold);
    EXPECT_FALSE(shown[2].Text.empty());
    EXPECT_EQ(shown[2].Text, Repeated("ş", shown[2].Text.size())) << "whole letters only";
    EXPECT_LE(Letters(shown), size_t{kScreen / 2 + 1});
}

TEST_F(SdlTextLayout, TextsThatFitAreKeptWhole) {
    const PixelRect tall{0, 0, 180, 40.0f * kScreen};
    struct Case {
        const char* what;
        PixelRect box;
        std::vector<TextRun> runs;
    };
    const Case cases[] = {
        {"a long word", {50, 80, 100, 40}, {Plain("Tuğçe, Aydın and a word far too long")}},
        {"many lines in a box taller than the screen",
         tall,
         {Plain(Repeated("Roll five dice. ", 8000))}},
        {"short lines unwrapped", {50, 80, 0, 0}, {Plain(Repeated("Roll five\n", 1000))}},
        {"nothing", {50, 80, 100, 40}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Shown(c.box, c.runs), c.runs) << c.what;
    }
}

}  // namespace
}  // namespace Tesk::Sdl
