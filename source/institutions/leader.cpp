// Leaders: their keys, saved block, experience and skill, command size and texts.

#include "institutions/leader.h"

#include "institutions/trait_gain_tracker.h"

#include "persistence/id_registry.h"
#include "persistence/keyword_table.h"
#include "persistence/keywords.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "rules/defines.h"
#include "text/localised_text.h"
#include "units/traits.h"
#include "units/unit.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace
{
// Leader data arrives key by key through ReadMember, which registers the leader as soon as its id
// is read; PostRead then brings skill and experience into line, and play changes them through
// AddExperience and the trait methods. Skill follows from comparing the current experience with
// this table, whose entry n is the points needed for skill n. Current experience is a 64-bit
// number with 15 fraction bits, while the other fixed-point values count in thousandths, so code
// crossing between them multiplies by ONE and divides by 1000. All leaders share one id counter,
// and trait changes are passed on to the unit led.
constexpr std::array<std::int64_t, CLeader::MAX_SKILL + 1> THRESHOLDS = {
    0, 1000, 2000, 4000, 8000, 12000, 18000, 25000, 33000, 43000, 60000, 100000000};
// Every rank gains experience alike.
constexpr std::array<std::int64_t, 5> RANK_FACTORS = {32768, 32768, 32768, 32768, 32768};
constexpr std::int64_t ONE = 32768;

// Holds the number the next new leader will get. Ids read from data push it upwards in
// RegisterOnRead, so that later new leaders do not reuse them.
std::atomic<std::uint32_t> s_NextId{1};

// a × b >> 15, held to the 64-bit range.
std::int64_t SaturatedProduct(std::int64_t a, std::int64_t b)
{
    // Both factors carry 15 fraction bits, so the product carries 30 and the shift takes 15 off
    // again. The 128-bit step is needed because the full product may not fit in 64 bits.
    const __int128 product = static_cast<__int128>(a) * b >> 15;
    return static_cast<std::int64_t>(std::clamp<__int128>(product, INT64_MIN, INT64_MAX));
}

std::int64_t SaturatedAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    // A sum can only overflow when both terms have the same sign, so the sign of b alone tells
    // which limit was passed.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? INT64_MAX : INT64_MIN;
    return sum;
}

CFixedPoint64 ThresholdOf(int skill)
{
    // A skill outside 0 to 11 is clamped before it indexes the table. Skill 4 gives 8000 points,
    // which is 262144000 raw.
    return CFixedPoint64::FromRaw(THRESHOLDS[static_cast<std::size_t>(std::clamp(skill, 0, CLeader::MAX_SKILL))] *
                                  ONE);
}

CTrait& FindTrait(const std::string& name)
{
    // An unknown name gives the shared null trait, so callers get a usable reference in either
    // case.
    CTrait* trait = CTraitDataBase::GetInstance().FindByName(name);
    return trait != nullptr ? *trait : CNullTrait::GetInstance();
}

bool IsMeantFor(const CTrait& trait, int type)
{
    switch (type)
    {
    case CLeader::TYPE_LAND: return trait.IsAllowedLand();
    case CLeader::TYPE_SEA:  return trait.IsAllowedSea();
    case CLeader::TYPE_AIR:  return trait.IsAllowedAir();
    default:                 return false;
    }
}
} // namespace

CLeader::CLeader() = default;

CLeader::~CLeader() = default;

std::int64_t CLeader::GetThreshold(int skill)
{
    return THRESHOLDS[static_cast<std::size_t>(std::clamp(skill, 0, MAX_SKILL))];
}

std::uint32_t CLeader::GetNextId()
{
    return s_NextId.load();
}

void CLeader::SetNextId(std::uint32_t next)
{
    s_NextId.store(next);
}

void CLeader::AssignNewId()
{
    // Taking the number and raising the counter is one atomic step, so two calls cannot get the
    // same number. With the counter at 7 the leader becomes 37/7 and the counter 8.
    RegisterId(CID(ID_TYPE, s_NextId.fetch_add(1)));
}

void CLeader::WriteMembers(CWriter& writer) const
{
    writer.WriteInt(TOKEN_rank, m_Rank);
    // A skill equal to the first one read is left out. When no skill was ever read the start skill
    // is still -1, so even a skill of 0 is written.
    if (m_Skill != m_StartSkill)
        writer.WriteInt(TOKEN_skill, m_Skill);
    writer.WriteFixedPoint64(m_CurrentExperience, TOKEN_current_experience);
    if (m_Tracker)
        writer.WriteObjectMember(TOKEN_gainable_trait, *m_Tracker);
    if (!m_Traits.empty())
    {
        // Traits are saved by key because ReadTraits looks them up by name again.
        std::vector<std::string> names;
        for (const CTrait* trait : m_Traits)
            names.push_back(trait->GetKey());
        WriteStringVector(writer, TOKEN_trait, names);
    }
}

