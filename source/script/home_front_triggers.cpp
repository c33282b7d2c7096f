// Resource, manpower and home-front conditions.

#include "script/home_front_triggers.h"

#include "country/country.h"
#include "country/country_lists.h"
#include "institutions/goods_pool.h"
#include "map/province.h"
#include "maths/fixed_point.h"
#include "persistence/keywords.h"
#include "rules/goods_keys.h"
#include "rules/strategic_resource.h"
#include "script/event_scope.h"
#include "script/leaf_trigger.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <cstdint>

namespace
{
// The value as a percentage with one decimal: 0.25 shows "25.0".
std::string PercentText(CFixedPoint value)
{
    // The raw value counts thousandths, so multiplying by 100 gives the percentage in thousandths:
    // 0.25 is raw 250, becomes 25000 and prints as "25.0". The product is taken in 64 bits because
    // a 32-bit one would overflow from about 21.5 upwards.
    const std::int64_t percent = std::int64_t{value.GetRaw()} * 100000 / 1000;
    return ThousandthsToString(SaturatedRaw(percent).GetRaw(), 1);
}

std::string OneDecimal(CFixedPoint value)
{
    // The raw value already counts thousandths, so nothing is scaled here: raw 2500 prints as
    // "2.5". Fractions that should read as percentages go through PercentText instead.
    return ThousandthsToString(value.GetRaw(), 1);
}

// The key's text, the value between "§Y" and "§W", then the ending.
std::string KeyValueEnding(const char* key, const std::string& value, const char* ending)
{
    // The ending has to bring the closing "§W" and the line end itself. That lets a caller put a
    // percent sign inside or outside the marked part. The hex escape stops at "Y" because that is
    // no hex digit; a letter from A to F straight after \xA7 would be taken into the escape.
    return GetLocalisedText(key) + "\xA7Y" + value + ending;
}

// The named-parameter text with "VALUE", and "COUNTRY" when given.
std::string NamedValueText(const char* key, const std::string& value, const CCountry* country)
{
    CLocalisedText text(key);
    // Without a country the "COUNTRY" parameter is simply not set. Texts that don't name a country
    // pass null on purpose; the others pass the scope's country, which can be null as well.
    if (country != nullptr)
        text.SetParameter("COUNTRY", country->GetName());
    text.SetParameter("VALUE", value);
    return text.Format(GetCurrentTextFormat());
}

// The scope's province's leadership and resource; a scope without a
// province reads the placeholder province's, which has neither.
const CStrategicResource& ScopeResource(const CEventScope& scope)
{
    // The fallback is the one shared null resource, so callers get a usable reference in either
    // case. CStrategicResourceTrigger compares addresses and relies on this being the same object
    // it stores for "none".
    const CProvince* province = GetScopeProvince(scope);
    return province != nullptr ? province->GetStrategicResource()
                               : static_cast<const CStrategicResource&>(CNullStrategicResource::GetInstance());
}

int OwnedProvinceCount(const CCountryTag& tag)
{
    // A tag without a country counts as 0 provinces instead of failing. CNumOfCitiesTrigger then
    // compares against 0, which any country in scope meets.
    const CCountry* country = GetTriggerCountry(tag);
    return country != nullptr ? country->GetNumberOfOwnedProvinces() : 0;
}
} // namespace

// The shared test of the fixed-point country conditions: a derived class only supplies
// GetQuantity, in the same thousandths as the value's raw form. A written value of 2.5 is raw
// 2500, so a quantity of 2500 holds and 2499 does not. A scope without a country is false whatever
// the value, even for 0 or a negative one.
bool CCountryValueTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* country = GetScopeCountry(scope);
    return country != nullptr && GetQuantity(*country) >= GetValue().GetRaw();
}

// The counterpart of CCountryValueTrigger::IsTrue for whole counts. Both sides are plain integers
// here, so GetCount must not return thousandths.
bool CCountryCountTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* country = GetScopeCountry(scope);
    return country != nullptr && GetCount(*country) >= GetValue();
}

std::int64_t CWarexhaustionTrigger::GetQuantity(const CCountry& country) const
{
    return country.GetWarExhaustion().GetRaw();
}

