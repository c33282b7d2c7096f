// Rebel factions: construction, the save block, raising armies, taking
// provinces, targets, texts and the end of a faction.

#include "map/rebel_faction.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "institutions/government.h"
#include "institutions/ideology.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/map_lookups.h"
#include "map/province.h"
#include "map/rebel_type.h"
#include "maths/mersenne_twister.h"
#include "messagehandler/message.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "rules/modifier_key.h"
#include "script/effect.h"
#include "script/event_scope.h"
#include "script/trigger.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

namespace
{
// The most regiments one raised army may have. SpawnArmy clamps to it.
constexpr int MAX_REGIMENTS = 4;
// Raw fixed-point value, so 100000 stands for 100.
constexpr int MAX_EXPERIENCE = 100000;

CCountryTag RebelTag()
{
    return CCountryTag::FromText("REB");
}

CCountryTag LocalTag()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? state->GetLocalTag() : CCountryTag();
}

// Both tags must be valid, so that two unset tags do not pass for the same country.
bool IsLocal(const CCountryTag& tag)
{
    const CCountryTag local = LocalTag();
    return local.IsValid() && tag.IsValid() && local.GetIndex() == tag.GetIndex();
}

// The country's text parameters with the message's own appended.
CMessage::CTextValues ParametersOf(const CCountryTag& tag)
{
    CMessage::CTextValues values;
    if (CCountry* country = tag.GetCountry())
    {
        const CCountry::CTextParameters& parameters = country->UpdateTextParameters();
        values.assign(parameters.begin(), parameters.end());
    }
    return values;
}

// Replaces the value of a name the country's parameters already hold, so that a message does not
// carry two entries for one name.
void SetValue(CMessage::CTextValues& values, const std::string& name, const std::string& value)
{
    for (auto& entry : values)
        if (entry.first == name)
        {
            entry.second = value;
            return;
        }
    values.emplace_back(name, value);
}

// Shown to the local player only; other machines draw and show nothing.
void ShowLocalMessage(const char* type, CMessage::CTextValues values, CProvince* province, const CCountryTag& country)
{
    CCurrentGameState* state = CCurrentGameState::Peek();
    if (state == nullptr)
        return;
    CMessageHandler& handler = CMessageHandler::GetInstance();
    ShowMessage(handler, state->GetInGameIdler(), &CPlayerScreen::GoToMessageProvince,
                CMessage(handler.GetMessageType(type), std::move(values), province, {}, {}, country, country));
}

bool AtWar(const CCountryTag& a, const CCountryTag& b)
{
    // Rebels count as at war with everybody. IsFriendly leans on this: the rebel tag passes its
    // test against any target.
    if (a.IsRebel() || b.IsRebel())
        return true;
    const CCountry* country = a.GetCountry();
    return country != nullptr && country->IsAtWarWith(b, nullptr);
}
} // namespace

CRebelFaction::CRebelFaction() : m_RebelTag(RebelTag())
{
}

// The steps build on each other. The independence tag must be known before ChooseGovernment, which
// may borrow that country's government, and the name comes last because its text names the
// country, the first target and the independence tag.
CRebelFaction::CRebelFaction(const CRebelType* type, CProvince* home, const CCountryTag& country,
                             const CCountryTag& firstTarget)
    : m_Type(type), m_HomeProvince(home), m_Country(country), m_RebelTag(RebelTag())
{
    if (const CCountry* owner = country.GetCountry())
        m_Government = &owner->GetGovernment();
    AddTarget(firstTarget);
    if (m_Type != nullptr)
        m_Independence = m_Type->GetIndependenceTag(home);
    ChooseGovernment();
    if (m_Type != nullptr)
        SetName(FormatText(m_Type->GetNameKey()));
}

CRebelFaction::~CRebelFaction() = default;