bool CLeader::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    // The base class must read the identity first, since RegisterOnRead registers whatever GetId
    // returns.
    case TOKEN_id:
        CReferenceObject::ReadMember(reader, token);
        RegisterOnRead();
        return true;
    case TOKEN_name:               SetName(reader.ReadString()); return true;
    case TOKEN_type:               ReadType(reader); return true;
    case TOKEN_rank:               reader.ReadInt(m_Rank); return true;
    case TOKEN_country:            m_Country = CCountryTag::FromText(reader.ReadString()); return true;
    case TOKEN_loyalty:            reader.ReadFixedPoint(m_Loyalty); return true;
    // AddTrait checks against the type read so far, so the type key has to come before this one
    // for the check to mean anything. Unlike the trait list, this key adds a trait even if the
    // leader already has it.
    case TOKEN_add_trait:          AddTrait(FindTrait(reader.ReadString())); return true;
    case TOKEN_experience:         reader.ReadFixedPoint(m_Experience); return true;
    case TOKEN_max_skill:          reader.ReadInt(m_MaxSkill); return true;
    case TOKEN_picture:            reader.ReadString(m_Picture); return true;
    case TOKEN_current_experience: reader.ReadFixedPoint64(m_CurrentExperience); return true;
    case TOKEN_trait:              ReadTraits(reader); return true;
    case TOKEN_skill:
        reader.ReadInt(m_Skill);
        // Only the first skill read becomes the start skill. With 3 in the history and 5 in a
        // saved game, the skill is 5 and the start skill stays 3, which ResetFromHistory goes back
        // to.
        if (m_StartSkill == -1)
            m_StartSkill = m_Skill;
        return true;
    case TOKEN_gainable_trait: reader.ReadBlock(GetTracker()); return true;
    // The dated history is read by the history database's own block.
    case TOKEN_history: reader.SkipValue(); return true;
    default:
        // Registering here would take the default identity when the id
        // comes later: the leader registers when its id is read.
        reader.ReportUnexpected();
        return true;
    }
}

void CLeader::RegisterOnRead()
{
    if (IsRegistered())
        return;
    const CID id = GetId();
    RegisterId(id);
    // The counter moves past any id that reaches it: reading 500 while it stands at 1 sets it to
    // 501. The largest id is left out because adding one would wrap to 0.
    if (id.GetId() >= s_NextId.load() && id.GetId() != UINT32_MAX)
        s_NextId.store(id.GetId() + 1);
}

void CLeader::ReadType(CReader& reader)
{
    const std::string word = reader.ReadString();
    switch (FindKeyword(word))
    {
    case TOKEN_land: m_Type = TYPE_LAND; break;
    case TOKEN_sea:  m_Type = TYPE_SEA; break;
    case TOKEN_air:  m_Type = TYPE_AIR; break;
    default:
        // Reading goes on with a type that no trait is meant for and that has no rank text.
        m_Type = TYPE_OTHER;
        LOG(LOG_CATEGORY_ERROR) << "unknown leader-type '" << word << "' in file " << reader.GetPath() << std::endl;
        break;
    }
}

void CLeader::ReadTraits(CReader& reader)
{
    std::vector<std::string> names;
    ReadStringVector(reader, names);
    for (const std::string& name : names)
    {
        CTrait& trait = FindTrait(name);
        // A saved list may repeat traits the leader already got from the history, and these must
        // not be entered twice.
        if (!HasTrait(trait))
            AddTrait(trait);
    }
}

CTraitGainTracker& CLeader::GetTracker()
{
    if (!m_Tracker)
    {
        m_Tracker = std::make_unique<CTraitGainTracker>();
        // The tracker is attached right after it is made, so no caller gets one without its
        // leader.
        m_Tracker->Attach(*this);
    }
    return *m_Tracker;
}

void CLeader::PostRead()
{
    GetTracker();
    // A negative skill counts as 0 from here on, while one above 11 is left alone together with
    // its experience.
    int skill = std::max(m_Skill, 0);
    if (skill > MAX_SKILL)
        return;
    if (m_CurrentExperience < ThresholdOf(skill))
        m_CurrentExperience = ThresholdOf(skill);
    // After the step above, zero is possible only at skill 0, so the starting experience is used
    // only there. It converts from thousandths: 1500 points are 1500000 raw and become 49152000.
    if (m_CurrentExperience.GetRaw() == 0)
        m_CurrentExperience = CFixedPoint64::FromRaw(std::int64_t{m_Experience.GetRaw()} * ONE / 1000);
    // The comparison is strict, so exactly 2000 points still mean skill 1. Starting from skill 0,
    // 4500 points pass 1000, 2000 and 4000 and end at skill 3.
    while (skill < MAX_SKILL && ThresholdOf(skill + 1) < m_CurrentExperience)
        ++skill;
    m_Skill = skill;
}

