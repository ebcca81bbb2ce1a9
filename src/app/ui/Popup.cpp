#include "app/ui/Popup.h"

#include "app/shell/SoundManager.h"
#include "app/ui/OverlayStack.h"
#include "engine/scene/GameObject.h"

namespace Tesk::App {

Popup& Popup::SetTexts(std::string_view title, std::string_view explanation) {
    if (_parts.TitleText != nullptr) {
        _parts.TitleText->String = std::string(title);
    }
    if (_parts.ExplanationText != nullptr) {
        _parts.ExplanationText->String = std::string(explanation);
    }
    return *this;
}

Popup& Popup::SetPositiveButtonTexts(std::string_view text) {
    if (_parts.ButtonTextPositive != nullptr) {
        _parts.ButtonTextPositive->String = std::string(text);
    }
    return *this;
}

Popup& Popup::SetNegativeButtonTexts(std::string_view text) {
    if (_parts.ButtonTextNegative != nullptr) {
        _parts.ButtonTextNegative->String = std::string(text);
    }
    return *this;
}

void Popup::SetListener(UI::Button* button, const Popup& owner, std::function<void()> callback) {
    if (button == nullptr) {
        return;
    }
    button->OnClick.RemoveAllListeners();
    if (callback) {
        button->OnClick.AddListener(owner, std::move(callback));
    }
}

Popup& Popup::SetPositiveButtonListener(std::function<void()> callback) {
    SetListener(_parts.ButtonPositive, *this, std::move(callback));
    return *this;
}

Popup& Popup::SetNegaiveButtonListener(std::function<void()> callback) {
    SetListener(_parts.ButtonNegative, *this, std::move(callback));
    return *this;
}

Popup& Popup::SetPositiveButtonInteractable(bool interactable) {
    if (_parts.ButtonPositive != nullptr) {
        _parts.ButtonPositive->Interactable = interactable;
    }
    return *this;
}

Popup& Popup::SetNegativeButtonInteractable(bool interactable) {
    if (_parts.ButtonNegative != nullptr) {
        _parts.ButtonNegative->Interactable = interactable;
    }
    return *this;
}

Popup& Popup::CloseOnBack(std::function<void()> close) {
    _closeOnBack = true;
    _onBack = std::move(close);
    return *this;
}

void Popup::Enter() {
    if (_hasSound) {
        SoundManager::PlayAudio(SoundManager::Audio::PopUp);
    }
    GetGameObject().SetActive(true);
    if (_closeOnBack) {
        if (auto* overlays = GetGameObject().GetComponentInParent<App::OverlayStack>()) {
            overlays->Push(
                GetGameObject(), _onBack ? _onBack : [this] { Exit(); });
        }
    }
    PlayState(State::Enter);
}

void Popup::Exit() {
    if (_hasSound) {
        SoundManager::PlayAudio(SoundManager::Audio::ExitButton);
    }
    PlayState(State::Exit);
}

void Popup::OnExitAnimFinish() {
    GetGameObject().SetActive(false);
}

void Popup::PlayState(State state) {
    // A new state replaces the one playing, so an interrupted exit never hides the popup.
    _animation.Kill();
    Engine::TweenManager& tweens = Tweens();
    Engine::Transform& transform = GetTransform();
    _animation = tweens.CreateSequence(this);
    if (state == State::Enter) {
        transform.LocalScale = Engine::Vec3(kHiddenScale);
        _animation.Append(
            tweens.Scale(transform, 1.0f, kEnterSeconds).SetEase(Engine::Ease::OutBack));
        if (_parts.Group != nullptr) {
            _parts.Group->Alpha = 0.0f;
            _animation.Join(tweens.Fade(*_parts.Group, 1.0f, kEnterSeconds));
        }
        return;
    }
    _animation.Append(
        tweens.Scale(transform, kHiddenScale, kExitSeconds).SetEase(Engine::Ease::InQuad));
    if (_parts.Group != nullptr) {
        _animation.Join(tweens.Fade(*_parts.Group, 0.0f, kExitSeconds));
    }
    _animation.AppendCallback([this] { OnExitAnimFinish(); });
}

}  // namespace Tesk::App
