// Factions, their modifier, the null faction and the saved faction block.

#include "institutions/faction.h"

#include "country/country.h"
#include "diplomacy/ties_revision.h"
#include "institutions/ideology.h"
#include "map/map.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "rules/data_file_reader.h"
#include "rules/static_modifier.h"
#include "text/localised_text.h"

#include <algorithm>
#include <cstdint>

// Reads factions from definitions and saves, keeps their ordered members and progress, and works
// out leader, shares and texts from them. Definitions and saved blocks share CFaction::ReadMember,
// but a saved block first passes a filter that lets two keys through. Saved blocks are matched by
// the keyword registered when the tag is read, so the definitions have to be read first. Each
// change of the member list raises the faction's changed flag and notes a ties change.
std::string CFactionModifier::GetName() const
{
    return m_Faction != nullptr ? m_Faction->GetName() : std::string();
}

// The modifier keeps only a pointer to this faction and asks it for the name when needed, so the
// tag may be read later.
CFaction::CFaction(CIdeologyGroup* group) : m_Group(group), m_Modifier(this)
{
}

CFaction::~CFaction() = default;

void CFaction::WriteMembers(CWriter& writer) const
{
    writer.WriteFixedPoint(m_Progress, TOKEN_progress);
    writer.WriteNewline();
    for (const CCountryTag& member : m_Members)
        writer.WriteStringMember(TOKEN_country, member.GetLetters());
}

bool CFaction::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_tag:
        if (reader.ReadString(m_Tag))
            m_Token = RegisterDataKeyword(m_Tag);
        return true;
    case TOKEN_icon:
        reader.ReadInt(m_Icon);
        return true;
    case TOKEN_progress:
        reader.ReadFixedPoint(m_Progress);
        return true;
    case TOKEN_neutrality:
        // A negative neutrality is raised to 0, so readers of the definition get no value below
        // that.
        if (reader.ReadFixedPoint(m_Neutrality) && m_Neutrality < CFixedPoint())
            m_Neutrality = CFixedPoint();
        return true;
    case TOKEN_influence:
        reader.ReadString(m_Influence);
        return true;
    case TOKEN_rule:
        reader.ReadBlock(m_Rule);
        return true;
    case TOKEN_modifier:
        reader.ReadBlock(m_Modifier);
        return true;
    case TOKEN_country:
    {
        const CCountryTag tag = CCountryTag::FromText(reader.GetValueText());
        // The country is asked to join instead of being put into the list directly. An invalid
        // tag, or one without a country, is passed over without a message.
        if (CCountry* country = tag.IsValid() ? tag.GetCountry() : nullptr)
            country->JoinFaction(this, false, false);
        return true;
    }
    default:
        return false;
    }
}

namespace
{
class CSavedFactionBlock : public CPersistent
{
public:
    explicit CSavedFactionBlock(CFaction& faction) : m_Faction(faction) {}
    bool ReadMember(CReader& reader, int token) override
    {
        // The key is tested before the call because CFaction::ReadMember would also accept
        // definition keys such as tag or modifier.
        return (token == TOKEN_progress || token == TOKEN_country) && m_Faction.ReadMember(reader, token);
    }

private:
    CFaction& m_Faction;
};
} // namespace

// The member list is not emptied first, so a caller that wants only the saved members calls
// ClearMembers beforehand.
void CFaction::ReadSavedBlock(CReader& reader)
{
    CSavedFactionBlock block(*this);
    reader.ReadBlock(block);
}

std::string CFaction::GetName() const
{
    return GetLocalisedText(m_Tag);
}

CCountryTag CFaction::GetFactionLeader() const
{
    // Nodes marked as removed can still be in the list, so they are stepped over: with a marked
    // first member, the second one is already the leader.
    for (auto node = m_Members.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved())
            return node->GetValue();
    return CCountryTag();
}

bool CFaction::IsMember(const CCountryTag& tag) const
{
    for (auto node = m_Members.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() == tag)
            return true;
    return false;
}