std::string CWarexhaustionTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    // ChooseTriggerKey takes the text of the plain condition first and that of the negated one
    // second. The text is built from the written value alone; the country's current figure does
    // not appear in it.
    return KeyAndValueText(ChooseTriggerKey(negated, "WAR_EXHAUSTION_MORE_THAN", "WAR_EXHAUSTION_LESS_THAN"),
                           OneDecimal(GetValue()));
}

std::int64_t CBlockadeTrigger::GetQuantity(const CCountry& country) const
{
    return country.GetBlockadedPortShare().GetRaw();
}

std::string CBlockadeTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyAndValueText(ChooseTriggerKey(negated, "BLOCKADE_PENALTY_MORE_THAN", "BLOCKADE_PENALTY_LESS_THAN"),
                           OneDecimal(GetValue()));
}

bool CLeadershipTrigger::IsTrue(const CEventScope& scope) const
{
    const CProvince* province = GetScopeProvince(scope);
    // A scope without a province reads as leadership 0 and is still compared, so a value of 0 or
    // less holds there. The country conditions differ: they are false as soon as their country is
    // missing.
    const std::int32_t leadership = province != nullptr ? province->GetBaseLeadership().GetRaw() : 0;
    return leadership >= GetValue().GetRaw();
}

// The positive text is a one-parameter text without a line end; the
// negative one has a blank before the value.
std::string CLeadershipTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    if (negated)
        return GetLocalisedText("HAVE_LESS_LEADERSHIP_THAN") + " \xA7Y" + OneDecimal(GetValue()) + "\xA7W\n";
    return GetLocalisedTextWithParameter("VAL", "HAVE_MORE_LEADERSHIP_THAN", "\xA7Y" + OneDecimal(GetValue()) + "\xA7W");
}

std::int64_t CManpowerTrigger::GetQuantity(const CCountry& country) const
{
    return country.GetManpower().GetRaw();
}

std::string CManpowerTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyAndValueText(ChooseTriggerKey(negated, "HAVE_MORE_MANPOWER_THAN", "HAVE_LESS_MANPOWER_THAN"),
                           OneDecimal(GetValue()));
}

std::int64_t CMaxManpowerTrigger::GetQuantity(const CCountry& country) const
{
    // This is the growth, not the stock that CManpowerTrigger reads, so the two conditions need
    // values of quite different size.
    return country.GetManpowerIncrease().GetRaw();
}

std::string CMaxManpowerTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return std::string(ChooseTriggerKey(negated, "HAVE_LESS_MANPOWER_THEN_MAXIMUM", "HAVE_MORE_MANPOWER_THEN_MAXIMUM")) +
           "\xA7Y" + OneDecimal(GetValue()) + "%\xA7W\n";
}

bool CManpowerPercentTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* country = GetScopeCountry(scope);
    if (country == nullptr)
        return false;
    const std::int64_t increase = country->GetManpowerIncrease().GetRaw();
    // The increase is the divisor below, so 0 has to leave before the division. The condition is
    // then false even for a value of 0.
    if (increase == 0)
        return false;
    // Multiplying by 1000 first keeps the ratio in thousandths; dividing first would lose the
    // fraction. A stock of 50 (raw 50000) over an increase of 0.4 (raw 400) gives 125000, a ratio
    // of 125, which meets a value of 100. The product needs 64 bits, as 32 would overflow from a
    // stock of about 2147.
    return std::int64_t{country->GetManpower().GetRaw()} * 1000 / increase >= GetValue().GetRaw();
}

std::string CManpowerPercentTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    // The value is a ratio and is shown times 100: a written 1.5 reads "150.0%", with the percent
    // sign inside the marked part.
    return KeyValueEnding(ChooseTriggerKey(negated, "HAVE_MORE_MANPOWERPERCENT_THAN", "HAVE_LESS_MANPOWERPERCENT_THAN"),
                          PercentText(GetValue()), "%\xA7W\n");
}