// Picks the government the faction stands for. After this m_Government is not null, though it can
// still be an invalid one when nothing better was found.
void CRebelFaction::ChooseGovernment()
{
    const CCountry* country = m_Country.GetCountry();
    const CGovernment* current = country != nullptr ? &country->GetGovernment() : nullptr;
    m_Government = current;
    // Only a provisional choice: it counts if no entry in the database suits a new country.
    if (current != nullptr && !current->IsValidForNewCountry() && m_Independence.IsValid())
        if (const CCountry* independent = m_Independence.GetCountry())
            m_Government = &independent->GetGovernment();
    const CIdeology* ideology = m_Type != nullptr ? m_Type->GetIdeology() : nullptr;
    const CGovernment* best = nullptr;
    std::int64_t bestScore = 0;
    for (const CGovernment* government : CGovernmentDataBase::GetInstance().GetEntries())
    {
        if (government == nullptr || !government->IsValid() || !government->IsValidForNewCountry())
            continue;
        // The scores let the current government win whenever it is open to new countries: it gets
        // at least 51000, against 31000 for another government with the faction's ideology and
        // 1000 for the rest.
        std::int64_t score = 1000;
        if (ideology != nullptr)
            for (const CIdeology* listed : government->GetIdeologies())
                if (listed == ideology)
                {
                    score = 31000;
                    break;
                }
        if (government == current)
            score += 50000;
        // The first suitable entry is taken outright and later ones need a higher score, so ties
        // go to database order.
        if (best == nullptr || score > bestScore)
        {
            best = government;
            bestScore = score;
        }
    }
    if (best != nullptr)
        m_Government = best;
    // The second resort is the government of the country that owns the home province.
    if (m_Government == nullptr || !m_Government->IsValid())
    {
        const CCountry* owner = m_HomeProvince != nullptr ? m_HomeProvince->GetOwner().GetCountry() : nullptr;
        m_Government = owner != nullptr ? &owner->GetGovernment() : m_Government;
    }
    if (m_Government == nullptr || !m_Government->IsValid())
    {
        LOG(LOG_CATEGORY_GAME) << "Rebel Faction type '" << (m_Type != nullptr ? m_Type->GetTitle() : std::string())
                               << "' in " << CountryNameOf(m_Country) << " could not find a valid Government type."
                               << std::endl;
        // An invalid but existing government is kept after the log line. The null object replaces
        // only a missing one, so that later uses need no null test.
        if (m_Government == nullptr)
            m_Government = &CNullGovernment::GetInstance();
    }
}

void CRebelFaction::WriteMembers(CWriter& writer) const
{
    CReferenceObject::WriteMembers(writer);
    writer.WriteStringMember(TOKEN_type, m_Type != nullptr ? m_Type->GetName() : std::string());
    writer.WriteStringMember(TOKEN_name, GetName());
    writer.WriteStringMember(TOKEN_country, m_Country.GetLetters());
    // One member per target. ReadMember adds them in the same order, which matters because the
    // first target is the one named in texts and used for the army's upgrades.
    for (const CCountryTag& target : m_Targets)
        writer.WriteStringMember(TOKEN_target, target.GetLetters());
    writer.WriteStringMember(TOKEN_independence, m_Independence.GetLetters());
    writer.WriteStringMember(TOKEN_government, m_Government != nullptr ? m_Government->GetKey() : std::string());
    // A missing home is written as 0, which ReadMember turns back into null and marks as a bad
    // province.
    writer.WriteInt(TOKEN_province, m_HomeProvince != nullptr ? m_HomeProvince->GetProvinceID() : 0);
    writer.WriteNewline();
    for (const CID& army : m_Armies)
    {
        writer.WriteMemberName(TOKEN_army);
        writer.WriteId(army);
    }
    WriteIntVector(writer, TOKEN_provinces, m_Provinces);
}

