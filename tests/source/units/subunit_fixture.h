#pragma once
// The fixture of the sub-unit and leader tests: a units folder of a few types
// with one upgrade technology, two real countries behind the tags, unit
// services whose country facts the test sets, and a unit that answers the
// sub-units' questions from plain members.

#include "country/country.h"
#include "institutions/leader.h"
#include "institutions/technology.h"
#include "orders/order.h"
#include "persistence/id_registry.h"
#include "rules/defines.h"
#include "source/institutions/institutions_fixture.h"
#include "support/temp_folder.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/traits.h"
#include "units/unit.h"
#include "units/unit_services.h"
#include "vfs/virtual_file_system.h"
#include "support/fixed_raw.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace subunit_test
{
// "---", "GER", "ENG" and the rebels "REB", as real countries.
class CCountries : public CCountryLookup
{
public:
    // Puts this object in place as the global tag lookup, so one instance should live at a time:
    // destroying a second would clear the lookup of the first.
    CCountries()
    {
        m_Countries.push_back(std::make_unique<CCountry>("GER", 1));
        m_Countries.push_back(std::make_unique<CCountry>("ENG", 2));
        m_Countries.push_back(std::make_unique<CCountry>("REB", 3));
        CCountryTag::SetCountryLookup(this);
    }
    // The body runs before the members are destroyed, so the lookup is cleared while the countries
    // still exist.
    ~CCountries() override { CCountryTag::SetCountryLookup(nullptr); }

    CCountry* GetCountryByIndex(int index) const override
    {
        // Indices start at 1 while the vector starts at 0: GER is index 1 in slot 0. Index 0 and
        // anything past 3 give null.
        return index >= 1 && index <= static_cast<int>(m_Countries.size())
                   ? m_Countries[static_cast<std::size_t>(index - 1)].get()
                   : nullptr;
    }
    CCountryTag GetTag(std::string_view text) const override
    {
        // Only the first three characters count, so longer text starting with GER still finds it.
        // Shorter or unknown text gives a default tag.
        for (const auto& country : m_Countries)
            if (text.substr(0, 3) == country->GetTag().GetLetters())
                return country->GetTag();
        return CCountryTag();
    }

private:
    std::vector<std::unique_ptr<CCountry>> m_Countries;
};

class CTestServices : public CUnitServices
{
public:
    bool IsGameRunning() const override { return m_Running; }
    bool IsMobilised(const CCountry&) const override { return m_Mobilised; }
    bool IsAtWar(const CCountry&) const override { return m_AtWar; }
    CFixedPoint GetOfficerRatio(const CCountry&) const override { return m_OfficerRatio; }
    CFixedPoint GetManpower(const CCountry&) const override { return m_Manpower; }
    void AddUsedUnitName(CCountry&, const std::string& name) const override { m_Names.push_back("+" + name); }
    void RemoveUsedUnitName(CCountry&, const std::string& name) const override { m_Names.push_back("-" + name); }

    bool m_Running = false;
    bool m_Mobilised = false;
    bool m_AtWar = false;
    CFixedPoint m_OfficerRatio = CFixedPoint(1);
    CFixedPoint m_Manpower;
    // A log of name calls in order, "+" for a name taken and "-" for one released. It is mutable
    // because the interface's methods are const.
    mutable std::vector<std::string> m_Names;
};

// A unit of plain members.
class CTestUnit : public CUnit
{
public:
    explicit CTestUnit(int level, const CCountryTag& owner = CCountryTag()) : m_Level(level), m_Owner(owner) {}

    int GetLevel() const override { return m_Level; }
    CUnit* GetParent() const override { return m_Parent; }
    const CCountryTag& GetOwner() const override { return m_Owner; }
    const CCountryTag& GetExpeditionaryOwner() const override { return m_Expeditionary; }
    // The method returns a reference, so a unit without a leader answers with the shared null
    // leader.
    CLeader& GetLeader() const override { return m_Leader != nullptr ? *m_Leader : CNullLeader::GetInstance(); }
    // An invalid leader, such as the null one, is stored as no leader.
    void SetLeader(CLeader& leader) override { m_Leader = leader.IsValid() ? &leader : nullptr; }
    bool HasLeaderOfSufficientRank() const override { return true; }
    CFixedPoint GetCommandEfficiency(int) const override { return m_Efficiency; }
    CFixedPoint GetCommandChainBonus(int) const override { return CFixedPoint(); }
    const COrder& GetOrder() const override { return m_Order; }
    CProvince* GetLocation() const override { return m_Location; }
    bool IsInCombat() const override { return m_InCombat; }
    bool IsRetreating() const override { return false; }
    bool IsCarried() const override { return false; }
    bool CanReinforce() const override { return true; }
    CFixedPoint GetSupplyRatio() const override { return CFixedPoint(1); }
    bool GetHomeBaseLoad(CFixedPoint&, CFixedPoint&) const override { return false; }
    // Counts the call and skips the block, so that the reader stands behind it and the ship's
    // remaining members can be read.
    void ReadCarriedAir(CShip&, CReader& reader) override
    {
        ++m_CarriedAirRead;
        reader.SkipValue();
    }
    void WriteCarriedAir(const CShip&, CWriter&) const override {}

    int m_Level;
    CUnit* m_Parent = nullptr;
    CCountryTag m_Owner;
    CCountryTag m_Expeditionary;
    CLeader* m_Leader = nullptr;
    CFixedPoint m_Efficiency = CFixedPoint(1);
    CNullOrder m_Order{this};
    CProvince* m_Location = nullptr;
    bool m_InCombat = false;
    int m_CarriedAirRead = 0;
};
// Writes the sub-unit, reads the bytes into a fresh one once the first is
// gone (two live sub-units may not share an identity), writes again: both
// forms give the same bytes. The sub-unit ends as the last copy.
template <class TMake>
void ExpectSubUnitRoundTrip(std::unique_ptr<CSubUnit>& subUnit, TMake make)
{
    // The binary pass starts from the copy the text pass made, so it also tests what the text form
    // restored. The caller's pointer is replaced twice, and raw pointers to the old sub-unit are
    // dead afterwards.
    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        const auto write = [mode](const CSubUnit& object) {
            return script_test::WriteToMemory(mode, [&object](CWriter& w) { object.WriteMembers(w); });
        };
        const std::string first = write(*subUnit);
        // The maker must give the copy the same unit as the original where the test relies on one,
        // because the unit is not part of the bytes.
        std::unique_ptr<CSubUnit> copy = make();
        subUnit.reset();
        std::unique_ptr<CReader> reader = mode == CStream::TYPE_BINARY ? script_test::MakeBinaryReader(first)
                                                                       : script_test::MakeTextReader(first);
        copy->Read(*reader);
        EXPECT_FALSE(reader->HasErrors());
        EXPECT_EQ(first, write(*copy)) << (mode == CStream::TYPE_BINARY ? "binary" : "text");
        subUnit = std::move(copy);
    }
}
} // namespace subunit_test

