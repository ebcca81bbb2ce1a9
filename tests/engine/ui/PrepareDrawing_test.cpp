#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/render/IRenderer.h"
#include "engine/ui/DrawCanvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTestScene.h"

namespace Tesk::UI {
namespace {

// Keeps the sprites of the lists it is asked to prepare.
class PreparingRenderer : public Engine::IRenderer {
public:
    void Render(const Engine::DrawList&, Engine::Vec2) override {}
    void Prepare(const Engine::DrawList& list, Engine::Vec2) override {
        for (const Engine::DrawList::Item& item : list.Items()) {
            if (item.What == Engine::DrawList::Kind::Quad) {
                Sprites.insert(list.QuadAt(item).Sprite);
            }
        }
    }
    Engine::TextureId CreateTexture(int32_t, int32_t, std::span<const uint8_t>) override {
        return 0;
    }
    bool UpdateTexture(Engine::TextureId, const Engine::PixelRegion&,
                       std::span<const uint8_t>) override {
        return false;
    }
    void ReleaseTexture(Engine::TextureId) override {}
    std::set<std::string> Sprites;
};

TEST(UiPrepareDrawing, AHiddenViewUnderAFadedOutPopupIsPreparedAsItWillShow) {
    Engine::Harness h;
    Engine::GameObject& canvas = Testing::MakeCanvas(h);
    Engine::GameObject& popup =
        Testing::MakeElement(h, "Popup", canvas, {800, 800}, {}, false).GetGameObject();
    popup.AddComponent<CanvasGroup>().Alpha = 0.0f;
    Engine::GameObject& view =
        Testing::MakeElement(h, "View", popup, {600, 600}, {}, false).GetGameObject();
    Testing::MakeElement(h, "Face", view, {500, 500})
        .GetGameObject()
        .GetComponent<Image>()
        ->Sprite = "face";
    Engine::GameObject& offer = Testing::MakeElement(h, "Offer", view, {200, 100}).GetGameObject();
    offer.GetComponent<Image>()->Sprite = "offer";
    offer.SetActive(false);
    view.SetActive(false);
    popup.SetActive(false);

    PreparingRenderer renderer;
    PrepareDrawing(view, renderer);
    EXPECT_EQ(renderer.Sprites, std::set<std::string>{"face"})
        << "the face as shown, the offer hidden in itself left out";
}

}  // namespace
}  // namespace Tesk::UI