void CLeader::RemoveTrait(const CTrait& trait)
{
    const auto it = std::find(m_Traits.begin(), m_Traits.end(), &trait);
    if (it != m_Traits.end())
        m_Traits.erase(it);
    MarkUnitChanged();
}

void CLeader::ClearTraits()
{
    m_Traits.clear();
    MarkUnitChanged();
}

void CLeader::MarkUnitChanged()
{
    if (m_Unit != nullptr)
        m_Unit->MarkValuesChanged();
}

void CLeader::AddTrait(CTrait& trait)
{
    // A wrong type is only logged; the trait is added all the same.
    if (!IsMeantFor(trait, m_Type))
        LOG(LOG_CATEGORY_ERROR) << "Assigning " << trait.GetKey() << " trait to leader that should not get it (leader name="
                                << GetName() << ")" << std::endl;
    m_Traits.push_back(&trait);
    MarkUnitChanged();
}

bool CLeader::HasTrait(const CTrait& trait) const
{
    // Traits are compared by address, which relies on each trait being one shared object.
    return std::find(m_Traits.begin(), m_Traits.end(), &trait) != m_Traits.end();
}

void CLeader::AssignToUnit(CUnit* unit)
{
    // The old link is cleared before SetLeader runs, so code called from there already finds this
    // leader without a unit. A null unit just releases the leader, and the same unit again changes
    // nothing. The new unit is not told from here.
    if (m_Unit != nullptr && m_Unit != unit)
    {
        CUnit* previous = m_Unit;
        m_Unit = nullptr;
        previous->SetLeader(CNullLeader::GetInstance());
    }
    m_Unit = unit;
}

int CLeader::GetMaxCommandSize(const CUnit& unit) const
{
    static constexpr EMilitaryDefine NAVAL[] = {EMilitaryDefine::NAVAL_RANK_1, EMilitaryDefine::NAVAL_RANK_2,
                                                EMilitaryDefine::NAVAL_RANK_3, EMilitaryDefine::NAVAL_RANK_4};
    static constexpr EMilitaryDefine AIR[] = {EMilitaryDefine::AIR_RANK_1, EMilitaryDefine::AIR_RANK_2,
                                              EMilitaryDefine::AIR_RANK_3, EMilitaryDefine::AIR_RANK_4};
    // Any rank outside 2 to 4 uses the first rank's size. The defines are in thousandths, so 12500
    // gives 12.
    const int rank = m_Rank >= 2 && m_Rank <= 4 ? m_Rank : 1;
    if (unit.IsNaval())
        return CDefines::GetInstance().Get(NAVAL[rank - 1]).GetRaw() / 1000;
    if (unit.IsAir())
        return CDefines::GetInstance().Get(AIR[rank - 1]).GetRaw() / 1000;
    return 0;
}

std::string CLeader::GetRankText() const
{
    static constexpr const char* PREFIXES[] = {"LAND_RANK", "SEA_RANK", "AIR_RANK"};
    // These checks also keep the type within PREFIXES. A sea leader of rank 3 gets the text of
    // "SEA_RANK3", and rank 0 gets the inactive text.
    if (m_Rank < 1 || m_Rank > 4 || m_Type < TYPE_LAND || m_Type > TYPE_AIR)
        return GetLocalisedText("INACTIVE");
    return GetLocalisedText(std::string(PREFIXES[m_Type]) + std::to_string(m_Rank));
}

CFixedPoint CLeader::GetExperienceProgress() const
{
    // Skill 11 has no next step to make progress towards.
    if (m_Skill < 0 || m_Skill >= MAX_SKILL)
        return CFixedPoint();
    const std::int64_t step = (THRESHOLDS[static_cast<std::size_t>(m_Skill) + 1] -
                               THRESHOLDS[static_cast<std::size_t>(m_Skill)]) * ONE;
    const std::int64_t done = m_CurrentExperience.GetRaw() - ThresholdOf(m_Skill).GetRaw();
    // The share is worked out with 15 fraction bits and then turned into thousandths. At skill 3
    // with 5000 points, 1000 of 4000 are done: the share is 8192 and the result 250, or 0.25. The
    // step is never zero because the thresholds rise strictly.
    const std::int64_t share = done * ONE / step;
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(std::clamp<std::int64_t>(
        share * 1000 / ONE, INT32_MIN, INT32_MAX)));
}