class CSubUnitTest : public CInstitutionsTest
{
protected:
    void SetUp() override
    {
        CInstitutionsTest::SetUp();
        // With the machine id and both counters reset, the first sub-unit read without an identity
        // gets number 1 whatever tests ran before.
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        CUnit::SetCounter(1);
        CLeader::SetNextId(1);
        SetTexts({{"tech_rifles", "Rifles"}, {"tech_hulls", "Hulls"}});
        GetTechnologies().LoadStructure(Reader("practical = { infantry_practical }"));
        ASSERT_TRUE(m_Folder.IsMade());
        std::filesystem::create_directories(m_Folder.GetPath() / "units");
        // The values are picked up by the tests' sums: infantry has maximum strength 100,
        // empty_type has 0, and militia_brigade has no organisation.
        std::ofstream(m_Folder.GetPath() / "units" / "types.txt")
            << "infantry_brigade = { type = land max_strength = 100 default_organisation = 30 default_morale = 0.5\n"
               "  build_cost_ic = 2 build_cost_manpower = 3 build_time = 90 supply_consumption = 1\n"
               "  fuel_consumption = 0.5 soft_attack = 2 }\n"
               "destroyer = { type = naval max_strength = 100 default_organisation = 50 maximum_speed = 30\n"
               "  range = 1500 }\n"
               "interceptor = { type = air max_strength = 100 default_organisation = 40 }\n"
               "empty_type = { type = land max_strength = 0 }\n"
               "militia_brigade = { type = land max_strength = 50 }\n";
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
        ASSERT_TRUE(CVirtualFileSystem::Mount(m_Folder.GetPath().string()));
        // Types go in before the technologies, whose blocks name them.
        CSubUnitDataBase::GetInstance().Load(Reader(""), Reader(""));
        std::vector<std::unique_ptr<CReader>> files;
        // Effects count per level: two levels of tech_rifles give infantry 2 + 2 × 0.5 = 3 soft
        // attack and 100 - 2 × 10 = 80 maximum strength. Both militia_brigade and empty_type are
        // upgraded by tech_radio, which the change of type relies on.
        files.push_back(Reader("tech_rifles = { id = 1 max_level = 3 additional_offset = 1\n"
                               "  infantry_brigade = { soft_attack = 0.5 max_strength = -10 } }\n"
                               "tech_hulls = { id = 2 destroyer = { max_strength = 5 } }\n"
                               "tech_radio = { id = 3 max_level = 2 militia_brigade = { defensiveness = 1 }\n"
                               "  empty_type = { defensiveness = 2 } }\n"));
        GetTechnologies().LoadTechnologies(std::move(files));
        m_Countries = std::make_unique<subunit_test::CCountries>();
        SetUnitServices(&m_Services);
        // Drops lines logged during loading, so ErrorLines holds only what the test itself caused.
        ClearLog();
    }
    void TearDown() override
    {
        SetMilitary(EMilitaryDefine::PRIDE_BONUS_EXP, 0);
        // The services are a member of the fixture, so the global pointer to them is cleared
        // before they go. Sub-units local to a test body are already destroyed here and could
        // still report their names.
        SetUnitServices(nullptr);
        m_Countries.reset();
        CSubUnitDataBase::DeleteInstance();
        CTraitDataBase::SetInstance(nullptr);
        if (CVirtualFileSystem::IsInitialised())
            CVirtualFileSystem::Shutdown();
        CInstitutionsTest::TearDown();
        DeleteRuleDefinitions();
    }

