// Sharing a research category with another country, and ending it.

#include "diplomacy/share_technology_action.h"

#include "diplomacy/war_action_helpers.h"
#include "institutions/technology.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

#include <string>

// Only the category's index is stored, and ReadMember looks it up again in the technology
// database, so a stored index stays right only while the order of the categories stays the same.
void CShareTechnologyAction::WriteMembers(CWriter& writer) const
{
    CDiplomaticAction::WriteMembers(writer);
    if (m_Technology != nullptr)
        writer.WriteInt(TOKEN_technology, m_Technology->GetIndex());
}

bool CShareTechnologyAction::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_technology)
        return CDiplomaticAction::ReadMember(reader, token);
    // Taken before ReadInt runs, so that the malformed report can quote the value as it was
    // written.
    const std::string text(reader.GetValueText());
    int index = 0;
    if (!reader.ReadInt(index))
        return true;
    const CTechnologyDataBase& technologies = CTechnologyDataBase::GetInstance();
    // Valid indexes run from 0 to the count less one: with 5 categories, 4 is accepted while 5 and
    // -1 are reported. The test must come before GetCategory.
    if (index < 0 || index >= technologies.GetCategoryCount())
    {
        reader.ReportMalformed(text);
        return true;
    }
    m_Technology = technologies.GetCategory(index);
    return true;
}

int CShareTechnologyAction::GetActionType() const
{
    return TOKEN_share_technology;
}

bool CShareTechnologyAction::IsValid() const
{
    // Ending shares returns before the countries and the category are looked at, so it needs none
    // of them.
    if (!GetValue())
        return true;
    const CCountry* actor = GetActor().GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    if (actor == nullptr || recipient == nullptr || recipient->GetNumberOfOwnedProvinces() < 1 ||
        m_Technology == nullptr || !m_Technology->IsTheoretical())
        return false;
    // The comparison is strict: at equal ability the recipient would gain nothing, and the action
    // is not valid.
    return actor->GetOwnAbility(m_Technology->GetIndex()) > recipient->GetAbility(*m_Technology);
}

bool CShareTechnologyAction::IsSelectable() const
{
    const CCountry* actor = GetActor().GetCountry();
    if (GetActor().GetIndex() == GetRecipient().GetIndex() || actor == nullptr ||
        actor->HasDiplomatEnroute(GetRecipient()) || AreAtWar())
        return false;
    return !GetValue() || HasWarActionInfluence(GetActor(), EDiplomacyDefine::SHARE_TECH_INFLUENCE_COST);
}

std::string CShareTechnologyAction::CanDo() const
{
    if (std::string refusal = GetCommonRefusal(); !refusal.empty())
        return refusal;
    if (!GetValue())
        return GetLocalisedText("CANCEL_SHARE_TECH_DESC");
    const int cost = WarActionDefine(EDiplomacyDefine::SHARE_TECH_INFLUENCE_COST);
    if (!HasWarActionInfluence(GetActor(), EDiplomacyDefine::SHARE_TECH_INFLUENCE_COST))
    {
        // The cost in whole units, where the other actions show it as text.
        CLocalisedText text("DIP_NO_INFL");
        // The raw cost counts thousandths and the integer division drops the fraction, so a raw
        // 2500 would read as 2.
        text.SetParameter("INF", std::to_string(cost / 1000));
        return text.Format(GetCurrentTextFormat());
    }
    return GetLocalisedText("SHARE_TECH_DESC");
}

std::string CShareTechnologyAction::GetDescription() const
{
    if (GetValue())
        return {};
    const CCountry* actor = GetActor().GetCountry();
    // The name comes from the share that stands between the two countries, not from m_Technology,
    // which a cancellation need not carry.
    const CTechnologyCategory* shared = actor != nullptr ? actor->GetSharedCategory(GetRecipient()) : nullptr;
    CLocalisedText text(shared != nullptr ? "CANCEL_SHARE_TECH_INFO" : "CANCEL_SHARE_TECH_INFO_NO");
    if (shared != nullptr)
        text.SetParameter("TECH", shared->GetName());
    text.SetParameter("COUNTRY", GetRecipient().GetName());
    return text.Format(GetCurrentTextFormat());
}

void CShareTechnologyAction::Execute()
{
    CCountry* actor = GetActor().GetCountry();
    CCountry* recipient = GetRecipient().GetCountry();
    if (actor == nullptr || recipient == nullptr)
        return;
    if (!GetValue())
    {
        actor->StopSharingWith(GetRecipient());
        return;
    }
    // Tested before the payment, so an action without a category costs the actor nothing.
    if (m_Technology == nullptr)
        return;
    PayWarActionInfluence(GetActor(), EDiplomacyDefine::SHARE_TECH_INFLUENCE_COST);
    actor->AddTechnologyShare(*recipient, m_Technology->GetIndex());
}