std::int64_t CMaxManpowerGreaterThanTrigger::GetQuantity(const CCountry& country) const
{
    // The same stock as in CManpowerTrigger::GetQuantity, so a change to what counts as manpower
    // has to be made in both places. Only the text keys set the two conditions apart.
    return country.GetManpower().GetRaw();
}

std::string CMaxManpowerGreaterThanTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyAndValueText(ChooseTriggerKey(negated, "HAVE_MAX_MANPOWER_GREATER_THAN", "HAVE_MAX_MANPOWER_LESS_THAN"),
                           OneDecimal(GetValue()));
}

// The keys are kept as pointers, not copied, so they must outlive the trigger. The derived
// constructors pass string literals, which last for the whole run.
CGoodsTrigger::CGoodsTrigger(int goods, const char* positiveKey, const char* negativeKey)
    : m_Goods(goods), m_PositiveKey(positiveKey), m_NegativeKey(negativeKey)
{
}

std::int64_t CGoodsTrigger::GetQuantity(const CCountry& country) const
{
    // The goods index fixed at construction selects the stock, so the derived goods classes need
    // nothing but their constructors.
    return country.GetPool().Get(m_Goods).GetRaw();
}

std::string CGoodsTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return NamedValueText(ChooseTriggerKey(negated, m_PositiveKey, m_NegativeKey),
                          FixedToStringTrimmed(GetValue().GetRaw()), nullptr);
}

CMoneyTrigger::CMoneyTrigger() : CGoodsTrigger(GOODS_MONEY, "MONEY_IS_ATLEAST_TRIGGER", "MONEY_IS_NOT_TRIGGER")
{
}

CEnergyTrigger::CEnergyTrigger() : CGoodsTrigger(GOODS_ENERGY, "ENERGY_IS_ATLEAST_TRIGGER", "ENERGY_IS_NOT_TRIGGER")
{
}

CCrudeOilTrigger::CCrudeOilTrigger()
    : CGoodsTrigger(GOODS_OIL, "CRUDE_OIL_IS_ATLEAST_TRIGGER", "CRUDE_OIL_IS_NOT_TRIGGER")
{
}

CRareMaterialsTrigger::CRareMaterialsTrigger()
    : CGoodsTrigger(GOODS_RAREMAT, "RARE_MATERIALS_IS_ATLEAST_TRIGGER", "RARE_MATERIALS_IS_NOT_TRIGGER")
{
}

CMetalTrigger::CMetalTrigger() : CGoodsTrigger(GOODS_METAL, "METAL_IS_ATLEAST_TRIGGER", "METAL_IS_NOT_TRIGGER")
{
}

CSuppliesTrigger::CSuppliesTrigger()
    : CGoodsTrigger(GOODS_SUPPLIES, "SUPPLIES_IS_ATLEAST_TRIGGER", "SUPPLIES_IS_NOT_TRIGGER")
{
}

bool CTotalICTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* country = GetScopeCountry(scope);
    // The value's fraction is dropped before comparing, because the total IC is matched in whole
    // units: a written 12.9 is raw 12900, becomes 12, and a total IC of 12 holds.
    return country != nullptr && country->GetTotalIC() >= GetValue().GetRaw() / 1000;
}

std::string CTotalICTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    // Cut to a whole number in the same way as in IsTrue, so the text shows the threshold really
    // used: 12 for a written 12.9.
    return KeyAndValueText(ChooseTriggerKey(negated, "TOTAL_IC_MORE", "TOTAL_IC_LESS"),
                           std::to_string(GetValue().GetRaw() / 1000));
}

std::int64_t CLostICTrigger::GetQuantity(const CCountry& country) const
{
    // The share is a fraction in thousandths, so the script writes 0.5 for half. GetDescription
    // turns that into "50.0" through PercentText.
    return country.GetLists().m_ControlledICShare.GetRaw();
}

std::string CLostICTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    // The scope matters for this text, unlike for the stock and manpower ones: its country fills
    // "COUNTRY". If the scope has none, the parameter stays unset.
    return NamedValueText(ChooseTriggerKey(negated, "LOST_IC_IS_ATLEAST_TRIGGER", "LOST_IC_IS_NOT_TRIGGER"),
                          PercentText(GetValue()), GetScopeCountry(scope));
}

