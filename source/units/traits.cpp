// Leader traits: reading, tooltips and the traits database.

#include "units/traits.h"

#include "map/map_point.h"
#include "persistence/keyword_table.h"
#include "persistence/keywords.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "rules/data_file_reader.h"
#include "rules/directory_settings.h"
#include "text/localised_text.h"
#include "units/unit_adjuster.h"

#include <utility>
#include <vector>

namespace
{
// Turns the entries of the trait data into CTrait objects and their effects into tooltip lines,
// driven by one table with a row per effect kind. Loading builds the traits; ReadMember then looks
// a key up in the table, reads a plain value or a terrain block and hands it to AddEffect.
// GetTooltip later walks the held effects in reading order, and GetEffectText takes label, colour
// rule and unit from the same rows. A row's position is its kind number, so the rows must keep the
// order of ETraitEffect.
struct SEffectKind
{
    int m_Token;
    const char* m_Keyword;
    const char* m_TextKey;
    // True when the value is a fraction, shown times 100 with a percent sign; false prints whole
    // units.
    bool m_Percent;
    // Affects the colour alone: a value below zero then counts as the good direction, while the
    // printed sign stays the real one.
    bool m_NegativeIsGood;
};

// Kinds 27 and 30 get labels too, with the terrain as "TYPE" for 30.
constexpr SEffectKind EFFECT_KINDS[TRAIT_EFFECT_COUNT] = {
    {TOKEN_xp_gain, "xp_gain", "TRAIT_XP_GAIN", true, false},
    {TOKEN_surprise_chance, "surprise_chance", "TRAIT_SURPRISE_CHANCE", true, false},
    {TOKEN_supply_consumption, "supply_consumption", "TRAIT_SUPPLY_CONSUMPTION", true, true},
    {TOKEN_defence_modifier, "defence_modifier", "TRAIT_DEFENCE_MODIFIER", true, false},
    {TOKEN_offence_modifier, "offence_modifier", "TRAIT_OFFENCE_MODIFIER", true, false},
    {TOKEN_combat_move_speed, "combat_move_speed", "TRAIT_COMBAT_MOVE_SPEED", true, false},
    {TOKEN_winter_attrition, "winter_attrition", "TRAIT_WINTER_ATTRITION", true, true},
    {TOKEN_river_attack, "river_attack", "TRAIT_RIVER_ATTACK", true, false},
    {TOKEN_fort_attack, "fort_attack", "TRAIT_FORT_ATTACK", true, false},
    {TOKEN_combined_arms_bonus, "combined_arms_bonus", "TRAIT_COMBINED_ARMS_BONUS", true, false},
    {TOKEN_out_of_supply_modifier, "out_of_supply_modifier", "TRAIT_OUT_OF_SUPPLY_MODIFIER", true, false},
    {TOKEN_submarine_attack, "submarine_attack", "TRAIT_SUBMARINE_ATTACK", true, false},
    {TOKEN_disengage_timer, "disengage_timer", "TRAIT_DISENGAGE_TIMER", false, false},
    {TOKEN_spread_out, "spread_out", "TRAIT_SPREAD_OUT", true, false},
    {TOKEN_spotting_chance, "spotting_chance", "TRAIT_SPOTTING_CHANCE", true, false},
    {TOKEN_defender_softness, "defender_softness", "TRAIT_DEFENDER_SOFTNESS", true, false},
    {TOKEN_strategic_attack, "strategic_attack", "TRAIT_STRATEGIC_ATTACK", true, false},
    {TOKEN_naval_attack, "naval_attack", "TRAIT_NAVAL_ATTACK", true, false},
    {TOKEN_night_attack, "night_attack", "TRAIT_NIGHT_ATTACK", true, false},
    {TOKEN_tactical_attack, "tactical_attack", "TRAIT_TACTICAL_ATTACK", true, false},
    {TOKEN_dissent_impact, "dissent_impact", "TRAIT_DISSENT_IMPACT", true, false},
    {TOKEN_encirclement_bonus, "encirclement_bonus", "TRAIT_ENCIRCLEMENT_BONUS", true, true},
    {TOKEN_envelopment_bonus, "envelopment_bonus", "TRAIT_ENVELOPMENT_BONUS", true, true},
    {TOKEN_experience_bonus, "experience_bonus", "TRAIT_EXPERIENCE_BONUS", true, false},
    {TOKEN_fort_defence, "fort_defence", "TRAIT_FORT_DEFENCE", true, false},
    {TOKEN_amph_attack, "amph_attack", "TRAIT_AMPH_ATTACK", true, false},
    {TOKEN_digin_bonus, "digin_bonus", "TRAIT_DIGIN_BONUS", true, false},
    {TOKEN_paradrop_mission, "paradrop_mission", "TRAIT_PARADROP_MISSION", true, false},
    {TOKEN_terrain_speed, "terrain_speed", "TRAIT_TERRAIN_SPEED", true, false},
    {TOKEN_terrain_attack, "terrain_attack", "TRAIT_TERRAIN_ATTACK", true, false},
    {TOKEN_terrain_defence, "terrain_defence", "TRAIT_TERRAIN_DEFENCE", true, false},
};

// Decides both how a value is read, as a block instead of a bare number, and how its label is
// built, so reading and tooltip stay in step.
bool IsTerrainKind(int kind)
{
    return kind == TRAIT_TERRAIN_SPEED || kind == TRAIT_TERRAIN_ATTACK || kind == TRAIT_TERRAIN_DEFENCE;
}

// The row number doubles as the ETraitEffect value stored in the trait; -1 tells ReadMember that
// the key names no effect.
int FindEffectKind(int token)
{
    for (int kind = 0; kind < TRAIT_EFFECT_COUNT; ++kind)
        if (EFFECT_KINDS[kind].m_Token == token)
            return kind;
    return -1;
}
} // namespace

