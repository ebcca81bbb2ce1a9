#include "app/match/ScoreEffect.h"

#include <cmath>
#include <string>

#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "core/log/Log.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::App {
namespace {

using Engine::AnimatedProperty;
using Engine::Ease;
using Engine::Vec2;
using Engine::Vec3;

constexpr int kSparks = 6;
constexpr float kSparkReach = 120.0f;

Engine::AnimationTrack Track(std::string path, AnimatedProperty property,
                             std::initializer_list<Engine::Keyframe> keys) {
    Engine::AnimationTrack track;
    track.Path = std::move(path);
    track.Property = property;
    track.Keys = keys;
    return track;
}

std::string SparkName(int i) {
    return "Spark" + std::to_string(i);
}

Vec2 SparkDirection(int i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(kSparks) + 0.5236f;
    return {std::cos(a), std::sin(a)};
}

/// The burst, keyed in code: every part starts invisible and ends invisible, so the effect
/// needs no hiding of its own.
Engine::AnimationClip BurstClip(const std::string& name) {
    Engine::AnimationClip clip;
    clip.Name = name;
    clip.Length = ScoreEffect::kLength;
    const float end = ScoreEffect::kLength;
    clip.Tracks.push_back(
        Track("Ring", AnimatedProperty::LocalScale,
              {{0.0f, Vec3(0.3f), Ease::OutCubic}, {0.45f, Vec3(1.4f), Ease::Linear}}));
    clip.Tracks.push_back(Track(
        "Ring", AnimatedProperty::Alpha,
        {{0.0f, 0.0f, Ease::OutQuad}, {0.06f, 0.9f, Ease::InQuad}, {0.45f, 0.0f, Ease::Linear}}));
    clip.Tracks.push_back(
        Track("Glow", AnimatedProperty::LocalScale,
              {{0.0f, Vec3(0.6f), Ease::OutQuad}, {0.3f, Vec3(1.1f), Ease::Linear}}));
    clip.Tracks.push_back(Track(
        "Glow", AnimatedProperty::Alpha,
        {{0.0f, 0.0f, Ease::OutQuad}, {0.08f, 0.8f, Ease::InQuad}, {0.35f, 0.0f, Ease::Linear}}));
    for (int i = 0; i < kSparks; ++i) {
        const Vec2 reach = SparkDirection(i) * kSparkReach;
        clip.Tracks.push_back(
            Track(SparkName(i), AnimatedProperty::AnchoredPosition,
                  {{0.0f, reach * 0.2f, Ease::OutCubic}, {end, reach, Ease::Linear}}));
        clip.Tracks.push_back(Track(SparkName(i), AnimatedProperty::Alpha,
                                    {{0.0f, 1.0f, Ease::InQuad}, {end, 0.0f, Ease::Linear}}));
    }
    return clip;
}

UI::Image& Part(Engine::World& world, Engine::GameObject& parent, std::string name, Vec2 size,
                Engine::Color color) {
    UI::Image& image = App::SceneKit::AddImage(
        App::SceneKit::MakeElement(world, parent, std::move(name), {0, 0}, size), "");
    image.Color = color;
    image.Color.a = 0.0f;
    image.RaycastTarget = false;
    return image;
}

}  // namespace

void ScoreEffect::Awake() {
    _skeleton = GetGameObject().GetComponent<Engine::Animator>();
    if (_skeleton == nullptr) {
        _skeleton = &GetGameObject().AddComponent<Engine::Animator>();
    }
    if (!_skeleton->AddClip(BurstClip(_animation))) {
        Log::Error("ScoreEffect: the burst clip was refused");
    }
}

void ScoreEffect::Play(Engine::Vec3 pos) {
    auto* rect = GetGameObject().GetComponent<UI::RectTransform>();
    Engine::GameObject* parent = GetGameObject().Parent();
    const auto* parentRect =
        parent != nullptr ? parent->GetComponent<UI::RectTransform>() : nullptr;
    if (rect != nullptr && parentRect != nullptr) {
        const Vec2 canvasPoint = Vec2(pos) * UI::kCanvasUnitsPerWorldUnit;
        if (auto local = parentRect->CanvasToLocal(canvasPoint)) {
            // Anchored at the parent's centre, whose own space is centred on its pivot.
            const Engine::Rect area = parentRect->LocalRect();
            rect->AnchorMin = rect->AnchorMax = Vec2(0.5f);
            rect->AnchoredPosition = *local - area.Center();
        }
    }
    if (_skeleton != nullptr) {
        _skeleton->Play(_animation, false);
    }
}

ScoreEffect& BuildScoreEffect(Engine::World& world, Engine::GameObject& parent) {
    Engine::GameObject& root =
        App::SceneKit::MakeElement(world, parent, "ScoreEffect", {0, 0}, {240, 120});
    Part(world, root, "Glow", {240, 100}, App::Theme::Colors::Gold);
    // The ring: a frame of the card art, so its corners are round.
    UI::Image& ring = Part(world, root, "Ring", {260, 120}, App::Theme::Colors::Gold);
    ring.Sprite = App::Theme::Art::Button;
    ring.Border = Engine::Vec4(App::Theme::Art::ButtonBorder);
    for (int i = 0; i < kSparks; ++i) {
        Part(world, root, SparkName(i), {18, 18}, Engine::Color(1.0f, 0.95f, 0.7f, 1.0f));
    }
    return root.AddComponent<ScoreEffect>();
}

}  // namespace Tesk::App
