#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "services/localization/LocalizationManager.h"

namespace Tesk::UI {
class Text;
}

namespace Tesk::Localization {

/// Puts the localized text of `textName` into the text element of its object when it is
/// created, then removes itself: a text is fixed when its screen is built. An empty
/// `textName` keeps the text the element was designed with. Set the fields before the
/// component wakes: in a scene builder, or through the constructor at run time.
class LocalizedTextBase : public Engine::Component {
public:
    LocalizedTextBase() = default;
    LocalizedTextBase(std::string name, LocalizationManager::TextType type)
        : textName(std::move(name)), textType(type) {}

    std::string textName;
    LocalizationManager::TextType textType = LocalizationManager::TextType::NORMAL;

protected:
    void Awake() override;
    /// Whether a missing text element is worth a warning.
    virtual bool WarnWithoutText() const { return true; }
    /// The element found, kept by the rich-text kind.
    virtual void Found(UI::Text* /*text*/) {}
};

/// For a plain UI text.
class LocalizedTextGUI : public LocalizedTextBase {
public:
    using LocalizedTextBase::LocalizedTextBase;
};

/// For a text placed among the 3D bodies of a scene.
class LocalizedWorldText : public LocalizedTextBase {
public:
    using LocalizedTextBase::LocalizedTextBase;
};

/// For a rich UI text; does nothing (and says nothing) when its object has none.
class LocalizedUIText : public LocalizedTextBase {
public:
    using LocalizedTextBase::LocalizedTextBase;

protected:
    bool WarnWithoutText() const override { return false; }
    void Found(UI::Text* text) override { _text = text; }

private:
    UI::Text* _text = nullptr;
};

}  // namespace Tesk::Localization
