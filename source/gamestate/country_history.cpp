// Country history: the reader of one command of a country history file and
// the entries' apply, undo and written forms.

#include "gamestate/country_history.h"

#include "country/alignment.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "institutions/government.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/ideology_data.h"
#include "institutions/law.h"
#include "institutions/leader.h"
#include "institutions/minister.h"
#include "institutions/occupation_policy.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "rules/defines.h"
#include "rules/goods_keys.h"
#include "units/unit.h"

#include <algorithm>

namespace
{
// The breakdown column history values are booked under.
constexpr int HISTORY_VALUE_KIND = 2;
// The type part of the id a minister is registered under; a history file gives only the number.
constexpr std::uint32_t MINISTER_ID_TYPE = 38;

CFixedPoint NotNegative(CFixedPoint value)
{
    return value.GetRaw() < 0 ? CFixedPoint() : value;
}

// A definition's key as a bare word where it is a keyword, quoted otherwise.
void WriteNamedMember(CWriter& writer, std::string_view key, std::string_view value)
{
    writer.WriteMemberNameText(key);
    writer.WriteString(value);
}

// An unknown name is logged, and the invalid faction is still returned, so whoever uses the result
// has to ask IsValid, as CFactionJoin does before it joins.
CFaction& LookUpFaction(const std::string& name, const CCountry& country)
{
    CFaction& faction = CIdeologyDataBase::GetInstance().GetFaction(name);
    if (!faction.IsValid())
        LOG(LOG_CATEGORY_ERROR) << "Unknown faction " << name << " for " << country.GetName() << std::endl;
    return faction;
}
} // namespace