// Unusable values do not stop the reading. They are flagged in m_BadType and m_BadProvince or
// replaced, and every branch after the id returns true, so the rest of the block is still read.
bool CRebelFaction::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_id:
        // Read only: the game state registers the faction once the whole
        // block proved usable.
        return CReferenceObject::ReadMember(reader, token);
    case TOKEN_name: SetName(reader.ReadString()); return true;
    case TOKEN_country: m_Country = CCountryTag::FromText(reader.ReadString()); return true;
    case TOKEN_independence: m_Independence = CCountryTag::FromText(reader.ReadString()); return true;
    case TOKEN_target:
        AddTarget(CCountryTag::FromText(reader.ReadString()));
        return true;
    case TOKEN_type:
    {
        const std::string name = reader.ReadString();
        m_Type = CRebelTypeDataBase::GetInstance().Find(name);
        m_BadType = m_Type == nullptr;
        return true;
    }
    case TOKEN_government:
    {
        const std::string name = reader.ReadString();
        const CGovernment* government = CGovernmentDataBase::GetInstance().FindByName(name);
        if (government == nullptr)
        {
            LOG(LOG_CATEGORY_ERROR) << "Rebel faction names no government '" << name << "' in file "
                                    << reader.GetPath() << " near line " << reader.GetLine() << std::endl;
            // The null object keeps the pointer usable when the name is unknown.
            government = &CNullGovernment::GetInstance();
        }
        m_Government = government;
        return true;
    }
    case TOKEN_province:
    {
        int id = 0;
        if (!reader.ReadInt(id))
            id = 0;
        m_HomeProvince = id > 0 ? FindGameStateProvince(id) : nullptr;
        // Assigned, not just raised. The province list, which WriteMembers puts after the home,
        // can then only add to the flag and not clear it.
        m_BadProvince = m_HomeProvince == nullptr;
        return true;
    }
    case TOKEN_army:
    {
        CID id;
        // Only the id is stored. GetUnits looks it up on each use, so the unit need not exist yet
        // at this point.
        if (reader.ReadId(id))
            m_Armies.push_back(id);
        return true;
    }
    case TOKEN_provinces:
    {
        std::vector<int> ids;
        ReadIntVector(reader, ids);
        for (const int id : ids)
        {
            // A bad id is left out and flagged, while the good ones of the same list are kept.
            if (FindGameStateProvince(id) == nullptr || id <= 0)
            {
                m_BadProvince = true;
                continue;
            }
            m_Provinces.push_back(id);
        }
        return true;
    }
    default: reader.ReportUnexpected(); return true;
    }
}

// Winds the faction up: its armies are destroyed and its provinces go back to their owners. The
// object itself stays.
void CRebelFaction::End()
{
    CCurrentGameState* state = CCurrentGameState::Peek();
    std::vector<CID> armies;
    // The list is emptied first, so anything that looks at the faction while its units are being
    // destroyed finds no armies.
    armies.swap(m_Armies);
    // Units can be destroyed only through the game state. Without one they are left alone, and the
    // provinces are returned with a default date.
    if (state != nullptr)
        for (const CID& id : armies)
            if (auto* unit = dynamic_cast<CUnit*>(CIdRegistry::GetInstance().FindById(id)))
                state->DestroyUnit(*unit, false, true);
    // A change of controller takes the id off the list: walk a copy.
    const std::vector<int> provinces = m_Provinces;
    const COrvDate today = state != nullptr ? state->GetDate() : COrvDate();
    for (const int id : provinces)
        if (CProvince* province = FindGameStateProvince(id))
            province->ChangeController(province->GetOwner(), today, false, false, false);
    // Drops ids whose province could not be found or was not taken off by the change of
    // controller.
    m_Provinces.clear();
}

std::string CRebelFaction::MakeArmyName() const
{
    const std::string text = GetArmyText();
    // The names in use, gathered once: the test per candidate is the same.
    std::set<std::string, std::less<>> used;
    for (const CUnit* unit : GetUnits())
        used.insert(unit->GetName());
    // The ordinal suffixes "ST", "ND", "RD" and "TH", looked up once.
    const std::string suffixes[4] = {GetLocalisedText("ST"), GetLocalisedText("ND"), GetLocalisedText("RD"),
                                     GetLocalisedText("TH")};
    // Takes the lowest free number, so gaps are filled again: with the first and third in use the
    // result is the second. The loop ends because the names in use are finite.
    for (int n = 1;; ++n)
    {
        const int last = n % 10;
        const int lastTwo = n % 100;
        int suffix = 3;
        // The numbers 11 to 13 take "TH" in every hundred. So 1, 21 and 101 get "ST", while 11 and
        // 111 get "TH".
        if (lastTwo < 11 || lastTwo > 13)
            suffix = last >= 1 && last <= 3 ? last - 1 : 3;
        std::string candidate = std::to_string(n) + suffixes[suffix] + " " + text;
        if (used.count(candidate) == 0)
            return candidate;
    }
}

