/*
 * Builds names for unit models by trying localised texts first, the country's own before the
 * shared one, then falling back to a generic word or number. GetModelName and GetModelLabel share
 * FindModelText and differ in the fallback, while GetTechnologyModelName follows the same order
 * with a technology's key and level. Texts are looked up afresh on each call.
 */
#include "country/model_names.h"

#include "country/country.h"
#include "institutions/technology.h"
#include "text/localised_text.h"
#include "units/subunit_definition.h"

#include <cstdint>
#include <optional>

namespace
{
// A key counts as missing when it renders as itself.
std::optional<std::string> FindModelNameText(const std::string& key)
{
    std::string text = GetLocalisedText(key);
    if (text == key)
        return std::nullopt;
    return text;
}

// The country's own text before the plain one.
std::optional<std::string> FindModelText(const CCountry& country, const CSubUnitDefinition& type, int model)
{
    const std::string suffix = type.GetKey() + "_" + std::to_string(model);
    if (std::optional<std::string> own = FindModelNameText(country.GetTag().ToString() + "_" + suffix))
        return own;
    return FindModelNameText(suffix);
}

// Model 1 takes the first figure, model 2 the base, and each later one adds a step: with first 10,
// base 20 and step 5, model 4 gives 5 * 2 + 20 = 30. Without a step every model gives the first
// figure. The step is widened first so that the product is formed in 64 bits.
std::int64_t ModelNumber(const CSubUnitDefinition::SModelFigures& figures, int model)
{
    if (model > 1 && figures.m_Step != 0)
        return std::int64_t{figures.m_Step} * (model - 2) + figures.m_Base;
    return figures.m_First;
}
} // namespace

std::string GetModelName(const CCountry& country, const CSubUnitDefinition& type, int model)
{
    const CSubUnitDefinition::SModelFigures& figures = type.GetModelFigures();
    // Tested before the texts, so a localised text for model 0 is not used here, though
    // GetModelLabel would show it.
    if (figures.m_Count >= 1 && model == 0)
        return GetLocalisedText("NO");
    if (std::optional<std::string> text = FindModelText(country, type, model))
        return *text;
    if (model != 0)
        return GetLocalisedText("MODEL_TAG") + " " + std::to_string(ModelNumber(figures, model));
    return GetLocalisedText(figures.m_Step != 0 ? "Default" : "NO");
}

std::string GetModelLabel(const CCountry& country, const CSubUnitDefinition& type, int model)
{
    if (std::optional<std::string> text = FindModelText(country, type, model))
        return *text;
    if (type.GetModelFigures().m_Step != 0)
        return type.GetName() + ": " + std::to_string(model);
    return type.GetName();
}

std::string GetTechnologyModelName(const CCountry* country, const CTechnology& technology, int level)
{
    const std::string suffix = technology.GetKey() + "_" + std::to_string(level);
    if (country != nullptr)
        if (std::optional<std::string> own = FindModelNameText(country->GetTag().ToString() + "_" + suffix))
            return *own;
    if (std::optional<std::string> plain = FindModelNameText(suffix))
        return *plain;
    if (level > 0)
        return GetLocalisedText("MODEL_TAG") + " " + std::to_string(technology.GetLevelYear(level));
    return GetLocalisedText(technology.IsOneLevelOnly() ? "NO" : "Default");
}