// Reads the value that follows one key and hands AddDated a new entry for the date; the change to
// the country sits in that entry's Execute. Fixed keywords are tried first, then the goods keys,
// and what is left goes to ReadNamedEntry, which looks the key up in the databases.
void CCountryHistory::ReadEntry(const COrvDate& date, CReader& reader, int token)
{
    CCountry& country = *m_Country;
    switch (token)
    {
    case TOKEN_capital:
        AddDated(std::make_unique<CCountryCapitalChange>(country, reader.ReadInt()), date);
        return;
    case TOKEN_government:
    {
        const std::string name = reader.ReadString();
        CGovernment* government = CGovernmentDataBase::GetInstance().FindByName(name);
        if (government == nullptr)
            LOG(LOG_CATEGORY_ERROR) << "Unknown government " << name << " in " << country.GetName() << std::endl;
        // An unknown government still makes an entry, with the null government in place of the
        // missing one, so the entry never holds a null pointer.
        AddDated(std::make_unique<CGovernmentChange>(
                     country, government != nullptr ? *government : CNullGovernment::GetInstance()),
                 date);
        return;
    }
    case TOKEN_ideology:
        // The lookup's pointer is passed on unchecked: CIdeologyChange puts the null ideology in
        // place of a null pointer when it executes.
        AddDated(std::make_unique<CIdeologyChange>(country, CIdeologyDataBase::GetInstance().FindByName(reader.ReadString())),
                 date);
        return;
    case TOKEN_leader:
    {
        auto leader = std::make_unique<CLeader>();
        reader.ReadBlock(*leader);
        // An id of 0 means that the block gave none, so the leader gets a new one before the entry
        // takes him over.
        if (leader->GetId().GetId() == 0)
            leader->AssignNewId();
        AddDated(std::make_unique<CLeaderChange>(country, std::move(leader)), date);
        return;
    }
    case TOKEN_manpower:
        AddDated(std::make_unique<CCountryManpowerChange>(country, reader.ReadFixedPoint()), date);
        return;
    case TOKEN_nukes: AddDated(std::make_unique<CNukeChange>(country, reader.ReadFixedPoint()), date); return;
    case TOKEN_officers: AddDated(std::make_unique<COfficersChange>(country, reader.ReadFixedPoint()), date); return;
    case TOKEN_officers_ratio:
        AddDated(std::make_unique<COfficerRatioChange>(country, reader.ReadFixedPoint()), date);
        return;
    case TOKEN_threat: AddDated(std::make_unique<CThreatChange>(country, reader.ReadFixedPoint()), date); return;
    case TOKEN_dissent: AddDated(std::make_unique<CDissentChange>(country, reader.ReadFixedPoint()), date); return;
    case TOKEN_national_unity:
        AddDated(std::make_unique<CNationalUnityChange>(country, reader.ReadFixedPoint()), date);
        return;
    case TOKEN_neutrality:
        AddDated(std::make_unique<CNeutralityChange>(country, reader.ReadFixedPoint()), date);
        return;
    case TOKEN_set_country_flag:
        AddDated(std::make_unique<CAddCountryFlagChange>(country, reader.ReadString()), date);
        return;
    case TOKEN_clr_country_flag:
        AddDated(std::make_unique<CRemoveCountryFlagChange>(country, reader.ReadString()), date);
        return;
    case TOKEN_set_global_flag:
        AddDated(std::make_unique<CAddGlobalFlagChange>(country, reader.ReadString()), date);
        return;
    case TOKEN_clr_global_flag:
        AddDated(std::make_unique<CRemoveGlobalFlagChange>(country, reader.ReadString()), date);
        return;
    case TOKEN_decision:
        AddDated(std::make_unique<CCountryDecisionChange>(country, reader.ReadString()), date);
        return;
    case TOKEN_remove_decision:
        AddDated(std::make_unique<CCountryRemoveDecisionChange>(country, reader.ReadString()), date);
        return;
    case TOKEN_research:
    {
        std::string technology = reader.ReadString();
        // An unknown technology is only logged here. The entry keeps the name, and
        // CResearchQueueChange looks it up again when it runs and does nothing if it is still not
        // found.
        if (GetTechnologies().GetTechnology(technology) == nullptr)
            LOG(LOG_CATEGORY_ERROR) << "Unknown technology " << technology << " in the research of "
                                    << country.GetName() << " in " << reader.GetPath() << " line "
                                    << reader.GetLine() << std::endl;
        AddDated(std::make_unique<CResearchQueueChange>(country, std::move(technology)), date);
        return;
    }
    case TOKEN_oob: AddDated(std::make_unique<COOBChange>(country, reader.ReadString()), date); return;
    case TOKEN_government_in_exile:
        AddDated(std::make_unique<CExileStatusChange>(country, reader.ReadBool()), date);
        return;
    case TOKEN_historical_friend:
    {
        const std::string text = reader.ReadString();
        const CCountryTag tag = CCountryTag::FromText(text);
        // The text "XXX" is accepted without an error even where it gives no valid tag. The entry
        // is made in either case.
        if (!tag.IsValid() && text != "XXX")
            LOG(LOG_CATEGORY_ERROR) << "Unknown country tag for " << text << " historical friend change for "
                                    << country.GetName() << std::endl;
        AddDated(std::make_unique<CHistoricalFriendChange>(country, tag), date);
        return;
    }
    case TOKEN_join_faction:
        AddDated(std::make_unique<CFactionJoin>(country, LookUpFaction(reader.ReadString(), country)), date);
        return;
    case TOKEN_leave_faction:
        AddDated(std::make_unique<CFactionLeave>(country, LookUpFaction(reader.ReadString(), country)), date);
        return;
    case TOKEN_alignment:
    {
        CFixedPoint x;
        CFixedPoint y;
        reader.ReadPointFixed(x, y);
        AddDated(std::make_unique<CAlignmentPosition>(country, x, y), date);
        return;
    }
    case TOKEN_organization:
    case TOKEN_popularity:
        // One such block can hold values for several ideologies and so give several entries, which
        // is why it has a reader of its own.
        ReadIdeologyValues(date, reader, token);
        return;
    default: break;
    }
    // A negative result means that the key names no goods. The token is kept beside the goods
    // index, so that the entry can be written under the key it was read from.
    const int goods = GetGoodsOfHistoryKey(token);
    if (goods >= 0)
    {
        AddDated(std::make_unique<CGoodsChange>(country, token, goods, reader.ReadFixedPoint()), date);
        return;
    }
    ReadNamedEntry(date, reader);
}

