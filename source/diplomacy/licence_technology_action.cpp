// Buying a production licence for another country's unit design.

#include "diplomacy/licence_technology_action.h"

#include "commands/unit_construction_commands.h"
#include "country/historical_model.h"
#include "diplomacy/answer_message.h"
#include "diplomacy/diplomatic_score.h"
#include "diplomacy/war_action_helpers.h"
#include "gamestate/session_door.h"
#include "institutions/goods_pool.h"
#include "institutions/technology_status.h"
#include "messagehandler/message_type_names.h"
#include "net/session.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "units/brigade_construction_definition.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"

#include <atomic>
#include <limits>

namespace
{
// Carries a licence purchase from proposal to answer. The design and the three numbers travel as
// written members, IsValid judges them, and the money test and the payment both take their sum
// from GetPriceRaw. Execute charges influence at PROPOSE. At ACCEPT it first checks that the actor
// can pay, which may turn the answer into DECLINE, and then posts the production lines and pays.
// ShowAnswer runs last so that it reports the answer as it finally stands.
std::atomic<CLicenceTechnologyAction::CScriptPusher> g_LicencePusher{nullptr};

std::int64_t LicenceSaturatedProduct(std::int64_t a, std::int64_t b)
{
    std::int64_t product = 0;
    if (!__builtin_mul_overflow(a, b, &product))
        return product;
    // Reached on overflow, where the signs tell the limit: 4 times 2^62 gives the maximum, -4
    // times 2^62 the minimum. A zero factor cannot overflow and has returned above.
    return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}
} // namespace

void CLicenceTechnologyAction::WriteMembers(CWriter& writer) const
{
    CDiplomaticAction::WriteMembers(writer);
    // The design is written by its key and looked up again on reading, since a pointer means
    // nothing outside this process. An unset design writes no member.
    if (m_Definition != nullptr)
        writer.WriteStringMember(TOKEN_definition, m_Definition->GetKey());
    writer.WriteInt(TOKEN_serial, m_Serial);
    writer.WriteInt(TOKEN_parallel, m_Parallel);
    writer.WriteFixedPoint(m_Money, TOKEN_money);
}

bool CLicenceTechnologyAction::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_definition:
        m_Definition = CSubUnitDataBase::GetInstance().FindByName(reader.GetValueText());
        reader.SkipValue();
        return true;
    case TOKEN_serial: reader.ReadInt(m_Serial); return true;
    case TOKEN_parallel: reader.ReadInt(m_Parallel); return true;
    case TOKEN_money: reader.ReadFixedPoint(m_Money); return true;
    // Members that are not the licence's own go to the base class, which wrote them ahead of
    // these.
    default: return CDiplomaticAction::ReadMember(reader, token);
    }
}

int CLicenceTechnologyAction::GetActionType() const
{
    return TOKEN_licence_technology;
}

// Within these bounds the largest price is 1000000000 x 1000 x 100, or 10^14 raw, far inside 64
// bits. Zero passes for all three numbers.
bool CLicenceTechnologyAction::AreNumbersInBounds() const
{
    return m_Serial >= 0 && m_Serial <= MAX_SERIAL && m_Parallel >= 0 && m_Parallel <= MAX_PARALLEL &&
           m_Money.GetRaw() >= 0 && m_Money.GetRaw() <= MAX_MONEY_RAW;
}

// Everything is asked of the recipient; the actor's own technology plays no part.
bool CLicenceTechnologyAction::RecipientBuildsDesign() const
{
    const CCountry* recipient = GetRecipient().GetCountry();
    return m_Definition != nullptr && m_Definition->IsValid() && recipient != nullptr &&
           recipient->GetTechnologyStatus().IsUnitAvailable(*m_Definition) &&
           m_Definition->AcceptsName(GetRecipient().ToString());
}

