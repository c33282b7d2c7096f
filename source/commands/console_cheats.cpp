// The console commands that change the game: checks and applies, and their
// posting as the host's game command.

#include "commands/console_cheats.h"

#include "commands/console_cheat_command.h"
#include "commands/console_switch_cheats.h"
#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/relation.h"
#include "gamestate/current_game_state.h"
#include "gamestate/game_play_settings.h"
#include "gamestate/human_player.h"
#include "gamestate/player_screen.h"
#include "gamestate/session_door.h"
#include "institutions/goods_pool.h"
#include "map/province.h"
#include "map/rebel_type.h"
#include "maths/fixed_point.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "rules/game_state_access.h"
#include "script/country_pair.h"
#include "script/event.h"
#include "script/event_manager.h"
#include "script/event_scope.h"
#include "units/subunit.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <utility>

// A named namespace: the folder is compiled in batches, and its files'
// helpers must not meet.
namespace console_cheat_table
{
using COptionalReply = std::optional<SConsoleResult>;

// There is a single slot, so installing a sink replaces the one before it. A caller that wants the
// earlier sink back has to fetch it with GetConsoleReplySink first.
FConsoleReplySink g_ReplySink = nullptr;

// "morehumans" adds at most this many placeholder players at once: the count
// is untrusted, and every player is a record in every machine's game.
constexpr std::int32_t MAX_MORE_HUMANS = 100;

// Converts to a filled COptionalReply on return, so a check can return it directly. An empty
// optional is what lets the words through.
SConsoleResult Refuse(std::string text)
{
    return {false, std::move(text)};
}

SConsoleResult Reply(std::string text)
{
    return {true, std::move(text)};
}

CGameState& Game()
{
    return CCurrentGameState::Get();
}

CCountryTag LookUpTag(const std::string& word)
{
    return CCountryDataBase::GetInstance().GetTag(word);
}

// Null for an invalid tag, which is never asked for its country. The applies dereference the
// result without a test, relying on CheckPlayer having run on the same context.
CCountry* CountryOf(const CCountryTag& tag)
{
    return tag.IsValid() ? tag.GetCountry() : nullptr;
}

// A province of the game by an id typed at the console: null outside the
// table and for the placeholder at index 0.
CProvince* LookUpProvince(const std::string& word)
{
    // A word that is no number reads as 0 and is turned away by the id test, so "abc" gives null.
    // The result still has to be tested in a check before an apply may dereference it.
    CProvince* province = Game().GetProvince(ReadConsoleInteger(word));
    return province != nullptr && province->GetProvinceID() > 0 ? province : nullptr;
}

std::string Decimal(std::int64_t value)
{
    return std::to_string(value);
}

// amount x 1000 thousandths. Every stock saturates at 32 bits, so an amount
// beyond them changes nothing more; cut there, the product and the sum with
// any stock stay far inside 64 bits.
std::int64_t Thousandths(std::int64_t amount)
{
    // The limits are symmetric. An amount of 5 gives 5000, while 3000000000 is first cut to
    // 2147483647 and gives 2147483647000. Clamping has to come before the multiplication, which
    // could otherwise overflow for a number near the 64-bit ends.
    constexpr std::int64_t LIMIT = std::numeric_limits<std::int32_t>::max();
    return std::clamp(amount, -LIMIT, LIMIT) * 1000;
}

COptionalReply CheckPlayer(const SConsoleCheatContext& context)
{
    // Every apply that changes the player's own country needs this test in its check, because it
    // follows the tag to the country and uses it at once.
    if (CountryOf(context.m_Player) == nullptr)
        return Refuse("Invalid country tag.");
    return std::nullopt;
}

// Goods: the pool the player's country uses.

COptionalReply CheckAmount(const CConsoleWords& arguments, const SConsoleCheatContext& context)
{
    // Only the presence of a first word is tested, which makes arguments.front() valid in the
    // applies. Its content is not judged: a word that is no number counts as 0, and further words
    // are ignored.
    if (arguments.empty())
        return Refuse("Please specify the amount.");
    return CheckPlayer(context);
}

// The good is a template argument so that each wrapper below has the plain signature the table of
// cheats stores. The reply quotes the amount as it was read, before Thousandths cuts it. A
// negative amount is passed on to the pool as it is, without the floor that AddFloored gives the
// country's stocks.
template <int GOOD>
SConsoleResult AddGood(const CConsoleWords& arguments, const SConsoleCheatContext& context, const char* suffix)
{
    const std::int64_t amount = ReadConsoleInteger64(arguments.front());
    CountryOf(context.m_Player)->GetPool().AddRaw(GOOD, Thousandths(amount));
    return Reply("Added " + Decimal(amount) + suffix);
}

SConsoleResult ApplyMoney(const CConsoleWords& a, const SConsoleCheatContext& c)
{
    return AddGood<GOODS_MONEY>(a, c, " money.");
}
SConsoleResult ApplySupplies(const CConsoleWords& a, const SConsoleCheatContext& c)
{
    return AddGood<GOODS_SUPPLIES>(a, c, " supplies.");
}
SConsoleResult ApplyCrudeOil(const CConsoleWords& a, const SConsoleCheatContext& c)
{
    return AddGood<GOODS_OIL>(a, c, " crude oil.");
}
SConsoleResult ApplyFuel(const CConsoleWords& a, const SConsoleCheatContext& c)
{
    return AddGood<GOODS_FUEL>(a, c, " fuel.");
}
SConsoleResult ApplyMetal(const CConsoleWords& a, const SConsoleCheatContext& c)
{
    return AddGood<GOODS_METAL>(a, c, " metal.");
}
SConsoleResult ApplyEnergy(const CConsoleWords& a, const SConsoleCheatContext& c)
{
    return AddGood<GOODS_ENERGY>(a, c, " energy.");
}
SConsoleResult ApplyRareMaterials(const CConsoleWords& a, const SConsoleCheatContext& c)
{
    return AddGood<GOODS_RAREMAT>(a, c, " rare materials.");
}

SConsoleResult ApplyGiveMeAll(const CConsoleWords& arguments, const SConsoleCheatContext& context)
{
    const std::int64_t amount = ReadConsoleInteger64(arguments.front());
    CGoodsPool& pool = CountryOf(context.m_Player)->GetPool();
    // The same amount goes to each listed good separately; it is not shared out among them. A good
    // added to the game's pool has to be listed here to be part of "everything".
    for (const int good : {GOODS_RAREMAT, GOODS_ENERGY, GOODS_METAL, GOODS_FUEL, GOODS_OIL, GOODS_SUPPLIES, GOODS_MONEY})
        pool.AddRaw(good, Thousandths(amount));
    return Reply("Added " + Decimal(amount) + " of everything.");
}

// Stocks of the player's country; none of them goes below 0.

CFixedPoint AddFloored(CFixedPoint stock, std::int64_t amount)
{
    // The raw stock is widened to 64 bits before the sum, so the addition itself cannot overflow.
    // A stock of 2.5 is raw 2500: adding -4 gives -1500, which becomes 0, and adding 4 gives 6500.
    // The floor is applied first and SaturatedRaw then handles the upper end.
    return SaturatedRaw(std::max<std::int64_t>(std::int64_t{stock.GetRaw()} + Thousandths(amount), 0));
}

SConsoleResult ApplyOfficers(const CConsoleWords& arguments, const SConsoleCheatContext& context)
{
    const std::int64_t amount = ReadConsoleInteger64(arguments.front());
    CCountry& country = *CountryOf(context.m_Player);
    country.SetOfficers(AddFloored(country.GetOfficers(), amount));
    return Reply("Added " + Decimal(amount) + " officers.");
}

SConsoleResult ApplyManpower(const CConsoleWords& arguments, const SConsoleCheatContext& context)
{
    const std::int64_t amount = ReadConsoleInteger64(arguments.front());
    CCountry& country = *CountryOf(context.m_Player);
    country.SetManpower(AddFloored(country.GetManpower(), amount));
    return Reply("Added " + Decimal(amount) + " manpower.");
}

// A negative count of nuclear weapons means nothing: floored at 0 as well.
SConsoleResult ApplyNukes(const CConsoleWords& arguments, const SConsoleCheatContext& context)
{
    const std::int64_t amount = ReadConsoleInteger64(arguments.front());
    CCountry& country = *CountryOf(context.m_Player);
    country.SetNukes(AddFloored(country.GetNukes(), amount));
    return Reply("Added " + Decimal(amount) + " nukes.");
}

COptionalReply CheckNationalUnity(const CConsoleWords& arguments, const SConsoleCheatContext&)
{
    // The count is tested in two steps so that each missing word gets its own reply, and before
    // arguments[0] is read. The number is not judged here, since UnityThousandths gives a value
    // for any text.
    if (arguments.empty())
        return Refuse("Please specify the country tag and new national unity.");
    if (arguments.size() < 2)
        return Refuse("Please specify the new national unity.");
    if (!LookUpTag(arguments[0]).IsValid())
        return Refuse("Invalid country tag.");
    return std::nullopt;
}

// floor((x + 0.0005) x 1000) in single precision, saturated to 32 bits (a
// typed number may lie far outside them, or be no number at all).
std::int32_t UnityThousandths(const std::string& word)
{
    // The added half of a thousandth turns the later floor into rounding to the nearest
    // thousandth: "70.5" becomes about 70500.5 and ends as 70500. It also absorbs small errors of
    // single precision that would otherwise drop a value to the thousandth below.
    const float scaled = (std::strtof(word.c_str(), nullptr) + 0.0005f) * 1000.0f;
    // Only a NaN differs from itself, and strtof can return one for the word "nan". It must be
    // caught before the limits, because every ordered comparison with it is false and the cast to
    // an integer would then be undefined.
    if (!(scaled == scaled))
        return 0;
    // In single precision this limit is rounded to 2147483648, so whatever passes below it fits in
    // 32 bits and can be cast.
    if (scaled >= 2147483647.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (scaled <= -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    const auto truncated = static_cast<std::int32_t>(scaled);
    // The cast cuts toward zero, which is already the floor for positive numbers but one too high
    // for negative fractions. "-1.5" scales to about -1499.5 and is cut to -1499; as that is
    // greater than the scaled value, the result is -1500.
    return static_cast<float>(truncated) > scaled ? truncated - 1 : truncated;
}

SConsoleResult ApplyNationalUnity(const CConsoleWords& arguments, const SConsoleCheatContext&)
{
    const CCountryTag tag = LookUpTag(arguments[0]);
    const std::int32_t value = UnityThousandths(arguments[1]);
    tag.GetCountry()->SetNationalUnity(CFixedPoint::FromRaw(value));
    return Reply("National Unity of " + tag.ToString() + " changed to " + FixedToStringTrimmed(value) + ".");
}

COptionalReply CheckNoNeutrality(const CConsoleWords& arguments, const SConsoleCheatContext& context)
{
    if (!arguments.empty())
        return Refuse("Invalid arguments count.");
    return CheckPlayer(context);
}

SConsoleResult ApplyNoNeutrality(const CConsoleWords&, const SConsoleCheatContext& context)
{
    // The raw value is in thousandths, so this passes a change of -1000, not a new level to be
    // set.
    CountryOf(context.m_Player)->ChangeNeutrality(CFixedPoint::FromRaw(-1000000), false);
    return Reply("No longer neutral");
}

// The game-wide switches.

COptionalReply CheckSwitch(const CConsoleWords& arguments, const SConsoleCheatContext&)
{
    // The switches only flip, so a word such as "on" could not be honoured and is refused instead
    // of being ignored.
    if (!arguments.empty())
        return Refuse("Invalid arguments.");
    return std::nullopt;
}

// The callers pass the state read back from the settings after the flip, so the reply tells what
// the settings now hold.
SConsoleResult SwitchReply(bool on, const char* onText, const char* offText)
{
    return Reply(on ? onText : offText);
}

// The flip starts from the setting found when the command runs, not when it was typed. Two
// commands posted in a row therefore undo each other, and machines stay alike only if they held
// the same setting before.
SConsoleResult ApplyAlwaysPartisans(const CConsoleWords&, const SConsoleCheatContext&)
{
    CGamePlaySettings& settings = Game().GetGamePlaySettings();
    settings.SetAlwaysSpawnPartisans(!settings.IsAlwaysSpawnPartisans());
    return SwitchReply(settings.IsAlwaysSpawnPartisans(), "Always underground spawn ON",
                       "Always underground spawn OFF");
}

SConsoleResult ApplyInstantConstruction(const CConsoleWords&, const SConsoleCheatContext&)
{
    CGamePlaySettings& settings = Game().GetGamePlaySettings();
    settings.SetInstantConstruction(!settings.IsInstantConstruction());
    return SwitchReply(settings.IsInstantConstruction(), "Instant construction ON", "Instant construction OFF");
}

SConsoleResult ApplyInstantResearch(const CConsoleWords&, const SConsoleCheatContext&)
{
    CGamePlaySettings& settings = Game().GetGamePlaySettings();
    settings.SetInstantResearch(!settings.IsInstantResearch());
    return SwitchReply(settings.IsInstantResearch(), "Instant research ON", "Instant research OFF");
}

// Provinces.

COptionalReply CheckProvinceChange(const CConsoleWords& arguments, const SConsoleCheatContext&)
{
    // The tag is the first word and the province the second, but the province is judged first:
    // with both wrong, the reply is about the province. The applies repeat both lookups and depend
    // on their having succeeded here.
    if (arguments.size() < 2)
        return Refuse("Please specify country tag and province id");
    if (LookUpProvince(arguments[1]) == nullptr)
        return Refuse("Invalid province specified");
    if (!LookUpTag(arguments[0]).IsValid())
        return Refuse("Unknown country.");
    return std::nullopt;
}

SConsoleResult ApplyChangeOwner(const CConsoleWords& arguments, const SConsoleCheatContext&)
{
    CProvince& province = *LookUpProvince(arguments[1]);
    const CCountryTag tag = LookUpTag(arguments[0]);
    province.ChangeOwner(tag, Game().GetDate(), false);
    return Reply(province.GetName() + " now belongs to " + tag.GetName());
}

SConsoleResult ApplyChangeController(const CConsoleWords& arguments, const SConsoleCheatContext&)
{
    CProvince& province = *LookUpProvince(arguments[1]);
    const CCountryTag tag = LookUpTag(arguments[0]);
    province.ChangeController(tag, Game().GetDate(), false, false);
    return Reply(province.GetName() + " is now controlled by " + tag.GetName());
}

COptionalReply CheckConquerAll(const CConsoleWords& arguments, const SConsoleCheatContext& context)
{
    if (arguments.empty())
        return Refuse("Please specify enemy country tag.");
    if (!LookUpTag(arguments[0]).IsValid())
        return Refuse("Unknown country tag");
    return CheckPlayer(context);
}

SConsoleResult ApplyConquerAll(const CConsoleWords& arguments, const SConsoleCheatContext& context)
{
    const CCountryTag tag = LookUpTag(arguments[0]);
    // The provinces are gathered before any of them changes hands, so ChangeController cannot
    // disturb the walk over the owned ones. Only those the enemy both owns and controls are taken;
    // a province already held by a third country stays with it. The size of the list is also the
    // count in the reply.
    std::vector<CProvince*> taken;
    for (CProvince* province : tag.GetCountry()->GetOwnedProvinces())
        if (province->GetController() == tag)
            taken.push_back(province);
    for (CProvince* province : taken)
        province->ChangeController(context.m_Player, Game().GetDate(), false, false);
    return Reply(Decimal(static_cast<std::int64_t>(taken.size())) + " more provinces are under our control");
}

COptionalReply CheckRevolt(const CConsoleWords& arguments, const SConsoleCheatContext&)
{
    if (arguments.empty())
        return Refuse("Please specify province id and rebel type.");
    // The place of the province depends on the number of words: alone it comes first, but after a
    // rebel type it comes second. The type is only looked up in the longer form, and ApplyRevolt
    // has to tell the two forms apart by the same test.
    if (arguments.size() >= 2 && CRebelTypeDataBase::GetInstance().Find(arguments[0]) == nullptr)
        return Refuse("Unknown rebel type");
    if (LookUpProvince(arguments.size() >= 2 ? arguments[1] : arguments[0]) == nullptr)
        return Refuse("Invalid province specified");
    return std::nullopt;
}

SConsoleResult ApplyRevolt(const CConsoleWords& arguments, const SConsoleCheatContext&)
{
    const bool named = arguments.size() >= 2;
    CProvince& province = *LookUpProvince(named ? arguments[1] : arguments[0]);
    // The strength is the whole part of the province's manpower, which is kept in thousandths: raw
    // 4700 gives 4, and anything from 0 to 999 gives 0.
    const int strength = province.GetManpower().GetRaw() / 1000;
    if (named)
        province.StartRevolt(CRebelTypeDataBase::GetInstance().Find(arguments[0]), strength, false, CCountryTag());
    else
        province.StartRandomRevolt(CCountryTag(), strength);
    return Reply("Revolt created.");
}

// The context carries the unit's number and not a pointer, so each machine finds its own object.
// The id 0 stands for no selection, and the cast gives null if the registered object is not a
// unit. The unit may be gone by the time the command runs, so the lookup is repeated then.
CUnit* FindSelectedUnit(const SConsoleCheatContext& context)
{
    if (context.m_SelectedUnit == 0)
        return nullptr;
    return dynamic_cast<CUnit*>(CIdRegistry::GetInstance().FindById(CID(CUnit::ID_TYPE, context.m_SelectedUnit)));
}

COptionalReply CheckTeleport(const CConsoleWords& arguments, const SConsoleCheatContext& context)
{
    if (arguments.empty())
        return Refuse("Please specify the province id.");
    const CUnit* unit = FindSelectedUnit(context);
    // An army that is being carried is refused, as its place is tied to its carrier. A unit that
    // is no army passes this test.
    if (unit == nullptr || (unit->AsArmy() != nullptr && unit->AsArmy()->IsCarried()))
        return Refuse("Select transportable unit first!");
    // A word that is no number reads as 0, so it gets this line of usage. Only a positive id that
    // names no province reaches the refusal below.
    if (ReadConsoleInteger(arguments[0]) < 1)
        return Refuse("teleportselectionto(teleport) [province id]");
    if (LookUpProvince(arguments[0]) == nullptr)
        return Refuse("Invalid province specified");
    return std::nullopt;
}

SConsoleResult ApplyTeleport(const CConsoleWords& arguments, const SConsoleCheatContext& context)
{
    CUnit& unit = *FindSelectedUnit(context);
    // The movement is cancelled while the unit still stands in its old province, so that no path
    // begun there is left over once the location has changed.
    unit.CancelMovement(true);
    unit.SetLocation(LookUpProvince(arguments[0]));
    return Reply("Unit moved.");
}

COptionalReply CheckReorganise(const CConsoleWords& arguments, const SConsoleCheatContext& context)
{
    if (arguments.empty())
        return Refuse("Please specify the province id.");
    if (ReadConsoleInteger(arguments[0]) < 1)
        return Refuse("reorg [province id]");
    if (LookUpProvince(arguments[0]) == nullptr)
        return Refuse("Invalid province specified");
    return CheckPlayer(context);
}

SConsoleResult ApplyReorganise(const CConsoleWords& arguments, const SConsoleCheatContext& context)
{
    int count = 0;
    for (CUnit* unit : LookUpProvince(arguments[0])->GetUnits())
    {
        // Other countries' units may stand in the same province; they are neither restored nor
        // counted.
        if (unit->GetOwner() != context.m_Player)
            continue;
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        {
            const CFixedPoint maximum = subUnit->GetMaxOrganisation(false, false);
            // A negative maximum is stored as 0, so the organisation set here is never below zero.
            // The subunit is counted either way, even if it was already at its maximum.
            subUnit->SetOrganisation(maximum.GetRaw() < 0 ? CFixedPoint() : maximum);
            ++count;
        }
    }
    // Whether the province holds any friendly subunit is found out only when the command runs, so
    // this refusal comes from the apply and not from the check. Nothing has been changed when it
    // is returned.
    if (count > 0)
        return Reply(Decimal(count) + " friendly subunits reorganized.");
    return Refuse("No friendly subunits found in province");
}

// Countries, diplomacy, events, the date and the players.

COptionalReply CheckSurrender(const CConsoleWords& arguments, const SConsoleCheatContext&)
{
    // At least two words are needed before either is indexed, and each tag is tested apart so that
    // the reply can quote the word that failed.
    if (arguments.size() < 2)
        return Refuse("Please specify 2 country tags.");
    if (!LookUpTag(arguments[0]).IsValid())
        return Refuse("Unknown country " + arguments[0]);
    if (!LookUpTag(arguments[1]).IsValid())
        return Refuse("Unknown country " + arguments[1]);
    return std::nullopt;
}

SConsoleResult ApplySurrender(const CConsoleWords& arguments, const SConsoleCheatContext&)
{
    const CCountryTag loser = LookUpTag(arguments[0]);
    const CCountryTag winner = LookUpTag(arguments[1]);
    // The reply is put together before the annexation, while the names of both countries are still
    // as the player knew them.
    const std::string reply = "Country " + winner.GetName() + " annexed " + loser.GetName();
    // The order of the arguments is turned round: the first typed country is the one annexed, yet
    // Annex takes the winner first and the loser last.
    CCountry::Annex(*winner.GetCountry(), true, loser);
    return Reply(reply);
}

// A country cannot guarantee itself: the pair must be two countries, or
// there is no status between them to hold the guarantee.
COptionalReply CheckGuarantee(const CConsoleWords& arguments, const SConsoleCheatContext&)
{
    if (arguments.size() != 2)
        return Refuse("Please specify 2 country tags.");
    // Both tags are looked up before the test, as the comparison of the pair needs the two of
    // them. ApplyGuarantee dereferences the pair's status without a test because this check let
    // the pair through.
    const CCountryTag guarantor = LookUpTag(arguments[0]);
    const CCountryTag recipient = LookUpTag(arguments[1]);
    if (!guarantor.IsValid() || !recipient.IsValid() || !IsOtherCountry(guarantor, recipient))
        return Refuse("Unknown country tag");
    return std::nullopt;
}

SConsoleResult ApplyGuarantee(const CConsoleWords& arguments, const SConsoleCheatContext&)
{
    const CCountryTag guarantor = LookUpTag(arguments[0]);
    const CCountryTag recipient = LookUpTag(arguments[1]);
    CDiplomacy& diplomacy = Game().GetDiplomacy();
    CDiplomacyStatus& status = *FindPairStatus(guarantor, recipient);
    // The command is a switch: a guarantee the first country already gives is ended, and the same
    // line typed again creates a new one.
    if (status.IsGuaranting())
    {
        diplomacy.EndRelation(status.GetGuarantee());
        RefreshEffectPair(guarantor, recipient);
        return Reply(guarantor.GetName() + " is no longer guaranteeing " + recipient.GetName());
    }
    // The pair's statuses hold one guarantee: the recipient's of the
    // guarantor gives way.
    if (CGuarantee* theirs = status.GetGuarantee())
        diplomacy.EndRelation(theirs);
    // The guarantee is filled in completely before AddRelation gets it, so the diplomacy is never
    // handed one without its countries or date. It is passed as a raw pointer and not deleted
    // here; the function does not touch it again.
    auto* guarantee = new CGuarantee(false);
    guarantee->SetFirst(guarantor);
    guarantee->SetSecond(recipient);
    guarantee->SetStartDate(Game().GetDate());
    diplomacy.AddRelation(guarantee);
    // The effects are refreshed only after the relation has been added, so that they are worked
    // out with the new guarantee in place.
    RefreshEffectCountry(guarantor);
    RefreshEffectCountry(recipient);
    return Reply(guarantor.GetName() + " is now guaranteeing " + recipient.GetName());
}

// Holds two readings of one typed word, as a country tag and as a province id. A word of letters
// reads as province 0, which stands for no province.
struct SEventTarget
{
    CCountryTag m_Country;
    int m_Province = 0;
};

SEventTarget GetEventTarget(const CConsoleWords& arguments, const SConsoleCheatContext& context)
{
    // With only the event id typed, the target is the player's own country and no province.
    SEventTarget target{context.m_Player, 0};
    if (arguments.size() >= 2)
    {
        target.m_Country = LookUpTag(arguments[1]);
        target.m_Province = ReadConsoleInteger(arguments[1]);
    }
    return target;
}

// Compares addresses, not ids, so the event must be the object the manager itself holds; a copy
// would never be found.
bool IsProvinceEvent(const CEvent& event)
{
    for (const std::unique_ptr<CEvent>& candidate : CEventManager::GetInstance().GetProvinceEvents())
        if (candidate.get() == &event)
            return true;
    return false;
}

COptionalReply CheckEvent(const CConsoleWords& arguments, const SConsoleCheatContext& context)
{
    if (arguments.empty())
        return Refuse("Please specify event id");
    const std::int32_t id = ReadConsoleInteger(arguments[0]);
    const CEvent* event = CEventManager::GetInstance().FindEvent(id);
    if (event == nullptr)
        return Refuse("There is no event with ID #" + Decimal(id));
    const SEventTarget target = GetEventTarget(arguments, context);
    // The tag may be invalid as long as the word gave a province number. A province other than 0
    // can only come from a second word, so reading arguments[1] in the next test is within bounds.
    if (!target.m_Country.IsValid() && target.m_Province == 0)
        return Refuse("Target tag is invalid.");
    if (target.m_Province != 0 && LookUpProvince(arguments[1]) == nullptr)
        return Refuse("Invalid province specified");
    return std::nullopt;
}

SConsoleResult ApplyEvent(const CConsoleWords& arguments, const SConsoleCheatContext& context)
{
    const std::int32_t id = ReadConsoleInteger(arguments[0]);
    const CEvent& event = *CEventManager::GetInstance().FindEvent(id);
    const SEventTarget target = GetEventTarget(arguments, context);
    CEventScope scope(0, nullptr);
    if (IsProvinceEvent(event))
    {
        // A province event aimed at a country, either by its tag or by default, takes place in
        // that country's capital. A typed province id is used directly.
        int province = target.m_Province;
        if (province == 0)
            if (const CCountry* country = CountryOf(target.m_Country))
                province = country->GetCapital();
        scope.SetProvince(province);
    }
    else
        scope.SetCountry(target.m_Country);
    // The trigger is described before the event runs, because its effects could change the very
    // conditions the text reports.
    std::string text = event.GetTrigger().GetListDescription(scope, false, 0);
    // Opening the window is the one step limited to the typing machine. Everything outside this
    // branch runs on all machines and must not depend on m_TypedHere, or their games would drift
    // apart.
    if (context.m_TypedHere)
        CPlayerScreen::GetCurrent().OpenEventWindow(event, scope);
    event.ExecuteOption(scope, -1);
    return Reply(text + "Executed #" + Decimal(id));
}

// "year.month.day.hour", each a whole number; false for anything else, so
// that a mistyped date never moves the clock to what a partial reading made.
bool ParseConsoleDate(const std::string& word, COrvDate& date)
{
    // Walks the word from dot to dot. For "1936.1.1.0" the fields end at 4, 6, 8 and 10, after
    // which the position is 11, past the size of 10, with four fields counted. Because the loop
    // also runs at a position equal to the size, an empty word or a trailing dot yields an empty
    // field and is refused.
    int fields = 0;
    std::size_t at = 0;
    while (at <= word.size())
    {
        const std::size_t end = std::min(word.find('.', at), word.size());
        std::size_t start = at;
        // Only the year may carry a minus sign. A minus with nothing after it leaves the field
        // empty, which the next test refuses.
        if (fields == 0 && start < end && word[start] == '-')
            ++start;
        // At most nine digits are let through, so a field is no larger than 999999999 and fits in
        // 32 bits.
        if (start == end || end - start > 9)
            return false;
        for (std::size_t i = start; i < end; ++i)
            if (word[i] < '0' || word[i] > '9')
                return false;
        ++fields;
        at = end + 1;
    }
    if (fields != 4)
        return false;
    // The caller's date is written only after the whole word has passed; on a false return it is
    // unchanged.
    date = COrvDate::FromHours(0);
    date.FromString(word);
    return true;
}

COptionalReply CheckDate(const CConsoleWords& arguments, const SConsoleCheatContext&)
{
    COrvDate date;
    if (arguments.empty() || !ParseConsoleDate(arguments[0], date))
        return Refuse("Please specify the date in format yyyy.mm.dd.hh");
    return std::nullopt;
}

SConsoleResult ApplyDate(const CConsoleWords& arguments, const SConsoleCheatContext&)
{
    COrvDate date;
    // The result can be ignored because CheckDate has accepted the same word just before.
    ParseConsoleDate(arguments[0], date);
    // The date is kept in two places, the game state and the current game date, and both have to
    // be set together to stay in agreement.
    Game().SetDate(date);
    SetCurrentGameDate(date);
    return Reply("Date changed.");
}

COptionalReply CheckElection(const CConsoleWords& arguments, const SConsoleCheatContext& context)
{
    if (!arguments.empty())
        return Refuse("Invalid arguments count.");
    return CheckPlayer(context);
}

SConsoleResult ApplyElection(const CConsoleWords&, const SConsoleCheatContext& context)
{
    CountryOf(context.m_Player)->HoldElection(true);
    return Reply("Election started");
}

COptionalReply CheckMoreHumans(const CConsoleWords& arguments, const SConsoleCheatContext&)
{
    // Exactly one word is accepted, and 101 or more is refused. A count of 0 or below passes, and
    // the loop in the apply then adds nobody.
    if (arguments.size() != 1 || ReadConsoleInteger(arguments[0]) > MAX_MORE_HUMANS)
        return Refuse("Please specify the amount of humans");
    return std::nullopt;
}

SConsoleResult ApplyMoreHumans(const CConsoleWords& arguments, const SConsoleCheatContext&)
{
    const std::int32_t count = ReadConsoleInteger(arguments[0]);
    for (std::int32_t i = 0; i < count; ++i)
    {
        // The name and the number both follow from the loop alone, so every machine creates
        // identical players: a count of 3 gives the names "0", "1" and "2" with the numbers 10, 11
        // and 12.
        Game().AddHumanPlayer(CHumanPlayer(Decimal(i), i + 10, false));
        Game().SetPlayersChanged(true);
    }
    return Reply("Humans added");
}

// Each check must establish whatever its apply takes for granted, such as the number of words,
// valid tags and existing provinces, since the applies index and dereference without testing. A
// new entry, or an apply paired with another check, has to keep to that.
const SConsoleCheat CHEATS[] = {
    {"alwayspartisants", &CheckSwitch, &ApplyAlwaysPartisans},
    {"morehumans", &CheckMoreHumans, &ApplyMoreHumans},
    {"event", &CheckEvent, &ApplyEvent},
    {"election", &CheckElection, &ApplyElection},
    {"noneutrality", &CheckNoNeutrality, &ApplyNoNeutrality},
    {"addofficers", &CheckAmount, &ApplyOfficers},
    {"addmanpower", &CheckAmount, &ApplyManpower},
    {"nukes", &CheckAmount, &ApplyNukes},
    {"revolt", &CheckRevolt, &ApplyRevolt},
    {"date", &CheckDate, &ApplyDate},
    {"money", &CheckAmount, &ApplyMoney},
    {"supplies", &CheckAmount, &ApplySupplies},
    {"crudeoil", &CheckAmount, &ApplyCrudeOil},
    {"fuel", &CheckAmount, &ApplyFuel},
    {"metal", &CheckAmount, &ApplyMetal},
    {"energy", &CheckAmount, &ApplyEnergy},
    {"rarematerials", &CheckAmount, &ApplyRareMaterials},
    {"givemeall", &CheckAmount, &ApplyGiveMeAll},
    {"setnationalunity", &CheckNationalUnity, &ApplyNationalUnity},
    {"teleportselectionto", &CheckTeleport, &ApplyTeleport},
    {"reorg", &CheckReorganise, &ApplyReorganise},
    {"instantconstruction", &CheckSwitch, &ApplyInstantConstruction},
    {"instantresearch", &CheckSwitch, &ApplyInstantResearch},
    {"surrender", &CheckSurrender, &ApplySurrender},
    {"changeowner", &CheckProvinceChange, &ApplyChangeOwner},
    {"changecontroller", &CheckProvinceChange, &ApplyChangeController},
    {"conquerall", &CheckConquerAll, &ApplyConquerAll},
    {"guarantee", &CheckGuarantee, &ApplyGuarantee},
    {"debug", &CheckDebugCheat, &ApplyDebugCheat},
    {"aipause", &CheckAIPause, &ApplyAIPause},
};
} // namespace console_cheat_table

const SConsoleCheat* FindConsoleCheat(std::string_view word)
{
    // The match is exact, including the case of the letters. The pointer returned leads into a
    // constant table and stays valid for the whole run.
    for (const SConsoleCheat& cheat : console_cheat_table::CHEATS)
        if (word == cheat.m_Word)
            return &cheat;
    return nullptr;
}

SConsoleCheatContext GetPlayerCheatContext()
{
    SConsoleCheatContext context;
    // Peek is used because there may be no game yet; the tag then keeps its default value.
    if (const CCurrentGameState* state = CCurrentGameState::Peek())
        context.m_Player = state->GetLocalTag();
    return context;
}

SConsoleResult PostConsoleCheat(const std::string& word, const CConsoleWords& arguments,
                                const SConsoleCheatContext& context)
{
    const SConsoleCheat* cheat = FindConsoleCheat(word);
    if (cheat == nullptr)
        return {false, "Console Error - command has missing action."};
    // The order of the tests decides the reply: a refusal of the arguments is reported ahead of a
    // missing session.
    if (std::optional<SConsoleResult> refusal = cheat->m_Check(arguments, context))
        return *refusal;
    CSession* session = GetGameSession();
    if (session == nullptr)
        return {false, "No game is running."};
    // The words are posted as typed, not the numbers or objects found for them, so each machine
    // reads them again against its own game. The empty success text only says that the command is
    // on its way.
    session->PostCommand(std::make_unique<CConsoleCheatCommand>(word, arguments, context));
    return {true, ""};
}

void SetConsoleReplySink(FConsoleReplySink sink)
{
    console_cheat_table::g_ReplySink = sink;
}

FConsoleReplySink GetConsoleReplySink()
{
    return console_cheat_table::g_ReplySink;
}

void SendConsoleReply(const SConsoleResult& reply)
{
    // Without a sink the reply is dropped silently; the change it reports has been made all the
    // same.
    if (console_cheat_table::g_ReplySink != nullptr)
        console_cheat_table::g_ReplySink(reply);
}

std::int64_t ReadConsoleInteger64(const std::string& word)
{
    // Reading stops at the first character that does not fit: "12abc" gives 12 and "abc" gives 0.
    // A number beyond 64 bits gives the nearest limit.
    const long long value = std::strtoll(word.c_str(), nullptr, 10);
    return static_cast<std::int64_t>(value);
}

std::int32_t ReadConsoleInteger(const std::string& word)
{
    // "5000000000" reads in full as a 64-bit number and is then cut to 2147483647, instead of
    // wrapping round to some smaller number that might pass as an id.
    return SaturateToInt32(ReadConsoleInteger64(word));
}