// Handles keys that are names from the data files instead of keywords. The databases are asked in
// a fixed order: technology categories, technologies, government positions, law groups, occupation
// policies. A name found in two of them is taken as the earlier kind, so moving a block can change
// what a file means.
void CCountryHistory::ReadNamedEntry(const COrvDate& date, CReader& reader)
{
    CCountry& country = *m_Country;
    const std::string key(reader.GetKeyText());
    const CTechnologyDataBase& technologies = CTechnologyDataBase::GetInstance();
    if (CTechnologyCategory* category = technologies.FindCategory(key))
    {
        AddDated(std::make_unique<CCategoryChange>(country, *category, reader.ReadFixedPoint()), date);
        return;
    }
    if (CTechnology* technology = technologies.GetTechnology(key))
    {
        AddDated(std::make_unique<CTechnologyChange>(country, *technology, reader.ReadInt()), date);
        return;
    }
    if (CGovernmentPosition* position = CGovernmentPositionDataBase::GetInstance().FindByName(key))
    {
        // The value's text is taken before it is read as a number, so that the error below can
        // quote it as it was written.
        const std::string value(reader.GetValueText());
        const std::uint32_t id = reader.ReadUnsigned();
        // The registry is searched by type and number. The cast gives null both for an id that is
        // not found and for an object that is no minister, so one test covers both.
        CMinister* minister =
            dynamic_cast<CMinister*>(CIdRegistry::GetInstance().FindById(CID(MINISTER_ID_TYPE, id)));
        if (minister == nullptr)
        {
            LOG(LOG_CATEGORY_ERROR) << "Unknown minister " << value << " in " << country.GetName() << std::endl;
            minister = &CNullMinister::GetInstance();
        }
        AddDated(std::make_unique<CMinisterChange>(country, *position, *minister), date);
        return;
    }
    if (CLawGroup* group = CLawDataBase::GetInstance().FindGroup(key))
    {
        // A law that is not found becomes the null law, so the entry always has a law to refer to.
        CLaw* law = CLawDataBase::GetInstance().FindLaw(reader.ReadString());
        AddDated(std::make_unique<CLawChange>(country, *group, law != nullptr ? *law : CNullLaw::GetInstance()), date);
        return;
    }
    if (COccupationPolicy* policy = COccupationPolicyDataBase::GetInstance().FindByName(key))
    {
        // Here the key is the policy and the value is the country it applies to.
        AddDated(std::make_unique<COccupationChange>(country, *policy, CCountryTag::FromText(reader.ReadString())),
                 date);
        return;
    }
    LOG(LOG_CATEGORY_ERROR) << "Unknown History Command ==>'" << key << "'<==  for Country" << reader.GetPath()
                            << " line: " << reader.GetLine() << std::endl;
    // The value of an unknown key must be consumed as well, or the reader would take it for the
    // next key.
    reader.SkipValue();
}

namespace
{
// The members of an organisation or popularity block, each one value.
class CIdeologyValues : public CPersistent
{
public:
    // Keeps only a reference: the vector must outlive this object, as it does in
    // ReadIdeologyValues.
    explicit CIdeologyValues(std::vector<std::pair<CIdeology*, CFixedPoint>>& values) : m_Values(values) {}
    bool ReadMember(CReader& reader, int) override
    {
        const std::string name(reader.GetKeyText());
        // Read before the ideology is looked up, so that the value of an unknown name is consumed
        // too and the block can go on with its next member.
        const CFixedPoint value = reader.ReadFixedPoint();
        CIdeology* ideology = CIdeologyDataBase::GetInstance().FindByName(name);
        if (ideology == nullptr)
            LOG(LOG_CATEGORY_ERROR) << "Unknown ideology " << name << " in " << reader.GetPath() << " line "
                                    << reader.GetLine() << ", skipped" << std::endl;
        else
            m_Values.emplace_back(ideology, value);
        // True for an unknown ideology as well: the member has been read, and the error is already
        // logged.
        return true;
    }

private:
    std::vector<std::pair<CIdeology*, CFixedPoint>>& m_Values;
};
} // namespace

// Reads the whole block first and then makes one entry per value, in the order of the file. A
// block with two ideologies gives two entries of the same date, each with its own old value to
// undo, and an ideology named twice gives two entries as well.
void CCountryHistory::ReadIdeologyValues(const COrvDate& date, CReader& reader, int token)
{
    std::vector<std::pair<CIdeology*, CFixedPoint>> values;
    CIdeologyValues block(values);
    reader.ReadBlock(block);
    for (const auto& [ideology, value] : values)
    {
        if (token == TOKEN_popularity)
            AddDated(std::make_unique<CPopularityChange>(*m_Country, *ideology, value), date);
        else
            AddDated(std::make_unique<COrganizationChange>(*m_Country, *ideology, value), date);
    }
}

int CCountryHistoryEntry::GetType() const
{
    return TOKEN_country;
}