bool CRebelFaction::IsArmyNameUsed(std::string_view name) const
{
    for (const CUnit* unit : GetUnits())
        if (std::string_view(unit->GetName()) == name)
            return true;
    return false;
}

// SpawnArmy passes these names to the name generator so that a new regiment does not repeat one
// the faction has.
std::set<std::string, std::less<>> CRebelFaction::GetRegimentNames() const
{
    std::set<std::string, std::less<>> names;
    for (const CUnit* unit : GetUnits())
        if (unit->IsLand())
            for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
                names.insert(subUnit->GetName());
    return names;
}

// Raises an army of the faction in the province and returns its id. A null id means nothing was
// raised: no regiments asked for, no game state, no type, no country for the owner tag, or no id
// to be had.
CID CRebelFaction::SpawnArmy(CProvince& province, int regiments, bool useTag, const CCountryTag& tag)
{
    CCurrentGameState* state = CCurrentGameState::Peek();
    if (regiments == 0 || state == nullptr || m_Type == nullptr)
        return CID();
    CCountryTag owner = m_RebelTag;
    // A tag given by the caller goes before the automatic choice.
    if (useTag)
        owner = tag;
    else if (m_Type->IsAutoConvert())
    {
        const CCountry* provinceOwner = province.GetOwner().GetCountry();
        // In a province held by someone other than its owner, whose government is in exile, the
        // army rises for that owner instead of for the rebels.
        if (provinceOwner != nullptr && provinceOwner->IsGovernmentInExile() &&
            province.GetController().GetIndex() != province.GetOwner().GetIndex())
            owner = province.GetOwner();
    }
    CCountry* ownerCountry = owner.GetCountry();
    if (ownerCountry == nullptr)
        return CID();
    // Zero was refused above, so what remains is brought into range: 7 becomes 4 and a negative
    // number becomes 1.
    regiments = std::clamp(regiments, 1, MAX_REGIMENTS);

    // The id is obtained before anything is created, so a failure leaves no half-made army behind.
    const CID armyId = state->MakeRebelId();
    if (armyId.IsNull())
        return CID();
    auto created = std::make_unique<CArmy>();
    created->RegisterId(armyId);
    created->SetName(MakeArmyName());
    // Ownership passes to the country here, and from now on the army is reached through the
    // reference.
    CUnit& army = ownerCountry->AddUnit(std::move(created));
    army.SetOwner(owner);
    // The list holds the id even if the army is owned by a country and not by the rebels. The
    // daily pass drops such an army from the faction again.
    m_Armies.push_back(army.GetId());

    // The first target sets the regiments' starting quality: its partisan efficiency modifies
    // their experience and its technology bounds their upgrades.
    const CCountryTag evil = m_Targets.empty() ? CCountryTag() : m_Targets.front();
    const CCountry* evilCountry = evil.GetCountry();
    const std::int64_t efficiency =
        evilCountry != nullptr ? evilCountry->GetCumulativeModifier().GetValue(MODIFIER_PARTISAN_EFFICIENCY).GetRaw() : 0;
    // Regiments are named in the style of the faction's country, or of the army's owner if that
    // country does not exist.
    CCountry* namer = m_Country.GetCountry() != nullptr ? m_Country.GetCountry() : ownerCountry;
    // The faction's regiment names, gathered once: each new regiment's name
    // joins them, and its number is where the next one's search starts.
    std::set<std::string, std::less<>> regimentNames = GetRegimentNames();
    int nameNumber = 1;
    for (int i = 0; i < regiments; ++i)
    {
        const CID regimentId = state->MakeRebelId();
        // When ids run out, the army goes ahead with the regiments it has so far.
        if (regimentId.IsNull())
            break;
        auto regiment = std::make_unique<CRegiment>();
        regiment->RegisterId(regimentId);
        regiment->SetName(namer->GenerateSubUnitName(*m_Type->GetUnit(), &province, regimentNames, nameNumber));
        regiment->SetDefinition(*m_Type->GetUnit());
        regiment->SetHome(&province);
        // Capped above here and floored at zero below, since the efficiency may be negative. A
        // start of 0 with 120000 gives 100000, and with -5000 it gives 0.
        const std::int64_t experience =
            std::min<std::int64_t>(std::max(regiment->GetRawExperience().GetRaw(), 0) + efficiency, MAX_EXPERIENCE);
        regiment->SetExperience(CFixedPoint::FromRaw(static_cast<std::int32_t>(std::max<std::int64_t>(experience, 0))));
        for (SSubUnitUpgrade& upgrade : regiment->GetUpgrades())
        {
            const int level = evilCountry != nullptr && upgrade.m_Technology != nullptr
                                  ? evilCountry->GetTechnologyStatus().GetLevel(*upgrade.m_Technology)
                                  : 0;
            // A random level strictly below the target's own: level 3 gives 0, 1 or 2, and level 1
            // gives 0. The unsigned casts keep a negative random number from producing a negative
            // level. No number is drawn when the target lacks the technology.
            upgrade.m_Level = level > 0 ? static_cast<int>(static_cast<std::uint32_t>(GetRandom()) % static_cast<std::uint32_t>(level)) : 0;
        }
        // Needs the definition and upgrade levels set above. The army's own recalculation follows
        // once all regiments are in.
        regiment->RecalculateStats(false);
        army.AddSubUnit(std::move(regiment));
    }
    // The army's figures (speed among them) from its regiments.
    army.RecalculateStats(false);

    army.SetLocation(&province);
    army.UpdateIntelLevel();
    // Read before the arrival is handled, because the arrival may change who controls the province
    // and the messages are about the one who held it until now.
    const CCountryTag controller = province.GetController();
    GetUnitOwners().HandleUnitArrival(army, province);

    // At most one of the two messages appears. A local player who controls the province hears of a
    // revolt, and otherwise the local owner of the new army hears of partisans.
    if (IsLocal(controller))
    {
        CMessage::CTextValues values = ParametersOf(controller);
        SetValue(values, "MESSENGER", GetLocalisedText("MESSAGE_HEAD_MARS"));
        SetValue(values, "REBELS", GetName());
        SetValue(values, "REBELDESC", GetDescription());
        SetValue(values, "PROV", province.GetName());
        ShowLocalMessage(MESSAGE_REVOLT, std::move(values), &province, m_RebelTag);
        if (CPlayerScreen* view = CCurrentGameState::Get().GetInGameIdler())
            view->PlayInterfaceSound("army_selected");
    }
    else if (IsLocal(owner))
    {
        CMessage::CTextValues values = ParametersOf(owner);
        SetValue(values, "MESSENGER", GetLocalisedText("MESSAGE_HEAD_MARS"));
        SetValue(values, "PROV", province.GetName());
        SetValue(values, "EVIL", CountryNameOf(controller));
        ShowLocalMessage(MESSAGE_PARTISANS, std::move(values), &province, owner);
    }
    return army.GetId();
}