const char* GetTraitEffectKeyword(int kind)
{
    return kind >= 0 && kind < TRAIT_EFFECT_COUNT ? EFFECT_KINDS[kind].m_Keyword : "";
}

// m_Name is declared first and therefore set first. The later initialisers must read the member,
// since the parameter has been moved from by then.
CTrait::CTrait(std::string name, int index)
    : m_Name(std::move(name)),
      m_DisplayName(GetLocalisedText(m_Name)),
      m_Token(RegisterDataKeyword(m_Name)),
      m_Index(index)
{
}

CTrait::~CTrait() = default;

void CTrait::ReadAllowedLeaders(CReader& reader)
{
    std::vector<std::string> words;
    ReadStringVector(reader, words);
    if (words.empty())
        return;
    // The list replaces the default instead of adding to it: naming only land forbids sea and air.
    // An empty list has returned above and leaves all three allowed.
    m_AllowedLand = m_AllowedSea = m_AllowedAir = false;
    for (const std::string& word : words)
    {
        // A registered keyword other than the three is passed over silently; only a word without a
        // token is logged.
        const int token = FindKeyword(word);
        if (token == TOKEN_land)
            m_AllowedLand = true;
        else if (token == TOKEN_sea)
            m_AllowedSea = true;
        else if (token == TOKEN_air)
            m_AllowedAir = true;
        else if (token == 0)
            LOG(LOG_CATEGORY_ERROR) << "CTrait::ReadMember() - invalid leader type " << word << std::endl;
    }
}

void CTrait::ReadTerrainEffect(CReader& reader, int kind)
{
    std::string typeName;
    CFixedPoint value;
    // A bare value is reported and skipped, so reading goes on at the next key and no effect is
    // added.
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return;
    }
    // The first member gives the terrain when it is "type", the second the
    // value when it is "value"; whatever else the block holds is passed over.
    for (int member = 0; NextBlockMember(reader); ++member)
    {
        if (member == 0 && reader.GetKey() == TOKEN_type)
            typeName = reader.ReadString();
        else if (member == 1 && reader.GetKey() == TOKEN_value)
            reader.ReadFixedPoint(value);
        else
            reader.SkipValue();
    }
    // Added even when the block lacked a member; the terrain name or the value then keeps its
    // default.
    AddEffect(kind, value, typeName);
}

