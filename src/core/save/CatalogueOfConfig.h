#pragma once

#include "core/config/DiceConfig.h"
#include "core/save/SaveGame.h"

namespace Tesk::Save {

/// The save store's view of the dice catalogue of the configuration tables.
class CatalogueOfConfig final : public IDiceCatalogue {
public:
    explicit CatalogueOfConfig(Configuration::DiceConfig& config) : _config(config) {}

    std::vector<DiceCatalogueEntry> SortById() override {
        _config.SortByDiceId();
        std::vector<DiceCatalogueEntry> entries;
        entries.reserve(_config.MarketDices.size());
        for (const Configuration::MarketDice& dice : _config.MarketDices) {
            entries.push_back({dice.DiceId, dice.IsUnlockableAds});
        }
        return entries;
    }

private:
    Configuration::DiceConfig& _config;
};

}  // namespace Tesk::Save
