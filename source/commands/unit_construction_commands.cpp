// The unit construction orders.

#include "commands/unit_construction_commands.h"

#include "commands/command_members.h"
#include "commands/convoy_commands.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "institutions/technology_status.h"
#include "map/province.h"
#include "persistence/id_registry.h"
#include "persistence/reader.h"
#include "persistence/ref.h"
#include "persistence/writer.h"
#include "stagedsetup/staged_setup_manager.h"
#include "units/brigade_construction_definition.h"
#include "units/military_construction.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>
#include <limits>
#include <map>

namespace
{
// A "%i" integer member: text that is no whole 32-bit number is reported as
// malformed and reads as the fallback.
std::int32_t UnitOrderReadSigned(CReader& reader, std::int32_t fallback)
{
    // The province falls back to -1, which counts as no province, and the amount to 0, which
    // UnitOrderIsAmountSound refuses.
    int value = 0;
    return reader.ReadInt(value) ? value : fallback;
}

// Exactly the keyword yes sets the flag.
bool UnitOrderReadYes(CReader& reader)
{
    bool value = false;
    return reader.ReadBool(value) && value;
}

void UnitOrderWriteId(CWriter& writer, int key, const CID& id)
{
    writer.WriteMemberName(key);
    writer.WriteId(id);
    writer.WriteNewline();
}

// Tested before identities are reserved and again in IsValid and Execute, because the block sizes
// below are worked out from the amount. A negative one would turn into a huge unsigned count.
bool UnitOrderIsAmountSound(std::int32_t amount)
{
    return amount >= 1 && amount <= CConstructUnitCommand::MAX_AMOUNT;
}

// The unit block's size: each unit and its deployment, and one more.
std::uint32_t UnitOrderUnitBlock(std::int32_t amount)
{
    // An amount of 3 gives 2 * 3 + 1 = 7 identities.
    return 2 * static_cast<std::uint32_t>(amount) + 1;
}

// An amount of 3 gives 4 identities for each brigade, starting at the one the brigade carries.
// Reserving and checking both call this, so their sizes agree.
std::uint32_t UnitOrderBrigadeBlock(std::int32_t amount)
{
    return static_cast<std::uint32_t>(amount) + 1;
}

// A sub-unit of the type's kind, made for reading its components or its
// effective figures.
std::unique_ptr<CSubUnit> UnitOrderSample(const CSubUnitDefinition& type)
{
    // Land is tested first, then naval; whatever is neither becomes a wing. The caller owns the
    // sample and drops it after reading from it.
    std::unique_ptr<CSubUnit> sample =
        CSubUnit::Create(type.IsLand() ? TOKEN_regiment : type.IsNaval() ? TOKEN_ship : TOKEN_wing);
    sample->SetDefinition(type);
    return sample;
}

// Gives one level per component, in the components' order, so the result can be compared with a
// model index by index. A null country or a component without a technology counts as level 0 and
// is not skipped, which keeps the sizes equal.
std::vector<int> UnitOrderLevels(const CCountry* country, const std::vector<SSubUnitUpgrade>& components)
{
    std::vector<int> levels;
    levels.reserve(components.size());
    for (const SSubUnitUpgrade& component : components)
        levels.push_back(country != nullptr && component.m_Technology != nullptr
                             ? country->GetTechnologyStatus().GetLevel(*component.m_Technology)
                             : 0);
    return levels;
}

bool UnitOrderSameKind(const CSubUnitDefinition& a, const CSubUnitDefinition& b)
{
    return a.IsLand() == b.IsLand() && a.IsNaval() == b.IsNaval() && a.IsAir() == b.IsAir();
}

// What a peer may not choose for a brigade: another owner (read before the
// order's country), a type outside the database,
// experience, an upgrade's old type or strength, or a model that is not one
// level per component between 0 and what the builder may build.
bool UnitOrderIsBrigadeSound(const CBrigadeConstructionDefinition& brigade, const CCountryTag& owner,
                             const CCountry& builder, bool ownDesigns)
{
    const CSubUnitDefinition& type = brigade.GetType();
    // The address is compared, so the type must be the very object the database holds under that
    // key, not just one with the same name.
    if (brigade.GetCountry() != owner || !type.IsValid() ||
        CSubUnitDataBase::GetInstance().FindByName(type.GetKey()) != &type ||
        brigade.GetExperience().GetRaw() != 0 || brigade.GetUpgradingFrom() != nullptr ||
        brigade.GetUpgradingFromStrength().GetRaw() != 0)
        return false;
    // The allowed levels are a ceiling. With {2, 0, 3} allowed, the model {1, 0, 3} passes, {2, 1,
    // 3} fails at index 1, and {2, 0} fails on its size.
    const std::vector<int> allowed = GetBuildableModel(builder, type, ownDesigns);
    const std::vector<int>& model = brigade.GetModel();
    // The loop below indexes both vectors with one counter, so the sizes must match first.
    if (model.size() != allowed.size())
        return false;
    for (std::size_t i = 0; i < model.size(); ++i)
        if (model[i] < 0 || model[i] > allowed[i])
            return false;
    return true;
}

// No province (0 or a negative id) or one of the map.
bool UnitOrderIsProvinceSound(std::int32_t province)
{
    return province <= 0 || CCurrentGameState::Get().GetProvince(province) != nullptr;
}

// No target, or a unit of the country.
bool UnitOrderIsTargetSound(const CID& target, const CCountryTag& country)
{
    if (target.IsNull())
        return true;
    // Unlike a null target, one that is named but resolves to no unit is refused.
    const CUnit* unit = CRef<CUnit>::Resolve(target);
    return unit != nullptr && unit->GetOwner().GetIndex() == country.GetIndex();
}

// The construction's identity, the unit block and each brigade's block, as
// the check (the command's own test of a reserved block) finds them.
template <class TCheck>
bool UnitOrderAreBlocksSound(const CID& construction, const CID& units, const CCarriedBrigades& brigades,
                             std::int32_t amount, const TCheck& check)
{
    // For an amount of 2 the sizes asked for are 1 for the construction, 5 for the units and 3 for
    // each brigade, the same numbers used when reserving them.
    if (construction.IsNull() || units.IsNull() || !check(construction, 1) || !check(units, UnitOrderUnitBlock(amount)))
        return false;
    // An empty list passes all_of, so both IsValid methods test the number of brigades themselves.
    return std::all_of(brigades.Get().begin(), brigades.Get().end(), [&](const auto& brigade) {
        return !brigade->GetId().IsNull() && check(brigade->GetId(), UnitOrderBrigadeBlock(amount));
    });
}

// Two objects never share an identity: an order whose construction's is
// taken makes nothing.
bool UnitOrderIsConstructionIdFree(const CID& id)
{
    // Both Execute methods ask this before registering the construction, so a taken identity stops
    // the order before it uses up a name or manpower.
    return !id.IsNull() && CIdRegistry::GetInstance().FindById(id) == nullptr;
}

// The manpower one unit of the brigade takes: its effective type's cost at
// the country's technology, and its reserve modifier for a reserve unit.
std::int64_t UnitOrderManpower(const CCountry& country, const CBrigadeConstructionDefinition& brigade, bool reserve)
{
    // The sample is scratch space: ApplyTo needs it to work out the effective type, and only that
    // type goes into the cost. The levels it also fills in are not used.
    std::unique_ptr<CSubUnit> sample = UnitOrderSample(brigade.GetType());
    CSubUnitDefinition effective;
    int levels = 0;
    brigade.ApplyTo(*sample, levels, effective);
    return country.GetBuildCostMP(effective, reserve).GetRaw();
}

// The country's manpower less amount units of m each, never below 0.
void UnitOrderTakeManpower(CCountry& country, std::int64_t perUnit, std::int32_t amount)
{
    // The amount is scaled by 1000 and the product divided back: 2500 raw for each of 4 units is
    // 2500 * 4000 / 1000 = 10000. The 64-bit type leaves room for the larger product in between.
    const std::int64_t taken = perUnit * (std::int64_t{amount} * 1000) / 1000;
    // With 6000 raw in the country and 10000 to take, the difference of -4000 becomes 0. The upper
    // limit below keeps the narrowing cast in range.
    const std::int64_t left = std::max<std::int64_t>(std::int64_t{country.GetManpower().GetRaw()} - taken, 0);
    country.SetManpower(CFixedPoint::FromRaw(
        static_cast<std::int32_t>(std::min<std::int64_t>(left, std::numeric_limits<std::int32_t>::max()))));
}

// Clamps at both ends instead of wrapping, so a raw sum of 3000000000 becomes 2147483647.
CFixedPoint UnitOrderSaturate(std::int64_t raw)
{
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(std::clamp<std::int64_t>(
        raw, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
}

// A purchase of the staged setup: only in its deployment stage, for a
// country the stage keeps an entry for, from the machine that plays it,
// within the points the stage leaves the country.
bool UnitOrderIsStagedPurchaseSound(const CCommand& command, const CCountryTag& country,
                                    const CCarriedBrigades& brigades, int amount, bool reserve)
{
    const CStagedSetupManager& setup = CStagedSetupManager::GetInstance();
    if (!setup.IsActive() || setup.GetStage() != CStagedSetupManager::STAGE_DEPLOYMENT ||
        !IsCommandedCountry(command, country))
        return false;
    // A country without an entry is refused before the cost is worked out, since GetPurchaseCost
    // needs the entry.
    const CCgmDeploymentEntry* entry = setup.GetDeploymentEntry(country);
    return entry != nullptr &&
           setup.CanAffordDeployment(country, setup.GetPurchaseCost(*entry, brigades.Get(), amount, reserve));
}

// A staged-setup purchase is finished at once: its units wait to be placed
// and the construction never joins the queue.
void UnitOrderFinishStagedPurchase(CCountry& country, CMilitaryConstruction& construction)
{
    // Complete is called until it reports the construction done. MAX_AMOUNT, the largest amount an
    // order may have, caps the loop, so it ends even if that report never comes.
    bool done = false;
    for (int item = 0; item < CConstructUnitCommand::MAX_AMOUNT && !done; ++item)
        done = construction.Complete();
    country.UpdateModifiers();
}
} // namespace

// The constructors of CConstructUnitCommand take their models from here, and
// UnitOrderIsBrigadeSound uses the same result as its ceiling. A change to the rule therefore
// moves the choice and the check together. The sample is needed only for its list of components.
std::vector<int> GetBuildableModel(const CCountry& builder, const CSubUnitDefinition& type, bool ownDesigns)
{
    const std::unique_ptr<CSubUnit> sample = UnitOrderSample(type);
    std::vector<int> levels = UnitOrderLevels(&builder, sample->GetUpgrades());
    // A licence passes false for ownDesigns, so a builder in exile is then held to its own levels.
    if (!ownDesigns || !builder.IsGovernmentInExile())
        return levels;
    const CList<CCountryTag>& members = builder.GetFaction().GetMembers();
    // The first member of the faction is taken as the leader. UnitOrderLevels reads a null country
    // as all zeros, which leaves the builder's own levels unchanged in the merge below.
    const CCountry* leader = members.IsEmpty() ? CCountryTag().GetCountry() : members.begin()->GetCountry();
    const std::vector<int> host = UnitOrderLevels(leader, sample->GetUpgrades());
    // The higher level wins for each component: {3, 1} for the builder and {2, 4} for the leader
    // give {3, 4}. Both lists come from the same sample, so their lengths agree.
    for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i] = std::max(levels[i], host[i]);
    return levels;
}

CCarriedBrigades::CCarriedBrigades() = default;

// Starts empty and leaves the deep copy to the assignment, since the owned brigades cannot be
// shared.
CCarriedBrigades::CCarriedBrigades(const CCarriedBrigades& other)
{
    *this = other;
}

CCarriedBrigades& CCarriedBrigades::operator=(const CCarriedBrigades& other)
{
    // Without this test, clearing the list would destroy the very brigades the loop is about to
    // copy.
    if (this == &other)
        return *this;
    m_Brigades.clear();
    for (const auto& brigade : other.m_Brigades)
    {
        auto copy = std::make_unique<CBrigadeConstructionDefinition>(brigade->GetCountry());
        // Add makes the same call before it hands out a brigade, so each brigade in the list has
        // had it before a name is set or copied in.
        copy->KeepNameToItself();
        brigade->CopyTo(*copy);
        m_Brigades.push_back(std::move(copy));
    }
    return *this;
}

CCarriedBrigades::~CCarriedBrigades() = default;

void CCarriedBrigades::Clear() { m_Brigades.clear(); }

// The reference is to a heap object, so it stays good while more brigades are added. It ends when
// the list is cleared, assigned to or destroyed.
CBrigadeConstructionDefinition& CCarriedBrigades::Add(const CCountryTag& owner, const CID& id,
                                                      const CSubUnitDefinition& type)
{
    auto brigade = std::make_unique<CBrigadeConstructionDefinition>(owner, id, type);
    brigade->KeepNameToItself();
    m_Brigades.push_back(std::move(brigade));
    return *m_Brigades.back();
}

// A brigade has no token of its own: its key is the name of its sub-unit type. An unknown name
// returns false before the block is touched, so the caller can still offer the member to the base.
bool CCarriedBrigades::ReadBrigade(CReader& reader, const CCountryTag& owner)
{
    const CSubUnitDefinition* type = CSubUnitDataBase::GetInstance().FindByName(reader.GetKeyText());
    if (type == nullptr)
        return false;
    // The brigade starts with a null identity. If the block brings none it stays null, and
    // UnitOrderAreBlocksSound refuses the order.
    reader.ReadBlock(Add(owner, CID(), *type));
    return true;
}

void CCarriedBrigades::Write(CWriter& writer) const
{
    // The key is the type's own, the text ReadBrigade looks up again.
    for (const auto& brigade : m_Brigades)
        writer.WriteMember(brigade->GetType().GetKey(), *brigade);
}

// Reserves everything at once: the construction, then the units, then a block for each brigade. A
// bad amount ends it early with no brigades added, and IsValid refuses such an order.
CConstructUnitCommand::CConstructUnitCommand(const std::vector<const CSubUnitDefinition*>& types,
                                             std::int32_t province, std::int32_t amount, bool reserve, bool cgm,
                                             const CCountryTag& country, const CCountryTag& builder,
                                             const CID& target)
    : m_Country(country), m_Builder(builder), m_Province(province), m_Amount(amount), m_IsReserve(reserve),
      m_Target(target), m_IsCgm(cgm)
{
    if (!UnitOrderIsAmountSound(amount))
        return;
    m_Construction = ReserveIds(1);
    m_Id = ReserveIds(UnitOrderUnitBlock(amount));
    AddBrigades(types, true);
}

// For an order that gets its identities later: the brigades are added with null ones, which
// ReserveIdsAtPost replaces.
CConstructUnitCommand::CConstructUnitCommand(SIdsAtPost, const CCountryTag& country,
                                             const std::vector<const CSubUnitDefinition*>& types,
                                             std::int32_t province, std::int32_t amount, bool reserve,
                                             const CCountryTag& builder, const CID& target)
    : m_Country(country), m_Builder(builder), m_Province(province), m_Amount(amount), m_IsReserve(reserve),
      m_Target(target)
{
    AddBrigades(types, false);
}

// The reserve flag here says whether to draw identities. It has nothing to do with m_IsReserve,
// which marks the order's units as reserve units.
void CConstructUnitCommand::AddBrigades(const std::vector<const CSubUnitDefinition*>& types, bool reserve)
{
    // A valid builder tag decides whose technology sets the models; without one it is the ordering
    // country's.
    const CCountry* designer = (m_Builder.IsValid() ? m_Builder : m_Country).GetCountry();
    for (const CSubUnitDefinition* type : types)
    {
        // Null types are passed over, so the order can end up with fewer brigades than the list
        // has entries, or with none.
        if (type == nullptr)
            continue;
        const CID id = reserve ? ReserveIds(UnitOrderBrigadeBlock(m_Amount)) : CID();
        CBrigadeConstructionDefinition& brigade = m_Brigades.Add(m_Country, id, *type);
        if (designer != nullptr)
            brigade.SetModel(GetBuildableModel(*designer, *type, !IsLicence()));
    }
}

// Draws identities in the same order as the first constructor. Two brigades and an amount of 3
// take 1, then 7, then 4 and 4, which is 16 in all.
void CConstructUnitCommand::ReserveIdsAtPost()
{
    if (!UnitOrderIsAmountSound(m_Amount))
    {
        // The old identities are wiped, so an order with a bad amount does not go out holding
        // blocks of a size that no longer fits.
        m_Construction = m_Id = CID();
        for (const auto& brigade : m_Brigades.Get())
            brigade->SetId(CID());
        return;
    }
    m_Construction = ReserveIds(1);
    m_Id = ReserveIds(UnitOrderUnitBlock(m_Amount));
    for (const auto& brigade : m_Brigades.Get())
        brigade->SetId(ReserveIds(UnitOrderBrigadeBlock(m_Amount)));
}

void CConstructUnitCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    // The country must come before the brigades, because ReadBrigade makes each brigade with the
    // country read so far as its owner.
    WriteCountryMember(writer, TOKEN_country, m_Country);
    writer.WriteInt(TOKEN_province, m_Province);
    UnitOrderWriteId(writer, TOKEN_id, m_Id);
    UnitOrderWriteId(writer, TOKEN_target, m_Target);
    UnitOrderWriteId(writer, TOKEN_buildunit, m_Construction);
    writer.WriteInt(TOKEN_amount, m_Amount);
    if (m_Builder.GetIndex() != 0)
        WriteCountryMember(writer, TOKEN_builder, m_Builder);
    if (m_IsReserve)
        writer.WriteBool(TOKEN_is_reserve, true);
    if (m_IsCgm)
        writer.WriteBool(TOKEN_is_cgm, true);
    m_Brigades.Write(writer);
}