std::int64_t CNationalProvinceTigger::GetQuantity(const CCountry& country) const
{
    // Compared as a fraction, like the IC share: a written 0.25 is met from raw 250 upwards and is
    // shown as "25.0".
    return country.GetLists().m_OccupiedCoreShare.GetRaw();
}

std::string CNationalProvinceTigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    return NamedValueText(
        ChooseTriggerKey(negated, "LOST_NATIONAL_PROVINCES_ATLEAST_TRIGGER", "LOST_NATIONAL_PROVINCES_NOT_TRIGGER"),
        PercentText(GetValue()), GetScopeCountry(scope));
}

std::int64_t CSurrenderProgressTrigger::GetQuantity(const CCountry& country) const
{
    // The level is a fraction while the script writes percent, so it is multiplied by 100 here. A
    // level of 0.5 is raw 500, becomes 50000, and meets a written 50. The 64-bit product is
    // returned without narrowing.
    return std::int64_t{country.GetSurrenderLevel().GetRaw()} * 100000 / 1000;
}

std::string CSurrenderProgressTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    // The value is already in percent, so OneDecimal is right here; PercentText would show a
    // written 50 as "5000.0".
    return NamedValueText(
        ChooseTriggerKey(negated, "SURRENDER_PROGRESS_ATLEAST_TRIGGER", "SURRENDER_PROGRESS_NOT_TRIGGER"),
        OneDecimal(GetValue()), GetScopeCountry(scope));
}

// As in CGoodsTrigger, only the pointers are stored, so the keys must stay alive as long as the
// trigger does.
CHomeFrontValueTrigger::CHomeFrontValueTrigger(const char* positiveKey, const char* negativeKey)
    : m_PositiveKey(positiveKey), m_NegativeKey(negativeKey)
{
}

std::string CHomeFrontValueTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    // The number is printed by FixedToStringTrimmed, not with the fixed single decimal of
    // OneDecimal. No country is passed, so "COUNTRY" stays unset in these texts.
    return NamedValueText(ChooseTriggerKey(negated, m_PositiveKey, m_NegativeKey),
                          FixedToStringTrimmed(GetValue().GetRaw()), nullptr);
}

CDissentTrigger::CDissentTrigger() : CHomeFrontValueTrigger("DISSENT_IS_ATLEAST_TRIGGER", "DISSENT_IS_NOT_TRIGGER")
{
}

std::int64_t CDissentTrigger::GetQuantity(const CCountry& country) const
{
    return country.GetDissent().GetRaw();
}

CNeutralityTrigger::CNeutralityTrigger()
    : CHomeFrontValueTrigger("NEUTRALITY_IS_ATLEAST_TRIGGER", "NEUTRALITY_IS_NOT_TRIGGER")
{
}

std::int64_t CNeutralityTrigger::GetQuantity(const CCountry& country) const
{
    // The two neutrality conditions share their text keys, so only this getter and the one in
    // CBaseNeutralityTrigger tell them apart. Swapping them would change results without any
    // visible change in the texts.
    return country.GetEffectiveNeutrality().GetRaw();
}

CBaseNeutralityTrigger::CBaseNeutralityTrigger()
    : CHomeFrontValueTrigger("NEUTRALITY_IS_ATLEAST_TRIGGER", "NEUTRALITY_IS_NOT_TRIGGER")
{
}

std::int64_t CBaseNeutralityTrigger::GetQuantity(const CCountry& country) const
{
    return country.GetNeutrality().GetRaw();
}

CNationalUnityTrigger::CNationalUnityTrigger() : CHomeFrontValueTrigger("UNITY_IS_ATLEAST_TRIGGER", "UNITY_NOT_TRIGGER")
{
}

std::int64_t CNationalUnityTrigger::GetQuantity(const CCountry& country) const
{
    return country.GetNationalUnity().GetRaw();
}

int CNumOfRevoltsTrigger::GetCount(const CCountry& country) const
{
    // A count kept with the country's lists, not gathered here. CNumOfRevoltsFractionTrigger
    // divides the same number by the owned provinces, so both conditions move together.
    return country.GetLists().m_RevoltCount;
}