void CLeader::AddExperience(CFixedPoint64 amount)
{
    if (m_Skill > MAX_SKILL)
        return;
    const int skill = std::max(m_Skill, 0);
    // A maximum skill far from the skill (data may give any) keeps the square in 64 bits.
    const std::int64_t d = std::clamp<std::int64_t>(std::int64_t{m_MaxSkill} - skill, -46340, 46340);
    // This is 1 + d²/5 with 15 fraction bits, so leaders far below their maximum learn faster.
    // Skill 2 with a maximum of 5 gives d = 3 and a factor of 91750, about 2.8.
    std::int64_t factor = ONE + d * d * (std::int64_t{1} << 30) / 163840;
    // 98304 is three times ONE, so a leader at or above the maximum learns at a third of the rate;
    // exactly at the maximum the factor is 10922.
    if (skill >= m_MaxSkill)
        factor = factor * ONE / 98304;
    const std::int64_t rank = RANK_FACTORS[static_cast<std::size_t>(std::clamp(m_Rank, 0, 4))];
    factor = factor * rank >> 15;
    m_CurrentExperience = CFixedPoint64::FromRaw(
        SaturatedAdd(m_CurrentExperience.GetRaw(), SaturatedProduct(factor, amount.GetRaw())));
    // One call raises the skill by at most one step, however large the gain; PostRead, by
    // contrast, climbs as far as the experience allows. A negative amount never lowers the skill.
    if (skill < MAX_SKILL && ThresholdOf(skill + 1) < m_CurrentExperience)
        m_Skill = skill + 1;
}

void CLeader::ResetFromHistory()
{
    m_Rank = 0;
    // The skill has to be restored before the experience, whose lower limit depends on it. If no
    // skill was ever read, the present one stays. Traits are not touched.
    if (m_StartSkill >= 0)
        m_Skill = m_StartSkill;
    m_CurrentExperience = CFixedPoint64::FromRaw(std::int64_t{m_Experience.GetRaw()} * ONE / 1000);
    if (m_CurrentExperience < ThresholdOf(m_Skill))
        m_CurrentExperience = ThresholdOf(m_Skill);
    if (m_Tracker)
        m_Tracker->Reset();
}

std::string CLeader::GetTooltip() const
{
    std::string text = GetRankText() + " \xA7Y" + GetName() + "\xA7W\n";
    if (m_Unit != nullptr && (m_Unit->IsNaval() || m_Unit->IsAir()))
    {
        text += GetLocalisedText("LEADER_COMMAND_SIZE");
        text += m_Unit->HasLeaderOfSufficientRank() ? " \xA7G" : " \xA7R";
        text += std::to_string(GetMaxCommandSize(*m_Unit)) + " ";
        text += GetLocalisedText(m_Unit->IsNaval() ? "SHIPS_LABEL" : "PLANES_LABEL") + "\xA7W\n";
    }
    if (m_Type == TYPE_SEA)
        text += GetLocalisedText("LEADER_POSITIONING") + " \xA7Y" + std::to_string(m_Skill * 10) + "%\xA7W\n";
    text += GetLocalisedText("LEADER_SKILL") + " \xA7Y" + std::to_string(m_Skill);
    if (m_Skill >= m_MaxSkill)
        text += " (" + GetLocalisedText("LEADER_SKILL_AT_MAX") + ")";
    text += "\xA7W\n";
    // Progress is in thousandths, so 250 shows as 25%.
    text += GetLocalisedText("LEADER_XP") + " \xA7Y" + std::to_string(GetExperienceProgress().GetRaw() * 100 / 1000) +
            "%\xA7W\n";
    if (!m_Traits.empty())
    {
        text += "\n" + GetLocalisedText("ACTUAL_TRAITS_DESC");
        for (const CTrait* trait : m_Traits)
            text += "\n- \xA7Y" + trait->GetName() + "\xA7!";
        text += "\n";
    }
    if (m_Tracker)
    {
        const std::string progress = m_Tracker->GetProgressText();
        // Without any progress text the heading is left out as well.
        if (!progress.empty())
            text += "\n" + GetLocalisedText("TO_GAIN_TRAITS_DESC") + "\n" + progress;
    }
    return text;
}

CNullLeader& CNullLeader::GetInstance()
{
    // The instance is never destroyed, so references to it stay valid even while the program shuts
    // down.
    static CNullLeader* instance = new CNullLeader();
    return *instance;
}

CNullLeader::CNullLeader()
{
    SetName(GetLocalisedText("NO_LEADER"));
    // Made here so that FindTracker never returns null for the null leader.
    GetTracker();
}