int CCountryCapitalChange::GetType() const
{
    return TOKEN_capital;
}

// Saves both capitals before it changes them, because the acting capital can differ from the real
// one. With capital 10 and acting capital 25, applying 40 sets both to 40, and undoing gives back
// 10 and 25.
void CCountryCapitalChange::Execute(bool forward)
{
    if (forward)
    {
        m_OldCapital = Country().GetCapital();
        m_OldActingCapital = Country().GetActingCapital();
        Country().SetCapital(m_Capital);
        Country().SetActingCapital(m_Capital);
    }
    else
    {
        Country().SetCapital(m_OldCapital);
        Country().SetActingCapital(m_OldActingCapital);
    }
}

void CCountryCapitalChange::WriteMembers(CWriter& writer) const
{
    writer.WriteInt(TOKEN_capital, m_Capital);
}

int CGovernmentChange::GetType() const
{
    return TOKEN_government;
}

// The former government is kept as a pointer to be set again on undo. While that pointer is null,
// undo changes nothing.
void CGovernmentChange::Execute(bool forward)
{
    if (forward)
    {
        m_Old = &Country().GetGovernment();
        Country().SetGovernment(*m_Government);
    }
    else if (m_Old != nullptr)
    {
        Country().SetGovernment(*m_Old);
    }
}

// An invalid government is not worth writing. WriteMembers below makes no such test itself, so
// this has to be asked before it is called.
bool CGovernmentChange::HasMembers() const
{
    return m_Government->IsValid();
}

void CGovernmentChange::WriteMembers(CWriter& writer) const
{
    writer.WriteMemberName(TOKEN_government);
    writer.WriteString(m_Government->GetKey());
}

int CIdeologyChange::GetType() const
{
    return TOKEN_ideology;
}

void CIdeologyChange::Execute(bool forward)
{
    if (forward)
    {
        m_Old = &Country().GetRulingIdeology();
        // The ideology can be null when the file named an unknown one; the country gets the null
        // ideology then, as SetRulingIdeology takes a reference.
        Country().SetRulingIdeology(m_Ideology != nullptr ? *m_Ideology : CNullIdeology::GetInstance());
    }
    else if (m_Old != nullptr)
    {
        Country().SetRulingIdeology(*m_Old);
    }
}

void CIdeologyChange::WriteMembers(CWriter& writer) const
{
    if (HasMembers())
        writer.WriteStringMember(TOKEN_ideology, m_Ideology->GetKey());
}

// The common apply and undo of the single-value entries; each subclass supplies Get and Set for
// its own value. The old value is read before the new one is set. Set may clamp while m_Value
// stays as it was read: with dissent at 3, applying -5 sets 0, and undoing sets 3 again.
void CCountryValueChange::Execute(bool forward)
{
    if (forward)
    {
        m_Old = Get();
        Set(m_Value);
    }
    else
    {
        Set(m_Old);
    }
}

// Writes the value as the history gave it, not as a subclass's Set may have clamped it, under the
// token the constructor was given.
void CCountryValueChange::WriteMembers(CWriter& writer) const
{
    writer.WriteFixedPoint(m_Value, m_Type);
}

CCountryManpowerChange::CCountryManpowerChange(CCountry& country, CFixedPoint value)
    : CCountryValueChange(country, TOKEN_manpower, value)
{
}
CFixedPoint CCountryManpowerChange::Get() const { return Country().GetManpower(); }
// Negative manpower is set as zero. Undo goes through this method too, so the limit also holds for
// the value put back.
void CCountryManpowerChange::Set(CFixedPoint value) { Country().SetManpower(NotNegative(value)); }

CNukeChange::CNukeChange(CCountry& country, CFixedPoint value) : CCountryValueChange(country, TOKEN_nukes, value) {}
CFixedPoint CNukeChange::Get() const { return Country().GetNukes(); }
// Passed on as it is, without the lower limit that manpower, dissent and neutrality have in this
// file.
void CNukeChange::Set(CFixedPoint value) { Country().SetNukes(value); }

COfficersChange::COfficersChange(CCountry& country, CFixedPoint value)
    : CCountryValueChange(country, TOKEN_officers, value)
{
}
CFixedPoint COfficersChange::Get() const { return Country().GetOfficers(); }
void COfficersChange::Set(CFixedPoint value) { Country().SetOfficers(value); }

