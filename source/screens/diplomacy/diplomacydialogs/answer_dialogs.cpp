// The proposal answer dialogs' descriptions and expiry rules.

#include "screens/diplomacy/diplomacydialogs/answer_dialogs.h"

#include "application/element_tooltips.h"
#include "country/country.h"
#include "country/historical_model.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/expeditionary_force_action.h"
#include "diplomacy/licence_technology_action.h"
#include "diplomacy/peace_action.h"
#include "diplomacy/trade_action.h"
#include "diplomacy/trade_convoy.h"
#include "institutions/faction.h"
#include "map/province.h"
#include "text/localised_text.h"
#include "text/player_text.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "core/string_helpers.h"

#include <string>

using ElementTooltips::Render;

namespace
{
constexpr int MONEY_GOODS = 2;

// The country's name looked up once more as a text key.
std::string NameText(const CCountryTag& tag)
{
    return GetLocalisedText(tag.GetName());
}

std::string FactionName(const CCountryTag& tag)
{
    const CCountry* country = tag.GetCountry();
    return country != nullptr ? country->GetFaction().GetName() : std::string();
}

// The relation as the actor holds it towards the recipient, or null when the actor has no country.
// The callers below take null as no alliance, no war and no debts.
const CDiplomacyStatus* ActorRelation(const CDiplomaticAction& action)
{
    const CCountry* actor = action.GetActor().GetCountry();
    return actor != nullptr ? actor->GetRelation(action.GetRecipient().GetIndex()) : nullptr;
}

// Neither an alliance nor a war between the two.
bool NeitherAllyNorFight(const CDiplomaticAction& action)
{
    // A missing relation counts as true, so it does not by itself make a dialog expire.
    const CDiplomacyStatus* relation = ActorRelation(action);
    return relation == nullptr || (!relation->HasAlliance() && !relation->HasWar());
}

bool NoWar(const CDiplomaticAction& action)
{
    const CDiplomacyStatus* relation = ActorRelation(action);
    return relation == nullptr || !relation->HasWar();
}

// The actor at war may pay with the debt the recipient allows it.
bool IsBoughtWithDebt(const CDiplomaticAction& action)
{
    const CDiplomacyStatus* relation = ActorRelation(action);
    const CCountry* actor = action.GetActor().GetCountry();
    // All the conditions must hold: a relation that allows debts and an actor at war. An actor at
    // peace gets no note even where debts are allowed.
    return relation != nullptr && actor != nullptr && relation->AllowDebts() && actor->IsAtWar();
}

std::string DebtNote(const CDiplomaticAction& action)
{
    // The space in front belongs to the note, so callers can append the result without a test; it
    // adds nothing when no debt is involved.
    return IsBoughtWithDebt(action) ? " " + Render("IS_BOUGHT_WITH_DEBT") : std::string();
}

// An offer-flag member leaves the window type's description otherwise.
std::string IfOffer(const CDiplomaticAction& action, const std::string& text)
{
    // The text is an argument and so has been rendered before the flag is looked at. Whatever
    // builds it must therefore cope with an action that is not an offer.
    return action.GetValue() ? text : std::string();
}

std::string ActorAndRecipientFaction(const char* key, const CDiplomaticAction& action)
{
    return Render(key, {{"ACTOR", NameText(action.GetActor())}, {"FACTION", FactionName(action.GetRecipient())}});
}

// Ships are tested first, then aircraft; whatever is neither is called a division.
const char* ExpeditionKind(const CUnit& unit)
{
    if (unit.IsNaval())
        return "EXP_SHIP";
    return unit.IsAir() ? "EXP_SQUADRON" : "EXP_DIVISION";
}

std::string DescribeExpedition(const CDiplomaticAction& action)
{
    const auto* expedition = dynamic_cast<const CSendExpeditionaryForceAction*>(&action);
    const CUnit* unit = expedition != nullptr ? expedition->FindUnit() : nullptr;
    // The unit is looked up from the action and may not be found. The description is then empty,
    // as it is for an action without the offer flag.
    if (unit == nullptr || !action.GetValue())
        return {};
    // A unit may have no province; the place is then left blank. The number in the text counts the
    // units below this one and not the unit itself.
    const CProvince* province = unit->GetLocation();
    // Names another player may have given: shown as written, never as markup.
    return Render("ASKEXPEDITIONREQDESC",
                  {{"ACTOR", NameText(action.GetActor())},
                   {"UNIT", CleanPlayerText(unit->GetName())},
                   {"NUM", std::to_string(CAskExpedition::CountSubordinateUnits(*unit))},
                   {"PROV", province != nullptr ? CleanPlayerText(province->GetName()) : std::string()},
                   {"TYPE", Render(ExpeditionKind(*unit))}});
}

// " (§Y<model>+*§W)" and a line break for the recipient's nearest model of the type.
std::string ModelNote(const CDiplomaticAction& action, const CSubUnitDefinition& type)
{
    // Three things may be missing, namely the recipient's country, its models for the type and a
    // model near enough. Each gives an empty note, so the type's name stands alone.
    const CCountry* recipient = action.GetRecipient().GetCountry();
    const CHistoricalModelDataBase* models = recipient != nullptr ? recipient->GetHistoricalModels(type.GetIndex()) : nullptr;
    if (models == nullptr)
        return {};
    const CHistoricalModel* nearest = models->FindNearestModelForCountry(*recipient);
    if (nearest == nullptr)
        return {};
    // The marker "+*" says that the name is only the closest one. If the exact search finds the
    // same model as the nearest search, the name is shown plain; if it finds another or none, the
    // marker follows it.
    const bool exact = models->FindExactModelForCountry(*recipient) == nearest;
    // The escape \xA7 ends where it does because Y and W are not hexadecimal digits. A colour
    // letter from A to F written directly after it would be read as part of the number.
    return " (\xA7Y" + nearest->GetName() + (exact ? "" : "+*") + "\xA7W)\n";
}
} // namespace