std::string CNumOfRevoltsTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyAndValueText(
        ChooseTriggerKey(negated, "THEN_NUMBER_OF_REVOLTS_ARE_MORE_THAN", "THEN_NUMBER_OF_REVOLTS_ARE_LESS_THAN"),
        std::to_string(GetValue()));
}

bool CNumOfRevoltsFractionTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* country = GetScopeCountry(scope);
    // A country without provinces has no share to speak of, and the division below would be by
    // zero.
    if (country == nullptr || country->GetNumberOfOwnedProvinces() == 0)
        return false;
    const std::int64_t owned = std::int64_t{country->GetNumberOfOwnedProvinces()} * 1000;
    // Both counts are brought to thousandths and the quotient is scaled once more, which gives the
    // share in thousandths. With 3 of 40 provinces in revolt, 3000000 / 40000 is 75, a share of
    // 0.075, which meets a value of 0.05 (raw 50). Any remainder is cut off.
    return std::int64_t{country->GetLists().m_RevoltCount} * 1000 * 1000 / owned >= GetValue().GetRaw();
}

std::string CNumOfRevoltsFractionTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    // A written 0.05 is shown as "5.0". The percent sign follows "§W" here, so it stands outside
    // the marked part.
    return KeyValueEnding(ChooseTriggerKey(negated, "THE_NUMBER_OF_REVOLT_FRACTION_IS_MORE_THAN",
                                           "THE_NUMBER_OF_REVOLT_FRACTION_IS_LESS_THAN"),
                          PercentText(GetValue()), "\xA7W%\n");
}

bool CNumOfCitiesTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* country = GetScopeCountry(scope);
    if (country == nullptr)
        return false;
    // The compared count is looked up when the condition is tested, so with "this" or "from" the
    // threshold follows that country's present size. Equality holds: a country compared with
    // itself is true.
    const int compared = IsThis()   ? OwnedProvinceCount(scope.GetThisTag())
                         : IsFrom() ? OwnedProvinceCount(scope.GetFromCountry())
                                    : GetValue();
    return country->GetNumberOfOwnedProvinces() >= compared;
}

std::string CNumOfCitiesTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    // With "this" or "from" the text names the country instead of showing its province count, so
    // the reader sees whom the scope is measured against.
    const std::string value = IsThis()   ? scope.GetThisTag().GetName()
                              : IsFrom() ? scope.GetFromCountry().GetName()
                                         : std::to_string(GetValue());
    return KeyAndValueText(ChooseTriggerKey(negated, "HAVE_MORE_CITIES_THAN", "HAVE_LESS_CITIES_THAN"), value);
}

int CNumOfPortsTrigger::GetCount(const CCountry& country) const
{
    return country.GetNumOfPorts();
}

std::string CNumOfPortsTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyAndValueText(ChooseTriggerKey(negated, "HAVE_MORE_PORTS_THAN", "HAVE_LESS_PORTS_THAN"),
                           std::to_string(GetValue()));
}

int CTotalNumOfPortsTrigger::GetCount(const CCountry& country) const
{
    // Taken from the kept lists, while CNumOfPortsTrigger asks the country through GetNumOfPorts;
    // the two figures can differ for the same country.
    return country.GetLists().m_NavalBaseCount;
}

std::string CTotalNumOfPortsTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyAndValueText(ChooseTriggerKey(negated, "HAVE_MORE_TOTAL_PORTS_THAN", "HAVE_LESS_TOTAL_PORTS_THAN"),
                           std::to_string(GetValue()));
}

void CStrategicResourceTrigger::ReadValue(CToken token)
{
    // The name is stored before the lookup because GetDescription falls back to it when no
    // resource is found. The resource starts as the shared null one, so "none" can return early
    // and still match provinces that hold nothing.
    m_Name = token.GetString();
    m_Resource = &CNullStrategicResource::GetInstance();
    if (token.GetType() == TOKEN_none)
        return;
    m_Resource = CStrategicResourceDataBase::GetInstance().FindByName(m_Name);
}