// The value is not looked at, so the sell form needs a design and numbers within bounds as well.
bool CLicenceTechnologyAction::IsValid() const
{
    const CDiplomacyStatus* status = WarActionStatus(GetActor(), GetRecipient());
    return status != nullptr && !status->HasWar() && AreNumbersInBounds() && RecipientBuildsDesign();
}

// Neither the design nor the numbers are tested here, so the action can be picked before they are
// set; IsValid judges them.
bool CLicenceTechnologyAction::IsSelectable() const
{
    const CCountry* actor = GetActor().GetCountry();
    if (GetActor().GetIndex() == GetRecipient().GetIndex() || actor == nullptr ||
        actor->HasDiplomatEnroute(GetRecipient()) || AreAtWar())
        return false;
    return !GetValue() || HasWarActionInfluence(GetActor(), EDiplomacyDefine::LICENCE_INFLUENCE_COST);
}

std::string CLicenceTechnologyAction::CanDo() const
{
    if (std::string refusal = GetCommonRefusal(); !refusal.empty())
        return refusal;
    if (!GetValue())
        return GetLocalisedText("SELLLICENCEDESC");
    if (std::string refusal = GetInfluenceRefusal(WarActionDefine(EDiplomacyDefine::LICENCE_INFLUENCE_COST), 0);
        !refusal.empty())
        return refusal;
    // Reached when nothing refuses, so a filled text is not by itself a refusal.
    return GetLocalisedText("BUYLICENCEDESC");
}

std::string CLicenceTechnologyAction::GetDescription() const
{
    return {};
}

void CLicenceTechnologyAction::SetScriptPusher(CScriptPusher pusher)
{
    // Stored atomically because GetAIAcceptance loads it with no lock, and a change of pusher must
    // not be seen half done.
    g_LicencePusher.store(pusher);
}

int CLicenceTechnologyAction::GetAIAcceptance() const
{
    return CallDiploScoreWithObject("DiploScore_LicenceTechnology", GetActor(), GetRecipient(), GetRecipient(),
                                    SScoreObject{g_LicencePusher.load(), this});
}

std::int64_t CLicenceTechnologyAction::GetPriceRaw() const
{
    // Money is in thousandths and the counts are whole numbers, so the result stays in
    // thousandths: raw money 2500 with serial 5 and parallel 3 gives 37500, which is 37.5.
    return LicenceSaturatedProduct(LicenceSaturatedProduct(m_Money.GetRaw(), m_Serial), m_Parallel);
}

bool CLicenceTechnologyAction::HasDebtPermission() const
{
    const CCountry* actor = GetActor().GetCountry();
    const CDiplomacyStatus* status = WarActionStatus(GetActor(), GetRecipient());
    return actor != nullptr && status != nullptr && status->AllowDebts() && actor->IsAtWar();
}

std::string CLicenceTechnologyAction::GetModelText() const
{
    const CCountry* recipient = GetRecipient().GetCountry();
    if (m_Definition == nullptr)
        return {};
    // A missing recipient leaves `models` null, so the return below also guards the use of
    // *recipient further down.
    const CHistoricalModelDataBase* models =
        recipient != nullptr ? recipient->GetHistoricalModels(m_Definition->GetIndex()) : nullptr;
    if (models == nullptr)
        return m_Definition->GetName();
    // Made without an identity and never registered: every machine builds it
    // alike and no counter moves.
    const std::unique_ptr<CSubUnit> sample = MakeSampleSubUnit(*recipient, *m_Definition);
    const CHistoricalModel* nearest = models->FindNearestModel(*sample);
    if (nearest == nullptr)
        return m_Definition->GetName();
    const CHistoricalModel* exact = models->FindExactModel(*sample);
    // Y and W end the hex escapes because they are not hex digits; a letter from A to F in their
    // place would be read as part of the escape. With no exact model the pointers differ and the
    // mark is added.
    return "(\xA7Y" + nearest->GetName() + (nearest != exact ? "+*" : "") + "\xA7W)\n";
}