bool CConstructUnitCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    case TOKEN_province: m_Province = UnitOrderReadSigned(reader, -1); return true;
    case TOKEN_id: reader.ReadId(m_Id); return true;
    case TOKEN_target: reader.ReadId(m_Target); return true;
    case TOKEN_buildunit: reader.ReadId(m_Construction); return true;
    case TOKEN_amount: m_Amount = UnitOrderReadSigned(reader, 0); return true;
    case TOKEN_builder: ReadCountryMember(reader, m_Builder); return true;
    case TOKEN_is_reserve: m_IsReserve = UnitOrderReadYes(reader); return true;
    case TOKEN_is_cgm: m_IsCgm = UnitOrderReadYes(reader); return true;
    default: break;
    }
    // Names of sub-unit types are tried before the base members, so a type named like a base key
    // would be taken as a brigade.
    return m_Brigades.ReadBrigade(reader, m_Country) || CCommand::ReadMember(reader, token);
}

// A builder equal to the ordering country is no licence, so such an order follows the ordinary
// rules.
bool CConstructUnitCommand::IsLicence() const
{
    return m_Builder.IsValid() && m_Builder != m_Country;
}

// A licence is posted by the host, where the diplomatic action runs.
bool CConstructUnitCommand::MaySend() const
{
    if (!IsLicence())
        return IsCommandedCountry(*this, m_Country);
    // Both countries are tested for null here because IsValid dereferences them once this has
    // passed.
    return m_Country.IsValid() && m_Country.GetCountry() != nullptr && m_Builder.GetCountry() != nullptr &&
           GetSender() == GetHostMachineId();
}