COfficerRatioChange::COfficerRatioChange(CCountry& country, CFixedPoint value)
    : CCountryValueChange(country, TOKEN_officers_ratio, value)
{
}
CFixedPoint COfficerRatioChange::Get() const { return Country().GetOfficerRatio(); }
void COfficerRatioChange::Set(CFixedPoint value) { Country().SetOfficerRatio(value); }

CThreatChange::CThreatChange(CCountry& country, CFixedPoint value) : CCountryValueChange(country, TOKEN_threat, value) {}
CFixedPoint CThreatChange::Get() const { return Country().GetThreat(); }
void CThreatChange::Set(CFixedPoint value) { Country().SetThreat(value); }

CDissentChange::CDissentChange(CCountry& country, CFixedPoint value) : CCountryValueChange(country, TOKEN_dissent, value)
{
}
CFixedPoint CDissentChange::Get() const { return Country().GetDissent(); }
// Dissent is kept from going below zero, so a negative value in a history clears it.
void CDissentChange::Set(CFixedPoint value) { Country().SetDissent(NotNegative(value)); }

CNationalUnityChange::CNationalUnityChange(CCountry& country, CFixedPoint value)
    : CCountryValueChange(country, TOKEN_national_unity, value)
{
}
CFixedPoint CNationalUnityChange::Get() const { return Country().GetNationalUnity(); }
void CNationalUnityChange::Set(CFixedPoint value) { Country().SetNationalUnity(value); }

CNeutralityChange::CNeutralityChange(CCountry& country, CFixedPoint value)
    : CCountryValueChange(country, TOKEN_neutrality, value)
{
}
CFixedPoint CNeutralityChange::Get() const { return Country().GetNeutrality(); }
// Limited at zero like manpower and dissent, unlike national unity above.
void CNeutralityChange::Set(CFixedPoint value) { Country().SetNeutrality(NotNegative(value)); }

// Get and Set work on the country's pool by goods index; the key's token matters only when the
// entry is written.
CFixedPoint CGoodsChange::Get() const
{
    return Country().GetPool().Get(m_Goods);
}

void CGoodsChange::Set(CFixedPoint value)
{
    Country().GetPool().Set(m_Goods, value);
}

// Change(true) adds and Change(false) removes. An entry that adds on apply calls Change(true)
// forward and Change(false) on undo; for a removing entry both sides flip, as false == false gives
// true on undo. No former state is kept: undo is simply the opposite change.
void CCountryNameEntry::Execute(bool forward)
{
    Change(forward == AddsOnApply());
}

void CCountryNameEntry::WriteMembers(CWriter& writer) const
{
    writer.WriteStringMember(m_Type, m_Name);
}

CAddCountryFlagChange::CAddCountryFlagChange(CCountry& country, std::string name)
    : CCountryNameEntry(country, TOKEN_set_country_flag, std::move(name))
{
}

// Builds on the adding entry and passes it another token, so both share one Change and one written
// form. The decision and global flag pairs below are made the same way.
CRemoveCountryFlagChange::CRemoveCountryFlagChange(CCountry& country, std::string name)
    : CAddCountryFlagChange(country, std::move(name), TOKEN_clr_country_flag)
{
}

void CAddCountryFlagChange::Change(bool add)
{
    if (add)
        Country().GetFlags().SetFlag(GetName());
    else
        Country().GetFlags().ClearFlag(GetName());
}

CAddGlobalFlagChange::CAddGlobalFlagChange(CCountry& country, std::string name)
    : CCountryNameEntry(country, TOKEN_set_global_flag, std::move(name))
{
}

CRemoveGlobalFlagChange::CRemoveGlobalFlagChange(CCountry& country, std::string name)
    : CAddGlobalFlagChange(country, std::move(name), TOKEN_clr_global_flag)
{
}

// Works on the flags of the current game state, which all countries share, so the entry's own
// country plays no part in the change.
void CAddGlobalFlagChange::Change(bool add)
{
    CFlags& flags = CCurrentGameState::Get().GetGlobalFlags();
    if (add)
        flags.SetFlag(GetName());
    else
        flags.ClearFlag(GetName());
}

CCountryDecisionChange::CCountryDecisionChange(CCountry& country, std::string name)
    : CCountryNameEntry(country, TOKEN_decision, std::move(name))
{
}

CCountryRemoveDecisionChange::CCountryRemoveDecisionChange(CCountry& country, std::string name)
    : CCountryDecisionChange(country, std::move(name), TOKEN_remove_decision)
{
}