void CLicenceTechnologyAction::Execute()
{
    const std::int64_t price = GetPriceRaw();
    const bool debt = HasDebtPermission();
    if (GetAnswer() == ACCEPT)
    {
        const CCountry* actor = GetActor().GetCountry();
        // With a price of 37500 and 30000 in the pool, the acceptance becomes a refusal unless a
        // debt is allowed. This must come before the branches below, which build and pay on
        // ACCEPT.
        if (actor == nullptr || (actor->GetPool().GetRaw(GOODS_MONEY) < price && !debt))
            SetAnswer(DECLINE);
    }
    if (GetValue())
    {
        if (GetAnswer() == PROPOSE)
            PayWarActionInfluence(GetActor(), EDiplomacyDefine::LICENCE_INFLUENCE_COST);
        else if (GetAnswer() == ACCEPT)
        {
            PostConstructions();
            Pay();
        }
    }
    ShowAnswer();
}

void CLicenceTechnologyAction::PostConstructions() const
{
    CSession* session = GetGameSession();
    const CCountry* actor = GetActor().GetCountry();
    // A line of no units would be refused on every machine.
    if (session == nullptr || !session->HasAuthority() || actor == nullptr || m_Definition == nullptr ||
        m_Serial <= 0)
        return;
    // Serial 5 and parallel 3 post three orders of five units each.
    for (std::int32_t line = 0; line < m_Parallel; ++line)
        session->PostCommand(std::make_unique<CConstructUnitCommand>(
            std::vector<const CSubUnitDefinition*>{m_Definition}, actor->GetActingCapital(), m_Serial,
            m_Definition->IsLand(), false, GetActor(), GetRecipient(), CID()));
}

// Unlike the orders, the payment is not tied to the session's authority.
void CLicenceTechnologyAction::Pay() const
{
    const std::int64_t price = GetPriceRaw();
    // Where a debt is allowed the whole price goes onto it, even if the actor has the money, and
    // neither pool changes.
    if (HasDebtPermission())
    {
        if (CDiplomacyStatus* status = WarActionStatus(GetActor(), GetRecipient()))
            status->SetDebt(SaturatedRaw(std::int64_t{status->GetDebt().GetRaw()} + price));
        return;
    }
    CCountry* actor = GetActor().GetCountry();
    CCountry* recipient = GetRecipient().GetCountry();
    if (actor == nullptr || recipient == nullptr)
        return;
    // The same amount leaves one pool and enters the other, so the two lines belong together.
    actor->GetPool().AddRaw(GOODS_MONEY, -price);
    recipient->GetPool().AddRaw(GOODS_MONEY, price);
}

void CLicenceTechnologyAction::ShowAnswer() const
{
    if (GetAnswer() == PROPOSE || !IsLocalPlayerCountry(GetActor()))
        return;
    const bool accepted = GetAnswer() == ACCEPT;
    CAnswerTexts texts = GetAnswerTexts(GetActor(), GetRecipient());
    texts.emplace_back("MESSENGER", GetLocalisedText("MESSAGE_HEAD_CHAN"));
    texts.emplace_back("NAME", GetModelText());
    // The count of units, not of lines: serial 5 and parallel 3 show 15. The widening comes before
    // the multiplication so that it is done in 64 bits.
    texts.emplace_back("NUM", std::to_string(std::int64_t{m_Serial} * m_Parallel));
    // The key changes with the answer, so the message receives one of the two texts and not both.
    texts.emplace_back(accepted ? "ACCEPTED" : "DECLINED", GetLocalisedText(accepted ? "ACCEPTED" : "DECLINED"));
    PlayAnswerSoundFor(GetActor(), accepted ? "diplomaticsuccess" : "diplomaticfailure");
    ShowAnswerMessage(accepted ? MESSAGE_LICBUYACCEPT : MESSAGE_LICBUYDECLINE, GetActor(), GetActor(), GetRecipient(),
                      std::move(texts));
}