// All of the first brigade's kind and within the unit limit; each type one
// the country may build this many of (a licence: one the builder may build).
bool CConstructUnitCommand::AreBrigadesBuildable(const CCountry& country) const
{
    // Taking the front needs at least one brigade, which IsValid makes sure of before it calls
    // this.
    const CSubUnitDefinition& first = m_Brigades.Get().front()->GetType();
    std::vector<const CSubUnitDefinition*> types;
    for (const auto& brigade : m_Brigades.Get())
    {
        if (!UnitOrderSameKind(brigade->GetType(), first) || !brigade->GetType().IsBuildable())
            return false;
        types.push_back(&brigade->GetType());
    }
    // Only land units have this limit. With a limit of 4, four brigades pass and five fail; a
    // limit of 0 or less is raised to 1, so a single brigade remains possible.
    if (first.IsLand() && types.size() > static_cast<std::size_t>(std::max(country.GetMaxSubUnitsInUnit(), 1)))
        return false;
    if (IsLicence())
    {
        // For a licence the ordering country's technology is not asked, and the amount is not
        // compared with a count. The builder must have each type available, and none may be
        // inactive.
        const CCountry& builder = *m_Builder.GetCountry();
        return std::all_of(types.begin(), types.end(), [&builder](const CSubUnitDefinition* type) {
            return builder.GetTechnologyStatus().IsUnitAvailable(*type) && !type->IsInactive();
        });
    }
    // Two or more brigades are judged together as one template, not type by type.
    if (types.size() >= 2)
        return country.CanBuildDivisionTemplate(types, m_Amount);
    // If 3 more can be built, an amount of 3 passes and 4 fails.
    return country.CountMaxUnitsStillBuildable(first) >= m_Amount;
}