// Reached through CCountryNameEntry::Execute, so undoing a removed decision adds it again.
void CCountryDecisionChange::Change(bool add)
{
    if (add)
        Country().AddDecision(GetName());
    else
        Country().RemoveDecision(GetName());
}

CResearchQueueChange::CResearchQueueChange(CCountry& country, std::string technology)
    : CCountryNameEntry(country, TOKEN_research, std::move(technology))
{
}

// Looks the technology up by name each time it runs, as the entry keeps only the name. A name that
// is not found, already logged on reading, is passed over in both directions.
void CResearchQueueChange::Change(bool add)
{
    const CTechnology* technology = GetTechnologies().GetTechnology(GetName());
    if (technology == nullptr)
        return;
    if (!add)
    {
        Country().RemoveFromResearchQueue(*technology);
        return;
    }
    const std::vector<SResearchEntry>& queue = Country().GetResearchQueue();
    const bool queued = std::any_of(queue.begin(), queue.end(), [technology](const SResearchEntry& entry) {
        // A queue entry marked as removed does not count, so a technology that was taken out can
        // be queued again.
        return entry.m_Technology == technology && !entry.m_Removed;
    });
    // Keeps a technology that is already waiting from being queued a second time.
    if (!queued)
        Country().AddToResearchQueue(*technology);
}

int COOBChange::GetType() const
{
    return TOKEN_oob;
}

// Swaps the name of the order of battle file and keeps the former name for undo.
void COOBChange::Execute(bool forward)
{
    if (forward)
    {
        m_Old = Country().GetOrderOfBattleFile();
        Country().SetOrderOfBattleFile(m_File);
    }
    else
    {
        Country().SetOrderOfBattleFile(m_Old);
    }
}

void COOBChange::WriteMembers(CWriter& writer) const
{
    writer.WriteStringMember(TOKEN_oob, m_File);
}

int CExileStatusChange::GetType() const
{
    return TOKEN_government_in_exile;
}

void CExileStatusChange::Execute(bool forward)
{
    if (forward)
    {
        // A history sets the state up: the flag alone, as the way back
        // does; entering exile in play (its cuts and moves) is the surrender's.
        m_Old = Country().IsGovernmentInExile();
        Country().SetGovernmentInExileFlag(m_Exile);
    }
    else
    {
        Country().SetGovernmentInExileFlag(m_Old);
    }
}

void CExileStatusChange::WriteMembers(CWriter& writer) const
{
    writer.WriteBool(TOKEN_government_in_exile, m_Exile);
}

int CHistoricalFriendChange::GetType() const
{
    return TOKEN_historical_friend;
}

// Undo removes the friend that apply added. ReadEntry also makes entries for invalid tags, and
// they are passed on here unchecked.
void CHistoricalFriendChange::Execute(bool forward)
{
    if (forward)
        Country().AddHistoricalFriend(m_Friend);
    else
        Country().RemoveHistoricalFriend(m_Friend);
}

void CHistoricalFriendChange::WriteMembers(CWriter& writer) const
{
    writer.WriteStringMember(TOKEN_historical_friend, m_Friend.GetLetters());
}

int CFactionJoin::GetType() const
{
    return TOKEN_join_faction;
}

void CFactionJoin::Execute(bool forward)
{
    if (forward)
    {
        // Taken before joining, since afterwards GetFaction gives the new faction. It is stored
        // even when the named faction is invalid and nothing is joined; undo then finds the
        // country still in the same faction and does nothing.
        m_Old = &Country().GetFaction();
        if (m_Faction->IsValid())
            Country().JoinFaction(m_Faction, false, false);
    }
    else if (m_Old != nullptr && m_Old != &Country().GetFaction())
    {
        Country().JoinFaction(m_Old, false, false);
    }
}

bool CFactionJoin::HasMembers() const
{
    return m_Faction->IsValid();
}

void CFactionJoin::WriteMembers(CWriter& writer) const
{
    // The key comes from GetType instead of a fixed token, so that a derived entry can write the
    // same form under its own key.
    if (HasMembers())
        writer.WriteStringMember(GetType(), m_Faction->GetTag());
}

int CFactionLeave::GetType() const
{
    return TOKEN_leave_faction;
}