void CFaction::AddMember(const CCountryTag& tag, bool atFront)
{
    // A listed country keeps its place even when atFront is set, so this call cannot turn an
    // existing member into the leader.
    if (IsMember(tag))
        return;
    if (atFront)
        m_Members.AddHead(tag);
    else
        m_Members.AddTail(tag);
    m_Changed = true;
    NoteTiesChange();
}

void CFaction::RemoveMember(const CCountryTag& tag)
{
    // The flag and the ties change follow whether or not the tag was listed.
    m_Members.RemoveValue(tag);
    m_Changed = true;
    NoteTiesChange();
}

void CFaction::ClearMembers()
{
    m_Members.RemoveAll();
    m_Progress = CFixedPoint();
    m_Changed = true;
    NoteTiesChange();
}

CFixedPoint CFaction::GetNormalizedProgress(const std::vector<CFaction*>& factions) const
{
    // The start value of -1.000 lets an empty list end in the test below, which also keeps zero
    // and negative divisors out. With progresses of 0.200 and 0.800 the results are 0.250 and
    // 1.000.
    CFixedPoint greatest = CFixedPoint::FromRaw(-1000);
    for (const CFaction* faction : factions)
        if (faction != nullptr && faction->IsValid() && faction->m_Progress > greatest)
            greatest = faction->m_Progress;
    if (greatest < CFixedPoint::FromRaw(10))
        return CFixedPoint();
    return m_Progress / greatest;
}

CFixedPoint CFaction::GetWorldSharePercent() const
{
    const CMap* map = CMap::GetInstance();
    const std::int64_t total = map != nullptr ? map->GetTotalVictoryPoints() * 1000 : 0;
    const std::int64_t progress = m_Progress.GetRaw();
    // The share is cut to thousandths before it becomes a percentage.
    const std::int64_t share = total != 0 ? progress * 1000 / total : progress;
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(
        std::clamp<std::int64_t>(share * 100000 / 1000, INT32_MIN, INT32_MAX)));
}

std::string CFaction::GetEffectsText() const
{
    return m_Rule.GetDescription() + "\n" + m_Modifier.GetTooltip();
}

std::string CFaction::GetAlignTowardsKey() const
{
    return "align_towards_" + m_Tag;
}

CStaticModifier* CFaction::GetModifier() const
{
    return CStaticModifierDataBase::GetInstance().FindByName(m_Influence);
}

CNullFaction::CNullFaction() : CFaction(&CNullIdeologyGroup::GetInstance())
{
}

CNullFaction& CNullFaction::GetInstance()
{
    // The instance is never deleted, so references to it stay good even while other statics are
    // destroyed at exit.
    static CNullFaction* instance = new CNullFaction();
    return *instance;
}

std::string CNullFaction::GetName() const
{
    return GetLocalisedText("NO_FACTION");
}

void WriteSavedFactions(CWriter& writer, const std::vector<CFaction*>& factions)
{
    writer.BeginBlock();
    // A faction that has read no tag has the token -1 and is left out, since there is no key to
    // write it under.
    for (const CFaction* faction : factions)
        if (faction != nullptr && faction->GetToken() >= 0)
            writer.WriteObjectMember(faction->GetToken(), *faction);
    writer.EndBlock();
}

void ReadSavedFactions(CReader& reader, const std::vector<CFaction*>& factions)
{
    // The closing brace is only looked at here and taken after the loop, so the block may also end
    // with the input.
    while (reader.Peek() != TOKEN_CLOSE_BRACE && reader.Peek() != TOKEN_END_OF_INPUT && reader.NextMember())
    {
        CFaction* target = nullptr;
        for (CFaction* faction : factions)
            if (faction != nullptr && faction->GetToken() >= 0 && faction->GetToken() == reader.GetKey())
            {
                target = faction;
                break;
            }
        // A known faction whose value is not a block also falls through to the message and is
        // skipped.
        if (target != nullptr && reader.IsValueBlock())
        {
            target->ReadSavedBlock(reader);
            continue;
        }
        LOG(LOG_CATEGORY_ERROR) << "Unknown faction '" << reader.GetKeyText() << "' in " << reader.GetPath()
                                << " near line " << reader.GetLine() << std::endl;
        reader.SkipValue();
    }
    if (reader.Peek() == TOKEN_CLOSE_BRACE)
        reader.Take();
}