bool CConstructUnitCommand::IsValid() const
{
    // The order of these tests matters: the amount is known to be sound before the block sizes are
    // worked out from it, and MaySend passes before the countries are dereferenced below. A staged
    // purchase cannot also be a licence.
    if ((m_IsCgm &&
         (IsLicence() || !UnitOrderIsStagedPurchaseSound(*this, m_Country, m_Brigades, m_Amount, m_IsReserve))) ||
        !UnitOrderIsAmountSound(m_Amount) || m_Brigades.IsEmpty() || !MaySend() ||
        !UnitOrderIsProvinceSound(m_Province) || !UnitOrderIsTargetSound(m_Target, m_Country) ||
        !UnitOrderAreBlocksSound(m_Construction, m_Id, m_Brigades, m_Amount, ReservedIdsCheck()))
        return false;
    const CCountry& country = *m_Country.GetCountry();
    // Under a licence the builder's technology caps the models, while the brigades still have to
    // belong to the ordering country.
    const CCountry& builder = IsLicence() ? *m_Builder.GetCountry() : country;
    for (const auto& brigade : m_Brigades.Get())
        if (!UnitOrderIsBrigadeSound(*brigade, m_Country, builder, !IsLicence()))
            return false;
    return AreBrigadesBuildable(country);
}

