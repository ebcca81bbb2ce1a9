#include "app/match/YatzyCelebration.h"

#include <cmath>
#include <string>

#include "app/match/MatchHud.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "core/save/SaveGame.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::App {
namespace {

using Engine::AnimatedProperty;
using Engine::AnimationTrack;
using Engine::Ease;
using Engine::Keyframe;

AnimationTrack Track(std::string path, AnimatedProperty property, std::vector<Keyframe> keys) {
    return {std::move(path), property, std::move(keys)};
}

std::string SparkName(int i) {
    return "Sparks/Spark" + std::to_string(i);
}

/// Where spark `i` flies to, in canvas units from the centre.
Engine::Vec2 SparkEnd(int i) {
    const float a =
        6.2831853f * static_cast<float>(i) / static_cast<float>(YatzyCelebration::kSparks);
    const float r = i % 2 == 0 ? 430.0f : 320.0f;
    return {r * std::cos(a), r * std::sin(a)};
}

}  // namespace

Engine::AnimationClip YatzyCelebration::MakeClip() {
    Engine::AnimationClip clip;
    clip.Name = kClip;
    clip.Length = kLength;
    // The rays open and turn a quarter round over the whole celebration, fading at its end.
    clip.Tracks.push_back(Track(
        "Rays", AnimatedProperty::LocalScale,
        {{0.0f, Engine::Vec3(0.2f), Ease::OutCubic}, {0.6f, Engine::Vec3(1.0f), Ease::Linear}}));
    clip.Tracks.push_back(Track("Rays", AnimatedProperty::LocalRotation,
                                {{0.0f, Engine::Vec3(0.0f, 0.0f, 0.0f), Ease::Linear},
                                 {kLength, Engine::Vec3(0.0f, 0.0f, 90.0f), Ease::Linear}}));
    clip.Tracks.push_back(Track("Rays", AnimatedProperty::GroupAlpha,
                                {{0.0f, 0.0f, Ease::OutQuad},
                                 {0.4f, 1.0f, Ease::Linear},
                                 {2.7f, 1.0f, Ease::InQuad},
                                 {kLength, 0.0f, Ease::Linear}}));
    // The word lands with an overshoot, beats once, and rests.
    clip.Tracks.push_back(Track("Word", AnimatedProperty::LocalScale,
                                {{0.0f, Engine::Vec3(0.0f), Ease::OutBack},
                                 {0.45f, Engine::Vec3(1.0f), Ease::InOutSine},
                                 {1.2f, Engine::Vec3(1.12f), Ease::InOutSine},
                                 {1.6f, Engine::Vec3(1.0f), Ease::Linear}}));
    clip.Tracks.push_back(Track("Word", AnimatedProperty::LocalRotation,
                                {{0.0f, Engine::Vec3(0.0f, 0.0f, -12.0f), Ease::OutBack},
                                 {0.45f, Engine::Vec3(0.0f, 0.0f, 0.0f), Ease::Linear}}));
    // Two bursts of sparks: the even ones with the word, the odd ones on its beat.
    for (int i = 0; i < kSparks; ++i) {
        const float start = i % 2 == 0 ? 0.2f : 1.2f;
        const Engine::Vec2 end = SparkEnd(i);
        clip.Tracks.push_back(Track(
            SparkName(i), AnimatedProperty::AnchoredPosition,
            {{start, Engine::Vec2(0.0f), Ease::OutCubic}, {start + 0.9f, end, Ease::Linear}}));
        clip.Tracks.push_back(Track(SparkName(i), AnimatedProperty::LocalScale,
                                    {{start, Engine::Vec3(0.3f), Ease::OutQuad},
                                     {start + 0.3f, Engine::Vec3(1.0f), Ease::InQuad},
                                     {start + 1.4f, Engine::Vec3(0.0f), Ease::Linear}}));
        clip.Tracks.push_back(
            Track(SparkName(i), AnimatedProperty::LocalRotation,
                  {{start, Engine::Vec3(0.0f, 0.0f, 0.0f), Ease::Linear},
                   {start + 1.4f, Engine::Vec3(0.0f, 0.0f, 240.0f), Ease::Linear}}));
    }
    return clip;
}

void YatzyCelebration::PlayYatzyAnim() {
    if (_word != nullptr) {
        const bool yahtzee =
            _store != nullptr && _store->GameData().GameYatzyType == YatzyType::Yahtzee;
        _word->String =
            "<b>" + App::SceneKit::Localized(yahtzee ? "yahtzeeVariant" : "yatzy") + "</b>";
    }
    CancelInvoke(&YatzyCelebration::DisableYatzyAnim);
    Tweens().Kill(GetGameObject());
    GetGameObject().GetTransform().LocalScale = Engine::Vec3(1.0f);
    _animator.Play(kClip);
    GetGameObject().SetActive(true);
    Invoke(&YatzyCelebration::DisableYatzyAnim, kLength);
}

void YatzyCelebration::DisableYatzyAnim() {
    Tweens().Scale(GetGameObject().GetTransform(), 0.0f, kShrinkTime).OnComplete([this] {
        GetGameObject().SetActive(false);
    });
}

YatzyCelebration& BuildYatzyCelebration(Engine::World& world, Engine::GameObject& canvas,
                                        const Save::SaveGame* store) {
    using namespace App::SceneKit;
    Engine::GameObject& root = MakeStretched(world, canvas, "YatzyCelebration");
    auto& layer = root.AddComponent<UI::Canvas>();
    layer.OverrideSorting = true;
    layer.SortingOrder = MatchHud::kCelebrationLayer;
    Engine::GameObject& rays = MakeElement(world, root, "Rays", {0, 0}, {10, 10});
    rays.AddComponent<UI::CanvasGroup>().BlocksRaycasts = false;
    for (int i = 0; i < YatzyCelebration::kRays; ++i) {
        Engine::GameObject& ray =
            MakeElement(world, rays, "Ray" + std::to_string(i), {0, 0}, {170, 640});
        ray.GetComponent<UI::RectTransform>()->Pivot = {0.5f, 0.0f};
        ray.GetTransform().LocalRotation =
            Engine::EulerToQuaternion({0.0f, 0.0f, 45.0f * static_cast<float>(i)});
        AddImage(ray, "match/ray").RaycastTarget = false;
    }
    // A soft band keeps the gold word readable over the table.
    Engine::GameObject& band = MakeElement(world, root, "Band", {0, 0}, {1080, 300});
    UI::Image& shade = AddImage(band, "");
    shade.Color = App::Theme::Colors::Shade;
    shade.RaycastTarget = false;
    Engine::GameObject& sparks = MakeElement(world, root, "Sparks", {0, 0}, {10, 10});
    for (int i = 0; i < YatzyCelebration::kSparks; ++i) {
        Engine::GameObject& spark =
            MakeElement(world, sparks, "Spark" + std::to_string(i), {0, 0}, {90, 90});
        AddImage(spark, "match/star").RaycastTarget = false;
    }
    Engine::GameObject& word = MakeElement(world, root, "Word", {0, 0}, {1000, 240});
    UI::Text& text =
        AddText(word, "<b>" + Localized("yatzy") + "</b>", App::Theme::TextSize::Celebration);
    text.Color = App::Theme::Colors::Gold;
    text.RaycastTarget = false;
    auto& animator = root.AddComponent<Engine::Animator>();
    animator.AddClip(YatzyCelebration::MakeClip());
    auto& celebration = root.AddComponent<YatzyCelebration>(animator, &text, store);
    root.SetActive(false);
    return celebration;
}

}  // namespace Tesk::App