    // Takes the raw value in thousandths: 5000 stands for 5.
    static void SetMilitary(EMilitaryDefine define, int raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY)[static_cast<std::size_t>(define)] = raw;
    }
    static const CSubUnitDefinition& Type(const char* name)
    {
        return *CSubUnitDataBase::GetInstance().FindByName(name);
    }
    // Index 1 is GER, 2 is ENG and 3 is REB. Any other index would dereference null.
    CCountry& Country(int index) const { return *m_Countries->GetCountryByIndex(index); }
    // A sub-unit of the key read from the text, or null when it was dropped.
    static std::unique_ptr<CSubUnit> ReadSubUnit(int token, const std::string& text, CUnit* unit = nullptr)
    {
        // The text is wrapped as the value of a key, and the reader is moved onto that key before
        // the block is read. The reader ends with this call, so a test that checks for reader
        // errors must build its own.
        std::unique_ptr<CReader> reader = Reader("x = { " + text + " }");
        reader->NextMember();
        return CSubUnit::ReadSubUnit(token, *reader, unit);
    }

    CTempFolder m_Folder{"subunit_test"};
    // Held by pointer so that SetUp and TearDown decide when the tag lookup is in place.
    std::unique_ptr<subunit_test::CCountries> m_Countries;
    subunit_test::CTestServices m_Services;
};