void CConstructUnitCommand::Execute()
{
    CCountry* country = m_Country.GetCountry();
    // Repeats only the tests that the steps below depend on. Models, availability and deployment
    // points are left to IsValid.
    if (country == nullptr || m_Brigades.IsEmpty() || !UnitOrderIsAmountSound(m_Amount) ||
        !UnitOrderIsConstructionIdFree(m_Construction))
        return;
    auto made = std::make_unique<CMilitaryConstruction>();
    made->RegisterId(m_Construction);
    made->SetUnitId(m_Id);
    made->SetCountry(m_Country);
    made->SetSize(m_Amount);
    // An order without a builder records the country as its own builder.
    made->SetBuilder(m_Builder.GetIndex() != 0 ? m_Builder : m_Country);
    made->SetLocation(CCurrentGameState::Get().GetProvince(m_Province));
    made->SetReserve(m_IsReserve);
    made->Refresh();
    made->SetTarget(m_Target);
    // Taking it into the queue clears its location; a staged-setup purchase
    // stays out of it.
    auto& construction = m_IsCgm ? *made : static_cast<CMilitaryConstruction&>(country->AddConstruction(std::move(made)));

    // From here on only the reference may be used: for a queued order the construction has been
    // moved away and the local pointer is null.
    const CSubUnitDefinition& first = m_Brigades.Get().front()->GetType();
    // Only an order of several brigades gets a formation name. A queued one has lost its location
    // by now, so its name is made without the province, while a staged purchase still passes it.
    if (m_Brigades.GetCount() > 1)
        construction.SetName(country->GenerateFormationName(first, LEVEL_DIVISION, construction.GetLocation()));
    std::int64_t total = 0;
    for (const auto& brigade : m_Brigades.Get())
    {
        const std::string name = country->GenerateSubUnitName(brigade->GetType(), construction.GetLocation(), nullptr);
        brigade->SetName(name);
        // Recorded inside the loop, so the list of used names is up to date before the next
        // brigade's name is made.
        country->AddUsedUnitName(name);
        construction.AddBrigade(*brigade);
        const std::int64_t perUnit = UnitOrderManpower(*country, *brigade, m_IsReserve);
        // The construction records the manpower of one unit, while the country pays for the whole
        // amount. Brigades of 3000 and 2000 raw with an amount of 4 give the construction 5000 and
        // take up to 20000 from the country.
        total += perUnit;
        UnitOrderTakeManpower(*country, perUnit, m_Amount);
    }
    construction.SetManpower(UnitOrderSaturate(total));
    // The cost is worked out after the loop, when all the brigades have been added.
    construction.RecalculateCost();
    // A staged purchase is still owned by the local pointer, so the construction is destroyed when
    // this method returns.
    if (m_IsCgm)
        UnitOrderFinishStagedPurchase(*country, construction);
    country->RecalculateFreeManpower();
    country->RecountProductionNeed();
}