// Runs the type's siege-won effect if its trigger holds, then lists the province. The list takes
// an id once, but the trigger is tested and the effect run on each call, even for a province
// already listed.
void CRebelFaction::AddProvince(int provinceId)
{
    CProvince* province = FindGameStateProvince(provinceId);
    if (province != nullptr && m_Type != nullptr)
    {
        CEventScope scope(GetRandom(), nullptr);
        scope.SetRebelFaction(GetId());
        scope.SetProvince(provinceId);
        scope.MakeRoot();
        if (m_Type->GetSiegeWonTrigger().IsTrue(scope))
        {
            if (IsLocal(province->GetOwner()))
            {
                // Described from a copy: describing may draw from the scope.
                const std::string text = m_Type->GetSiegeWonEffectText(scope);
                // Anything shorter than two characters is taken as an effect with nothing to tell,
                // and no message is shown.
                if (text.size() >= 2)
                {
                    CMessage::CTextValues values = ParametersOf(province->GetOwner());
                    SetValue(values, "MESSENGER", GetLocalisedText("MESSAGE_HEAD_MARS"));
                    SetValue(values, "REBELS", GetName());
                    SetValue(values, "EFFECT", text);
                    SetValue(values, "PROV", province->GetName());
                    ShowLocalMessage(MESSAGE_REVOLTSIEGE, std::move(values), province, m_RebelTag);
                }
            }
            // Executed after the text was made, so the message describes the effect as it looked
            // beforehand.
            m_Type->GetSiegeWonEffect().Execute(scope, 0);
        }
    }
    if (std::find(m_Provinces.begin(), m_Provinces.end(), provinceId) == m_Provinces.end())
        m_Provinces.push_back(provinceId);
}