// Apply leaves the faction the country is in at that moment, whatever the entry names, and
// remembers it. Undo joins it again only if it was a valid one, so a country that was in no
// faction stays out.
void CFactionLeave::Execute(bool forward)
{
    if (forward)
    {
        m_Old = &Country().GetFaction();
        Country().LeaveFaction(false);
    }
    else if (m_Old != nullptr && m_Old->IsValid())
    {
        Country().JoinFaction(m_Old, false, false);
    }
}

int CAlignmentPosition::GetType() const
{
    return TOKEN_alignment;
}

// Both old coordinates are read before the position is set, because the reference is to the
// country's live alignment and would show the new ones afterwards.
void CAlignmentPosition::Execute(bool forward)
{
    CAlignment& alignment = Country().GetAlignment();
    if (forward)
    {
        m_OldX = alignment.GetX();
        m_OldY = alignment.GetY();
        alignment.SetPosition(m_X, m_Y);
    }
    else
    {
        alignment.SetPosition(m_OldX, m_OldY);
    }
}

void CAlignmentPosition::WriteMembers(CWriter& writer) const
{
    writer.WritePointFixed(TOKEN_alignment, m_X, m_Y);
}

int COrganizationChange::GetType() const
{
    return TOKEN_organization;
}

int CPopularityChange::GetType() const
{
    return TOKEN_popularity;
}

// Serves organisation and popularity alike; IsPopularity picks the table. Apply saves the old
// value first, and both directions book the change under the same breakdown column.
void COrganizationChange::Execute(bool forward)
{
    CIdeologyData& data = IsPopularity() ? Country().AccessIdeologyPopularity() : Country().AccessIdeologyOrganization();
    if (forward)
        m_Old = data.GetValue(*m_Ideology);
    data.SetValue(*m_Ideology, forward ? m_Value : m_Old, HISTORY_VALUE_KIND);
    // Cabinet seats follow popularity, so they are shared out again after each change of it, undo
    // included. Organisation has no such effect.
    if (IsPopularity())
        Country().DistributeCabinetSeats();
}

// Writes a block with a single member named after the ideology, the form ReadIdeologyValues reads.
// A block that held several ideologies is therefore written as several blocks, one for each entry.
void COrganizationChange::WriteMembers(CWriter& writer) const
{
    writer.WriteMemberName(GetType());
    writer.BeginBlock();
    writer.WriteFixedPointMember(m_Value, m_Ideology->GetKey());
    writer.EndBlock();
}

// This token is only the entry's type: in the file the entry stands under the key of its category,
// as WriteMembers shows.
int CCategoryChange::GetType() const
{
    return TOKEN_categories;
}

// Apply limits the ability to the range from 0 to MAX_TECH_ABILITY: if that were 10, then 12 would
// give 10 and -1 would give 0. Undo puts the saved own ability back without limiting it.
void CCategoryChange::Execute(bool forward)
{
    const int index = m_Category->GetIndex();
    if (forward)
        m_Old = Country().GetOwnAbility(index);
    const CFixedPoint maximum = CDefines::GetInstance().Get(ECountryDefine::MAX_TECH_ABILITY);
    Country().SetAbility(index, forward ? std::min(NotNegative(m_Ability), maximum) : m_Old);
}

// Writes the ability as it was read, so a value above the maximum stays in the history and is
// limited anew at each apply.
void CCategoryChange::WriteMembers(CWriter& writer) const
{
    writer.WriteFixedPointMember(m_Ability, m_Category->GetKey());
}

int CTechnologyChange::GetType() const
{
    return TOKEN_technology;
}

// Apply caps the level at the technology's maximum: level 7 of a technology that ends at 5 sets 5.
// Undo sets the level saved before, which needs no cap.
void CTechnologyChange::Execute(bool forward)
{
    CTechnologyStatus& status = Country().GetTechnologyStatus();
    if (forward)
        m_Old = status.GetLevel(*m_Technology);
    status.SetLevel(*m_Technology, forward ? std::min(m_Level, m_Technology->GetMaxLevel()) : m_Old, false);
}

// Writes the level from the history, not the capped one, under the technology's own key.
void CTechnologyChange::WriteMembers(CWriter& writer) const
{
    writer.WriteIntMemberNamed(m_Technology->GetKey(), m_Level);
}

int CMinisterChange::GetType() const
{
    return TOKEN_ministers;
}