// Takes the model from the caller instead of working it out, and makes the name now, so that it
// travels with the brigade. CConstructUnitCommand names its brigades only when it runs.
CConstructSingleUnitCommand::CConstructSingleUnitCommand(const CSubUnitDefinition& type, std::int32_t province,
                                                         std::int32_t amount, const std::vector<int>& model,
                                                         bool cgm, const CCountryTag& country, const CID& target)
    : m_Country(country), m_Province(province), m_Amount(amount), m_Target(target), m_IsCgm(cgm)
{
    // A bad amount leaves the order without a brigade, and IsValid then fails.
    if (!UnitOrderIsAmountSound(amount))
        return;
    m_Construction = ReserveIds(1);
    m_Id = ReserveIds(UnitOrderUnitBlock(amount));
    CBrigadeConstructionDefinition& brigade = m_Brigade.Add(country, ReserveIds(UnitOrderBrigadeBlock(amount)), type);
    if (CCountry* owner = country.GetCountry())
        brigade.SetName(owner->GenerateSubUnitName(type, CCurrentGameState::Get().GetProvince(province), nullptr));
    brigade.SetModel(model);
}

void CConstructSingleUnitCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    WriteCountryMember(writer, TOKEN_country, m_Country);
    writer.WriteInt(TOKEN_province, m_Province);
    UnitOrderWriteId(writer, TOKEN_id, m_Id);
    UnitOrderWriteId(writer, TOKEN_target, m_Target);
    UnitOrderWriteId(writer, TOKEN_buildunit, m_Construction);
    writer.WriteInt(TOKEN_amount, m_Amount);
    m_Brigade.Write(writer);
    if (m_IsCgm)
        writer.WriteBool(TOKEN_is_cgm, true);
}