CAskPeace::CAskPeace(COrvIdler& idler, const CDiplomaticAction& action) : CDiplomacyDialog(idler, action)
{
    // An action of another class yields empty terms instead of failing, and the rest of the
    // sentence is still rendered.
    const auto* peace = dynamic_cast<const CPeaceAction*>(&action);
    const std::string terms = peace != nullptr ? peace->GetPeaceTermsText() : std::string();
    // A country outside every bloc is offered peace itself, not "the No Faction".
    const CCountry* recipient = action.GetRecipient().GetCountry();
    // Chooses the wording: a recipient in a faction is addressed through that faction, any other
    // through the "_US" text. The faction's name is passed in both cases and is empty if the
    // recipient has no country.
    const bool bloc = recipient != nullptr && recipient->GetFaction().IsValid();
    Present(IfOffer(action, Render(bloc ? "PEACEREQDESC" : "PEACEREQDESC_US",
                                   {{"COUNTRY", action.GetActor().GetName()},
                                    {"FACTION", FactionName(action.GetRecipient())},
                                    {"RESULT", terms}})),
            "Atempted to peace proposal screen when not actually a proposal");
}

CAskAlliance::CAskAlliance(COrvIdler& idler, const CDiplomaticAction& action) : CDiplomacyDialog(idler, action)
{
    Present(Render("ALLIANCEREQDESC", {{"ACTOR", NameText(action.GetActor())}}),
            "Atempted to alliance proposal screen when not actually a proposal");
}

bool CAskAlliance::IsActive()
{
    // The offer lapses after its hours or as soon as the two countries are allied or at war, since
    // an alliance would then be pointless or impossible.
    if (IsPastHours(OPEN_HOURS) || !NeitherAllyNorFight(GetAction()))
        return DeclineExpired();
    return true;
}