// Returns true on every path, an unknown key included, so one unknown key costs only its own value
// and the rest of the trait is still read.
bool CTrait::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_allowed_leader)
    {
        ReadAllowedLeaders(reader);
        return true;
    }
    const int kind = FindEffectKind(token);
    if (kind < 0)
    {
        LOG(LOG_CATEGORY_ERROR) << "unknown trait-effect '" << reader.GetKeyText() << "' ." << std::endl;
        reader.SkipValue();
        return true;
    }
    if (IsTerrainKind(kind))
    {
        ReadTerrainEffect(reader, kind);
        return true;
    }
    CFixedPoint value;
    reader.ReadFixedPoint(value);
    AddEffect(kind, value, std::string());
    return true;
}

void CTrait::AddEffect(int kind, CFixedPoint value, const std::string& typeName)
{
    // Checked before the count is raised: a seventeenth effect is dropped, and the slot stays
    // within 0 to 15 for all three parallel arrays.
    if (m_EffectCount >= MAX_EFFECTS)
        return;
    const auto slot = static_cast<std::size_t>(m_EffectCount++);
    m_EffectKinds[slot] = kind;
    m_EffectValues[slot] = value;
    m_EffectTypeNames[slot] = typeName;
}

std::string CTrait::GetEffectText(int kind, CFixedPoint value, const std::string& typeName)
{
    if (kind < 0 || kind >= TRAIT_EFFECT_COUNT)
        return {};
    const SEffectKind& effect = EFFECT_KINDS[kind];
    std::string text = IsTerrainKind(kind)
                           ? GetLocalisedTextWithParameter("TYPE", effect.m_TextKey, GetLocalisedText(typeName))
                           : GetLocalisedText(effect.m_TextKey);
    // The sign is flipped only for judging. A supply_consumption of -0.1 is judged as +0.1, takes
    // the G colour and still prints as -10%.
    const std::int32_t judged = effect.m_NegativeIsGood ? -value.GetRaw() : value.GetRaw();
    text += judged > 0 ? " \xA7G" : " \xA7R";
    // Only the plus is added by hand, as std::to_string writes the minus itself; zero gets no
    // sign.
    if (value.GetRaw() > 0)
        text += "+";
    // The division drops the fraction: 0.25 prints as +25%, while a flat 1.5 prints as +1.
    if (effect.m_Percent)
        text += std::to_string(ScaleSaturated(value, 100, 1).GetRaw() / CFixedPoint::ONE) + "%\xA7W";
    else
        text += std::to_string(value.GetRaw() / CFixedPoint::ONE);
    return text;
}

std::string CTrait::GetTooltip() const
{
    std::string text;
    for (int effect = 0; effect < m_EffectCount; ++effect)
    {
        // The break goes before each line but the first, so the text has no trailing newline and a
        // trait without effects gives an empty text.
        if (effect > 0)
            text += "\n";
        const auto slot = static_cast<std::size_t>(effect);
        text += GetEffectText(m_EffectKinds[slot], m_EffectValues[slot], m_EffectTypeNames[slot]);
    }
    return text;
}

CNullTrait::CNullTrait() : CTrait("nulltrait", 0)
{
}

CNullTrait& CNullTrait::GetInstance()
{
    // Created on first use and never deleted, so references to it stay valid until the program
    // ends.
    static CNullTrait* const instance = new CNullTrait();
    return *instance;
}

void CTraitDataBase::Load(std::unique_ptr<CReader> reader)
{
    // The null trait is passed in as the entry for index 0; the function given here builds the
    // others from their block's key and index.
    LoadDefinitions(m_Traits, static_cast<CTrait&>(CNullTrait::GetInstance()), std::move(reader),
                    [](const std::string& key, int index) { return new CTrait(key, index); });
    LogDefinitions(m_Traits, "Trait");
}

void InitialiseTraits()
{
    CTraitDataBase::GetInstance().Load(OpenDataFileReader(DIRECTORY_COMMON, "traits.txt"));
    LOG(LOG_CATEGORY_SETUP) << "Traits Modifiers Initialized" << std::endl;
}