void CRebelFaction::RemoveProvince(int provinceId)
{
    m_Provinces.erase(std::remove(m_Provinces.begin(), m_Provinces.end(), provinceId), m_Provinces.end());
}

// Targets are compared by index and keep the order in which they came, the first having the
// special part described in SpawnArmy.
void CRebelFaction::AddTarget(const CCountryTag& tag)
{
    for (const CCountryTag& target : m_Targets)
        if (target.GetIndex() == tag.GetIndex())
            return;
    m_Targets.push_back(tag);
}

// A country is friendly when it is no target itself and is at war with all the targets. With
// targets 5 and 7, a country fighting only 5 is not friendly. A faction without targets regards
// everybody as friendly, and so finds no valid target anywhere.
bool CRebelFaction::IsFriendly(const CCountryTag& tag) const
{
    if (m_Targets.empty())
        return true;
    for (const CCountryTag& target : m_Targets)
        if (target.GetIndex() == tag.GetIndex())
            return false;
    for (const CCountryTag& target : m_Targets)
        if (!AtWar(tag, target))
            return false;
    return true;
}

// A province is worth fighting for unless owner and controller are both friendly. One already held
// by rebels still counts while its owner is not friendly, which lets armies stay and guard it.
bool CRebelFaction::IsValidTarget(const CProvince& province) const
{
    if (m_Type != nullptr && m_Type->IsNationArea() && province.GetOwner().GetIndex() != m_Country.GetIndex())
        return false;
    // For a nation-area type the test above has already ruled out provinces not owned by the
    // faction's own country.
    return !(IsFriendly(province.GetOwner()) && IsFriendly(province.GetController()));
}

// Ids without a living unit are skipped, so the result can be shorter than m_Armies, and it
// contains no null pointers.
std::vector<CUnit*> CRebelFaction::GetUnits() const
{
    std::vector<CUnit*> units;
    for (const CID& id : m_Armies)
        if (auto* unit = dynamic_cast<CUnit*>(CIdRegistry::GetInstance().FindById(id)))
            units.push_back(unit);
    return units;
}

// Only strikes the id from the list. The unit lives on until someone destroys it.
void CRebelFaction::RemoveUnit(const CUnit& unit)
{
    m_Armies.erase(std::remove(m_Armies.begin(), m_Armies.end(), unit.GetId()), m_Armies.end());
}

bool CRebelFaction::HasUnit(const CID& id) const
{
    return std::find(m_Armies.begin(), m_Armies.end(), id) != m_Armies.end();
}

// The texts for name, army and description share these parameters. The independence country and
// the first target are set only when they exist, so a text that names them needs a faction that
// has them.
std::string CRebelFaction::FormatText(const std::string& key) const
{
    CLocalisedText text(key);
    text.SetParameter("COUNTRY", CountryNameOf(m_Country));
    if (m_Independence.IsValid())
        text.SetParameter("INDEP", CountryNameOf(m_Independence));
    if (!m_Targets.empty() && m_Targets.front().GetIndex() != 0)
        text.SetParameter("EVIL", CountryNameOf(m_Targets.front()));
    return text.Format(GetCurrentTextFormat());
}

std::string CRebelFaction::GetArmyText() const
{
    return m_Type != nullptr ? FormatText(m_Type->GetArmyKey()) : std::string();
}

std::string CRebelFaction::GetDescription() const
{
    return m_Type != nullptr ? FormatText(m_Type->GetDescKey()) : std::string();
}
