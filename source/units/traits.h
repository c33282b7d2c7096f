#pragma once
// Leader traits: named qualities of a military leader, each a list of up to
// sixteen effects (a kind, a value and, for the terrain kinds, a terrain
// name), read from "traits.txt". The command-chain bonus sums them per kind.

#include "institutions/definition_database.h"
#include "maths/fixed_point.h"
#include "rules/modifier.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

// The effect kinds, in the order of their keywords.
enum ETraitEffect
{
    TRAIT_XP_GAIN,
    TRAIT_SURPRISE_CHANCE,
    TRAIT_SUPPLY_CONSUMPTION,
    TRAIT_DEFENCE_MODIFIER,
    TRAIT_OFFENCE_MODIFIER,
    TRAIT_COMBAT_MOVE_SPEED,
    TRAIT_WINTER_ATTRITION,
    TRAIT_RIVER_ATTACK,
    TRAIT_FORT_ATTACK,
    TRAIT_COMBINED_ARMS_BONUS,
    TRAIT_OUT_OF_SUPPLY_MODIFIER,
    TRAIT_SUBMARINE_ATTACK,
    TRAIT_DISENGAGE_TIMER,
    TRAIT_SPREAD_OUT,
    TRAIT_SPOTTING_CHANCE,
    TRAIT_DEFENDER_SOFTNESS,
    TRAIT_STRATEGIC_ATTACK,
    TRAIT_NAVAL_ATTACK,
    TRAIT_NIGHT_ATTACK,
    TRAIT_TACTICAL_ATTACK,
    TRAIT_DISSENT_IMPACT,
    TRAIT_ENCIRCLEMENT_BONUS,
    TRAIT_ENVELOPMENT_BONUS,
    TRAIT_EXPERIENCE_BONUS,
    TRAIT_FORT_DEFENCE,
    TRAIT_AMPH_ATTACK,
    TRAIT_DIGIN_BONUS,
    TRAIT_PARADROP_MISSION,
    TRAIT_TERRAIN_SPEED,
    TRAIT_TERRAIN_ATTACK,
    TRAIT_TERRAIN_DEFENCE,
    TRAIT_EFFECT_COUNT
};

// The keyword of a kind ("xp_gain"); empty outside the kinds.
const char* GetTraitEffectKeyword(int kind);

class CTrait : public CModifier
{
public:
    static constexpr int MAX_EFFECTS = 16;

    // Registers the name as a keyword and localises it; no effects, every
    // kind of leader allowed.
    CTrait(std::string name, int index);
    ~CTrait() override;

    // "allowed_leader", the effect keywords and the terrain effect blocks; any
    // other key is logged and its value skipped whole.
    bool ReadMember(CReader& reader, int token) override;
    void PostRead() override {}

    // The display name.
    std::string GetName() const override { return m_DisplayName; }
    // The effect lines, joined by "\n".
    std::string GetTooltip() const override;
    bool IsProvinceModifier() const override { return false; }
    virtual bool IsValid() const { return true; }

    // Appends an effect; ignored when sixteen are held.
    void AddEffect(int kind, CFixedPoint value, const std::string& typeName);
    // One tooltip line: the label, the coloured sign and value.
    static std::string GetEffectText(int kind, CFixedPoint value, const std::string& typeName);

    const std::string& GetKey() const { return m_Name; }
    int GetToken() const { return m_Token; }
    int GetIndex() const { return m_Index; }
    int GetEffectCount() const { return m_EffectCount; }
    int GetEffectKind(int effect) const { return m_EffectKinds[static_cast<std::size_t>(effect)]; }
    CFixedPoint GetEffectValue(int effect) const { return m_EffectValues[static_cast<std::size_t>(effect)]; }
    const std::string& GetEffectTypeName(int effect) const { return m_EffectTypeNames[static_cast<std::size_t>(effect)]; }
    bool IsAllowedLand() const { return m_AllowedLand; }
    bool IsAllowedSea() const { return m_AllowedSea; }
    bool IsAllowedAir() const { return m_AllowedAir; }

private:
    void ReadAllowedLeaders(CReader& reader);
    void ReadTerrainEffect(CReader& reader, int kind);

    std::string m_Name;
    std::string m_DisplayName;
    int m_Token;
    std::array<CFixedPoint, MAX_EFFECTS> m_EffectValues{};
    std::array<int, MAX_EFFECTS> m_EffectKinds{};
    std::array<std::string, MAX_EFFECTS> m_EffectTypeNames;
    int m_EffectCount = 0;
    int m_Index;
    bool m_AllowedLand = true;
    bool m_AllowedSea = true;
    bool m_AllowedAir = true;
};

// "nulltrait": index 0, no effects, never valid.
class CNullTrait final : public CTrait
{
public:
    static CNullTrait& GetInstance();
    bool IsValid() const override { return false; }

private:
    CNullTrait();
};

class CTraitDataBase : public CDataBaseSingleton<CTraitDataBase>
{
public:
    // Empties the database (the null trait stays alive), lists the null trait
    // and one trait per named block, then logs one line per trait. Deletes
    // the reader.
    void Load(std::unique_ptr<CReader> reader);

    // Null on a miss; a name read twice finds the later trait.
    CTrait* FindByName(std::string_view name) const { return m_Traits.FindByName(name); }
    CTrait* GetAt(int index) const { return m_Traits.GetAt(index); }
    int GetCount() const { return m_Traits.GetCount(); }
    const std::vector<CTrait*>& GetEntries() const { return m_Traits.GetEntries(); }

private:
    CDefinitionDataBase<CTrait> m_Traits;
};

// The start-up's trait load: "traits.txt" of the common folder, then
// "Traits Modifiers Initialized".
void InitialiseTraits();