bool CConstructSingleUnitCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    case TOKEN_province: m_Province = UnitOrderReadSigned(reader, -1); return true;
    case TOKEN_id: reader.ReadId(m_Id); return true;
    case TOKEN_target: reader.ReadId(m_Target); return true;
    case TOKEN_buildunit: reader.ReadId(m_Construction); return true;
    case TOKEN_amount: m_Amount = UnitOrderReadSigned(reader, 0); return true;
    case TOKEN_is_cgm: m_IsCgm = UnitOrderReadYes(reader); return true;
    default: break;
    }
    // The one brigade: a later one replaces it.
    CCarriedBrigades read;
    // Reading into a separate list leaves the brigade already held untouched when the key turns
    // out to belong to the base.
    if (!read.ReadBrigade(reader, m_Country))
        return CCommand::ReadMember(reader, token);
    m_Brigade = read;
    return true;
}

bool CConstructSingleUnitCommand::IsValid() const
{
    // This order has no reserve flag, so the purchase is priced with false. The count of exactly 1
    // is what allows front() to be used below.
    if ((m_IsCgm && !UnitOrderIsStagedPurchaseSound(*this, m_Country, m_Brigade, m_Amount, false)) ||
        !UnitOrderIsAmountSound(m_Amount) ||
        m_Brigade.GetCount() != 1 || !IsCommandedCountry(*this, m_Country) || !UnitOrderIsProvinceSound(m_Province) ||
        !UnitOrderIsTargetSound(m_Target, m_Country) ||
        !UnitOrderAreBlocksSound(m_Construction, m_Id, m_Brigade, m_Amount, ReservedIdsCheck()))
        return false;
    const CCountry& country = *m_Country.GetCountry();
    const CBrigadeConstructionDefinition& brigade = *m_Brigade.Get().front();
    // There is never a licence here, so a country in exile may also use its faction leader's
    // levels.
    return UnitOrderIsBrigadeSound(brigade, m_Country, country, true) && brigade.GetType().IsBuildable() &&
           country.CountMaxUnitsStillBuildable(brigade.GetType()) >= m_Amount;
}

