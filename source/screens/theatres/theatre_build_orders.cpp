// The build buttons' orders.

#include "screens/theatres/theatre_build_orders.h"

#include "application/in_game_idler.h"
#include "commands/unit_construction_commands.h"
#include "country/country.h"
#include "maths/mersenne_twister.h"
#include "net/session.h"
#include "persistence/country_tag.h"
#include "persistence/id.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/theatre.h"
#include "units/unit.h"

#include <chrono>
#include <memory>

namespace
{
// Turns the needs of a theatre into unit construction orders for the player's country.
// BuildFromNeeds resolves the theatre's headquarters and hands it to BuildForHeadquarters, which
// runs a CForceBuildStep over the needs and the manpower budget. The step asks
// CPlayerForceServices what the country can still build and what it costs, and posts its orders
// through the same object. Types travel as plain indexes into the sub-unit database and become
// definitions again only for the calls on the country and for the posted command.
std::vector<const CSubUnitDefinition*> TypesOf(const std::vector<int>& composition)
{
    const std::vector<CSubUnitDefinition*>& types = CSubUnitDataBase::GetInstance().GetTypes();
    std::vector<const CSubUnitDefinition*> chosen;
    // Indexes outside the database are dropped rather than failing the call, while order and
    // repeats are kept: with 10 types, {3, 3, 12} becomes type 3 twice.
    for (int index : composition)
        if (index >= 0 && static_cast<std::size_t>(index) < types.size())
            chosen.push_back(types[static_cast<std::size_t>(index)]);
    return chosen;
}

// Gives null for an index outside the database. The sign is tested before the cast, because a
// negative int would turn into a huge size_t.
const CSubUnitDefinition* TypeAt(int index)
{
    const std::vector<CSubUnitDefinition*>& types = CSubUnitDataBase::GetInstance().GetTypes();
    return index >= 0 && static_cast<std::size_t>(index) < types.size() ? types[static_cast<std::size_t>(index)]
                                                                         : nullptr;
}

EForceDomain DomainOf(const CSubUnitDefinition& type)
{
    if (type.IsAir())
        return EForceDomain::AIR;
    return type.IsNaval() ? EForceDomain::NAVAL : EForceDomain::LAND;
}

// The player's country as the build step sees it.
class CPlayerForceServices final : public CForceBuildServices
{
public:
    CPlayerForceServices(CInGameIdler& shell, const CCountry& country, const CID& headquarters)
        : m_Shell(shell), m_Country(country), m_Headquarters(headquarters)
    {
    }

    int CountStillBuildable(int type) const override
    {
        const CSubUnitDefinition* definition = TypeAt(type);
        return definition != nullptr ? m_Country.CountMaxUnitsStillBuildable(*definition) : 0;
    }
    int GetMaxSubUnitsInUnit() const override { return m_Country.GetMaxSubUnitsInUnit(); }
    bool CanBuildComposition(const std::vector<int>& composition, int amount) const override
    {
        return m_Country.CanBuildDivisionTemplate(TypesOf(composition), amount);
    }
    std::int64_t GetCompositionManpowerCost(const std::vector<int>& composition, int amount) const override
    {
        return m_Country.GetTemplateManpowerCostRaw(TypesOf(composition), amount);
    }
    void PostOrder(const std::vector<int>& composition, int amount) override
    {
        // Without a session there is nowhere to post, so the order is skipped.
        CSession* session = m_Shell.GetSession();
        if (session == nullptr)
            return;
        session->PostCommand(std::make_unique<CConstructUnitCommand>(TypesOf(composition), m_Country.GetActingCapital(),
                                                                     amount, false, false, m_Country.GetTag(),
                                                                     CCountryTag(), m_Headquarters));
    }

private:
    CInGameIdler& m_Shell;
    const CCountry& m_Country;
    CID m_Headquarters;
};
} // namespace

namespace theatres
{
std::vector<SForceType> GetForceTypes()
{
    std::vector<SForceType> types;
    // The index stored here later comes back to TypeAt and TypesOf, which read it as a position in
    // the database list, so the two must agree.
    for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
        types.push_back({type->GetIndex(), DomainOf(*type), type->IsBuildable(), type->GetPriority()});
    return types;
}

CForceBuildStep::TDrawSource MakeLocalDraws()
{
    // The upper half of the clock's count is folded into the lower, so all 64 bits have a part in
    // the 32-bit seed.
    const auto ticks = static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return MakeSeededDraws(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

CForceBuildStep::TDrawSource MakeSeededDraws(std::uint32_t seed)
{
    // The count is shared, so copies of the returned source go on in one sequence instead of
    // repeating each other's seeds.
    auto steps = std::make_shared<std::uint32_t>(0);
    return [seed, steps] {
        // The count is raised before it is mixed in, so the first step uses 1. The multiplier is
        // odd, which maps distinct 32-bit counts to distinct products and so gives each step
        // another seed until the count wraps.
        const std::uint32_t mixed = seed ^ (++*steps * 0x9E3779B9u);
        auto generator = std::make_shared<CMersenneTwister>();
        generator->Seed(static_cast<std::int32_t>(mixed));
        return CForceBuildStep::TDraw([generator] { return generator->Next(); });
    };
}

bool CanOrderUnits(const CCountry* country)
{
    // Province 0 is the map's null province, no place to build at.
    return country != nullptr && country->GetActingCapital() > 0 && country->GetActingCapitalLocation() != nullptr;
}

std::int64_t GetManpowerBudget(const CInGameIdler& shell)
{
    const CCountry* country = shell.GetPlayerTag().GetCountry();
    return country != nullptr ? country->GetManpower().GetRaw() : 0;
}

int BuildFromNeeds(CInGameIdler& shell, const CID& theatre, std::vector<int>& needs, std::int64_t& budget,
                   const CForceBuildStep::TDrawSource& draws)
{
    const CTheatre* found = FindTheatreById(theatre);
    const CUnit* headquarters = found != nullptr ? found->GetUnit() : nullptr;
    return headquarters != nullptr ? BuildForHeadquarters(shell, *headquarters, needs, budget, draws) : 0;
}

int BuildForHeadquarters(CInGameIdler& shell, const CUnit& headquarters, std::vector<int>& needs,
                         std::int64_t& budget, const CForceBuildStep::TDrawSource& draws)
{
    const CCountry* country = shell.GetPlayerTag().GetCountry();
    // Must come before the dereference below, as it also rejects a null country.
    if (!CanOrderUnits(country))
        return 0;
    CPlayerForceServices services(shell, *country, headquarters.GetId());
    const std::vector<SForceType> types = GetForceTypes();
    CForceBuildStep step(types, services, draws);
    return step.RunAll(needs, budget);
}
} // namespace theatres