// A position holds one minister, so the one in it is saved before he is replaced and is put back
// on undo. Undo with nothing saved leaves the position alone.
void CMinisterChange::Execute(bool forward)
{
    const int position = m_Position->GetIndex();
    if (forward)
        m_Old = &Country().GetMinister(position);
    if (forward || m_Old != nullptr)
        Country().SetMinister(position, forward ? *m_Minister : *m_Old);
}

bool CMinisterChange::HasMembers() const
{
    return m_Minister->IsValid();
}

void CMinisterChange::WriteMembers(CWriter& writer) const
{
    if (!HasMembers())
        return;
    // Writes the number of the id without its type; ReadNamedEntry adds MINISTER_ID_TYPE again
    // when it looks the minister up.
    writer.WriteUnsignedMemberNamed(m_Position->GetKey(), m_Minister->GetId().GetId());
}

int CLawChange::GetType() const
{
    return TOKEN_law;
}

// Works like the minister's change: a law group has one law in force, which is saved before the
// new one replaces it, and undo does nothing while none is saved.
void CLawChange::Execute(bool forward)
{
    const int group = m_Group->GetIndex();
    if (forward)
        m_Old = &Country().GetLaw(group);
    if (forward || m_Old != nullptr)
        Country().SetLaw(group, forward ? *m_Law : *m_Old);
}

bool CLawChange::HasMembers() const
{
    return m_Law->IsValid();
}

void CLawChange::WriteMembers(CWriter& writer) const
{
    // The group is the key and the law is the value, the order in which ReadNamedEntry looks them
    // up.
    if (HasMembers())
        WriteNamedMember(writer, m_Group->GetKey(), m_Law->GetKey());
}

int COccupationChange::GetType() const
{
    return TOKEN_occupation_policy;
}

// The policy belongs to the country's relation with the target, not to the country alone. Without
// such a relation, neither direction changes anything, and a forward run then saves no old policy.
void COccupationChange::Execute(bool forward)
{
    CDiplomacyStatus* relation = Country().GetRelation(m_Target.GetIndex());
    if (relation == nullptr)
        return;
    if (forward)
    {
        m_Old = &relation->GetOccupationPolicy();
        relation->SetOccupationPolicy(m_Policy);
    }
    else if (m_Old != nullptr)
    {
        relation->SetOccupationPolicy(m_Old);
    }
}

void COccupationChange::WriteMembers(CWriter& writer) const
{
    // The policy is the key and the target the value, the reverse of a law's form, so one policy
    // can be given for several countries on separate lines.
    WriteNamedMember(writer, m_Policy->GetKey(), m_Target.GetLetters());
}

// m_Leader is taken from m_Owned, because the argument is empty once it has been moved from. This
// needs m_Owned to be declared before m_Leader, as members are initialised in the order of their
// declaration.
CLeaderChange::CLeaderChange(CCountry& country, std::unique_ptr<CLeader> leader)
    : CCountryHistoryEntry(country), m_Owned(std::move(leader)), m_Leader(m_Owned.get())
{
}

// For a leader owned elsewhere. m_Owned stays empty, so the entry is not written, and the leader
// must outlive the entry, whose destructor still uses him.
CLeaderChange::CLeaderChange(CCountry& country, CLeader& leader) : CCountryHistoryEntry(country), m_Leader(&leader)
{
}

CLeaderChange::~CLeaderChange()
{
    // A leader this entry owns leaves his unit before he goes.
    if (m_Owned != nullptr && m_Owned->GetUnit() != nullptr)
        m_Owned->GetUnit()->SetLeader(CNullLeader::GetInstance(), false, false);
    // Done for leaders of both kinds, so that the country keeps no pointer to a leader who goes
    // with his entry. An owned leader still exists here, as members are destroyed only after this
    // body. The country must still exist too.
    Country().RemoveLeader(*m_Leader);
}

int CLeaderChange::GetType() const
{
    return TOKEN_leader;
}

void CLeaderChange::Execute(bool forward)
{
    if (forward)
        Country().AddLeader(*m_Leader);
    else
        Country().RemoveLeader(*m_Leader);
}

// Only an owned leader is written, since he came from the history itself; one who was merely
// referred to is left out.
bool CLeaderChange::HasMembers() const
{
    return m_Owned != nullptr && m_Leader->IsValid();
}

void CLeaderChange::WriteMembers(CWriter& writer) const
{
    if (HasMembers())
        writer.WriteObjectMember(TOKEN_leader, *m_Leader);
}