void CConstructSingleUnitCommand::Execute()
{
    CCountry* country = m_Country.GetCountry();
    if (country == nullptr || m_Brigade.GetCount() != 1 || !UnitOrderIsAmountSound(m_Amount) ||
        !UnitOrderIsConstructionIdFree(m_Construction))
        return;
    const CBrigadeConstructionDefinition& brigade = *m_Brigade.Get().front();
    auto made = std::make_unique<CMilitaryConstruction>();
    made->RegisterId(m_Construction);
    made->SetUnitId(m_Id);
    made->SetCountry(m_Country);
    made->SetSize(m_Amount);
    made->SetBuilder(m_Country);
    made->Refresh();
    made->SetTarget(m_Target);
    // The name was made with the order, so here it only has to be recorded as used.
    country->AddUsedUnitName(brigade.GetName());
    made->AddBrigade(brigade);
    const std::int64_t perUnit = UnitOrderManpower(*country, brigade, false);
    // The country pays for the whole amount, while the construction records the cost of a single
    // unit.
    UnitOrderTakeManpower(*country, perUnit, m_Amount);
    made->SetManpower(UnitOrderSaturate(perUnit));
    made->RecalculateCost();
    // The location is set only after the cost is known, unlike in CConstructUnitCommand, and a
    // second Refresh follows it.
    made->SetLocation(CCurrentGameState::Get().GetProvince(m_Province));
    made->Refresh();
    if (m_IsCgm)
        UnitOrderFinishStagedPurchase(*country, *made);
    else
        // Taking it into the queue clears its location.
        country->AddConstruction(std::move(made));
    // After the queue has taken the construction the local pointer is null, so these last steps
    // use only the country.
    country->RecalculateFreeManpower();
    country->RecountProductionNeed();
}