CAskTrade::CAskTrade(COrvIdler& idler, const CDiplomaticAction& action) : CDiplomacyDialog(idler, action)
{
    Present(Describe(action), "Atempted to trade proposal screen when not actually a proposal");
}

// Builds the sentence in up to three parts: the goods both ways, the convoys if the route needs
// them, and the note on debt. An action that is not a trade gives an empty text.
std::string CAskTrade::Describe(const CDiplomaticAction& action)
{
    const auto* trade = dynamic_cast<const CTradeAction*>(&action);
    if (trade == nullptr)
        return {};
    const CTradeRoute& route = trade->GetRoute();
    std::string text = Render("TRADEREQDESC", {{"COUNTRY", action.GetActor().GetName()},
                                               {"FROM", CTradeAction::DescribeTradeGoods(route.GetTradeFrom())},
                                               {"TO", CTradeAction::DescribeTradeGoods(route.GetTradeTo())}});
    const CCountry* actor = action.GetActor().GetCountry();
    if (actor != nullptr && NeedConvoyToTradeWith(*actor, action.GetRecipient()))
    {
        // Decides which country is named for the convoys. If the goods of the "to" side include
        // money, it is the route's "to" country, otherwise the "from" country. A raw money amount
        // of 1500 names the former, 0 the latter.
        const bool paysMoney = route.GetTradeTo()[MONEY_GOODS].GetRaw() > 0;
        text += Render("CONV_AT_TRADE", {{"CONV", (paysMoney ? route.GetTo() : route.GetFrom()).GetName()}});
    }
    return text + DebtNote(action);
}

bool CAskTrade::IsActive()
{
    // War alone cuts a trade offer short; unlike the alliance and the pact, it stays open between
    // countries that have become allies.
    if (IsPastMonths(EXPIRY_MONTHS) || !NoWar(GetAction()))
        return DeclineExpired();
    return true;
}

CAskMilitaryAccess::CAskMilitaryAccess(COrvIdler& idler, const CDiplomaticAction& action)
    : CDiplomacyDialog(idler, action)
{
    Present(Render("MILACCREQDESC", {{"COUNTRY", NameText(action.GetActor())}}),
            "Atempted to military access proposal screen when not actually a proposal");
}

bool CAskMilitaryAccess::IsActive()
{
    // Time is the one limit here: neither a war nor an alliance between the two is looked at.
    return IsPastMonths(EXPIRY_MONTHS) ? DeclineExpired() : true;
}

CAskOfferMilitaryAccess::CAskOfferMilitaryAccess(COrvIdler& idler, const CDiplomaticAction& action)
    : CDiplomacyDialog(idler, action)
{
    Present(Render("MILACCOFFDESC", {{"COUNTRY", NameText(action.GetActor())}}),
            "Atempted to military access offer screen when not actually a proposal");
}

CAskNap::CAskNap(COrvIdler& idler, const CDiplomaticAction& action) : CDiplomacyDialog(idler, action)
{
    Present(Render("NAPREQDESC", {{"ACTOR", NameText(action.GetActor())}}),
            "Atempted to nap proposal screen when not actually a proposal");
}

bool CAskNap::IsActive()
{
    // An alliance ends the offer as well as a war does, so the pact uses the stricter of the two
    // relation tests.
    if (IsPastMonths(EXPIRY_MONTHS) || !NeitherAllyNorFight(GetAction()))
        return DeclineExpired();
    return true;
}

CAskFaction::CAskFaction(COrvIdler& idler, const CDiplomaticAction& action) : CDiplomacyDialog(idler, action)
{
    // The flag tells the two directions apart. When set, the actor asks to join and the faction
    // named is the recipient's; when not, the actor invites and the faction is its own.
    const bool asks = action.GetValue();
    Present(Render(asks ? "ASKFACTIONREQDESC" : "INVITEFACTIONREQDESC",
                   {{"ACTOR", NameText(action.GetActor())},
                    {"FACTION", FactionName(asks ? action.GetRecipient() : action.GetActor())}}),
            "Atempted to faction proposal screen when not actually a proposal");
}