bool CStrategicResourceTrigger::IsTrue(const CEventScope& scope) const
{
    // Resources are compared by address, not by name, so both sides must come from the same shared
    // objects. An unknown name left a null pointer and matches nowhere, whereas "none" points to
    // the null resource and also matches a scope without a province.
    return m_Resource != nullptr && &ScopeResource(scope) == m_Resource;
}

std::string CStrategicResourceTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    CLocalisedText text(ChooseTriggerKey(negated, "DOES_HAVE_STRATRES", "DOES_NOT_HAVE_STRATRES"));
    text.SetParameter("NAME", m_Resource != nullptr ? m_Resource->GetName() : m_Name);
    return text.Format(GetCurrentTextFormat());
}

bool CHasStrategicResourceTrigger::IsTrue(const CEventScope& scope) const
{
    // Comparing with the written yes or no covers both forms: "no" holds where the resource is not
    // a valid one.
    return ScopeResource(scope).IsValid() == GetValue();
}

std::string CHasStrategicResourceTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyOnlyText(ChooseYesNoKey(negated, GetValue(), "HAS_STRATEGIC_RESOURCE", "HAS_NO_STRATEGIC_RESOURCE"));
}

// Returns a new trigger that the caller owns. It carries no script value yet; the value has to be
// read into it before it is tested or described. A new condition in this group needs its case
// here, or its keyword gives null.
std::unique_ptr<CTrigger> MakeHomeFrontTrigger(int token)
{
    switch (token)
    {
    case TOKEN_war_exhaustion: return std::make_unique<CWarexhaustionTrigger>();
    case TOKEN_blockade: return std::make_unique<CBlockadeTrigger>();
    case TOKEN_leadership: return std::make_unique<CLeadershipTrigger>();
    case TOKEN_manpower: return std::make_unique<CManpowerTrigger>();
    case TOKEN_max_manpower: return std::make_unique<CMaxManpowerTrigger>();
    case TOKEN_manpower_percentage: return std::make_unique<CManpowerPercentTrigger>();
    case TOKEN_max_manpower_greater_than: return std::make_unique<CMaxManpowerGreaterThanTrigger>();
    case TOKEN_money: return std::make_unique<CMoneyTrigger>();
    case TOKEN_energy: return std::make_unique<CEnergyTrigger>();
    case TOKEN_crude_oil: return std::make_unique<CCrudeOilTrigger>();
    case TOKEN_rare_materials: return std::make_unique<CRareMaterialsTrigger>();
    case TOKEN_metal: return std::make_unique<CMetalTrigger>();
    case TOKEN_supplies: return std::make_unique<CSuppliesTrigger>();
    case TOKEN_total_ic: return std::make_unique<CTotalICTrigger>();
    case TOKEN_lost_IC: return std::make_unique<CLostICTrigger>();
    case TOKEN_lost_national: return std::make_unique<CNationalProvinceTigger>();
    case TOKEN_surrender_progress: return std::make_unique<CSurrenderProgressTrigger>();
    case TOKEN_dissent: return std::make_unique<CDissentTrigger>();
    case TOKEN_neutrality: return std::make_unique<CNeutralityTrigger>();
    case TOKEN_base_neutrality: return std::make_unique<CBaseNeutralityTrigger>();
    case TOKEN_national_unity: return std::make_unique<CNationalUnityTrigger>();
    case TOKEN_num_of_revolts: return std::make_unique<CNumOfRevoltsTrigger>();
    case TOKEN_revolt_percentage: return std::make_unique<CNumOfRevoltsFractionTrigger>();
    case TOKEN_num_of_cities: return std::make_unique<CNumOfCitiesTrigger>();
    case TOKEN_num_of_ports: return std::make_unique<CNumOfPortsTrigger>();
    case TOKEN_total_num_of_ports: return std::make_unique<CTotalNumOfPortsTrigger>();
    case TOKEN_strategic_resource: return std::make_unique<CStrategicResourceTrigger>();
    case TOKEN_has_strategic_resource: return std::make_unique<CHasStrategicResourceTrigger>();
    default: return nullptr;
    }
}