CAskExpedition::CAskExpedition(COrvIdler& idler, const CDiplomaticAction& action) : CDiplomacyDialog(idler, action)
{
    Present(DescribeExpedition(action), "Atempted to expedition proposal screen when not actually a proposal");
}

// Counts everything below the unit at every depth, without the unit itself. Two children, one of
// which has a child of its own, give (1 + 1) + (1 + 0) = 3; a unit with no children gives 0.
int CAskExpedition::CountSubordinateUnits(const CUnit& unit)
{
    int count = 0;
    for (const CUnit* child : unit.GetChildren())
        if (child != nullptr)
            count += 1 + CountSubordinateUnits(*child);
    return count;
}

bool CAskExpedition::IsActive()
{
    // The unit can disappear while the dialog waits, so it is looked up again each time. Without
    // it the proposal is declined as expired; otherwise the general rule of the base class
    // decides.
    const auto* expedition = dynamic_cast<const CSendExpeditionaryForceAction*>(&GetAction());
    if (expedition == nullptr || expedition->FindUnit() == nullptr)
        return DeclineExpired();
    return CDiplomacyDialog::IsActive();
}

CAskBuyLicence::CAskBuyLicence(COrvIdler& idler, const CDiplomaticAction& action) : CDiplomacyDialog(idler, action)
{
    Present(IfOffer(action, Describe(action)), "Atempted to buy licence when not actually a proposal");
}

std::string CAskBuyLicence::Describe(const CDiplomaticAction& action)
{
    const auto* licence = dynamic_cast<const CLicenceTechnologyAction*>(&action);
    if (licence == nullptr)
        return {};
    const CSubUnitDefinition* type = licence->GetSubunit();
    // One factor is widened before the multiplication, so the product is worked out in 64 bits.
    // 100000 times 100000 would not fit in 32.
    const std::int64_t count = static_cast<std::int64_t>(licence->GetSerial()) * licence->GetParallel();
    // The money is a price for one unit in thousandths, so it is divided by 1000 and multiplied by
    // the number of units. A raw 2500 with 3 in series and 2 in parallel gives 2.5 * 6 = 15.
    const double cash = licence->GetMoney().GetRaw() / 1000.0 * static_cast<double>(count);
    // The type's name carries the model note directly behind it, including its line break. Without
    // a type both are left out and the rest of the sentence remains.
    std::string typeText = type != nullptr ? type->GetName() + ModelNote(action, *type) : std::string();
    return Render("ASKBUYLICENCEREQDESC", {{"ACTOR", NameText(action.GetActor())},
                                           {"TYPE", typeText},
                                           {"NUM", std::to_string(count)},
                                           {"CASH", FloatToString(static_cast<float>(cash), 1)}}) +
           DebtNote(action);
}

CAskDebt::CAskDebt(COrvIdler& idler, const CDiplomaticAction& action) : CDiplomacyDialog(idler, action)
{
    // The debt text names the actor and the recipient's faction, the same pair that the lend-lease
    // dialogs use. Without the offer flag the text is empty.
    Present(IfOffer(action, ActorAndRecipientFaction("ASKDEBTREQDESC", action)),
            "Atempted to debt proposal screen when not actually a proposal");
}

CAskLendLease::CAskLendLease(COrvIdler& idler, const CDiplomaticAction& action, EForm form)
    : CDiplomacyDialog(idler, action)
{
    // The two forms share everything except the text key, which is why one class serves both the
    // request and the offer.
    const char* key = form == REQUEST ? "ASK_LEND_LEASE_DESC" : "OFFER_LEND_LEASE_DESC";
    Present(IfOffer(action, ActorAndRecipientFaction(key, action)),
            "Atempted to LL proposal screen when not actually a proposal");
}
