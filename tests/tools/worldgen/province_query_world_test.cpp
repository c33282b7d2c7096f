// The questions a province answers, and the countries' friendship, hierarchy
// and access tests, on the default generated world taken up for play.

#include "area_world_fixture.h"

#include "diplomacy/diplomacy_status.h"
#include "map/port.h"
#include "map/region.h"
#include "rules/game_state_access.h"
#include "rules/modifier_key.h"
#include "text/localised_text.h"

#include <cstdint>
#include <cstdlib>

namespace
{
class ProvinceQueryWorldTest : public OwnerAreaWorldTest
{
protected:
    // The friends and the access follow the pacts and the puppet of the
    // world at peace.
    EWorldStart GetWorldStart() const override { return EWorldStart::PEACE; }

    // The game hour at which the province's local hour is the given one.
    static int HourFor(const CProvince& province, int localHour)
    {
        const int shift = province.GetTemplate()->GetUnitX() * 24 / CMap::GetInstance()->GetWidth();
        return ((localHour - 12 - shift) % 24 + 48) % 24;
    }

    static CProvince* FindLand(bool highHalf)
    {
        for (CProvince* province : LandInPlay())
            if (province->GetTemplate()->IsHighHalf() == highHalf)
                return province;
        return nullptr;
    }
};
} // namespace

// At latitude 0 the day runs from local hour 6 to 18 in every month; at
// latitude 1.000 in the high half, month 5 is all day and month 11 has day
// only at noon.
TEST_P(ProvinceQueryWorldTest, DayAndNightByLatitude)
{
    CProvince* high = FindLand(true);
    ASSERT_NE(high, nullptr);
    high->SetLatitude(CFixedPoint());
    for (int month = 0; month < 12; ++month)
        for (int local = 0; local < 24; ++local)
            EXPECT_EQ(high->IsNight(HourFor(*high, local), month), local < 6 || local > 18) << month << " " << local;
    high->SetLatitude(CFixedPoint::FromRaw(1000));
    for (int local = 0; local < 24; ++local)
    {
        EXPECT_FALSE(high->IsNight(HourFor(*high, local), 5)) << local;
        EXPECT_EQ(high->IsNight(HourFor(*high, local), 11), local != 12) << local;
    }
    EXPECT_EQ(high->GetSunsetHour(5), 24);
    EXPECT_EQ(high->GetSunriseHour(5), 0);
}

// Seasons: at latitude 0.250 or less always 3; at 1.000 the year runs F, A,
// B, C (no days), D, E, F, coded by the half of the map.
TEST_P(ProvinceQueryWorldTest, SeasonsByLatitudeAndDate)
{
    CProvince* high = FindLand(true);
    ASSERT_NE(high, nullptr);
    const struct { const char* date; int dayOfYear; int latitude; int season; } cases[] = {
        {"1936.1.1", 0, 250, 3},     {"1936.7.3", 183, 250, 3},   {"1936.1.1", 0, 1000, 5},
        {"1936.4.3", 92, 1000, 1},   {"1936.5.17", 136, 1000, 1}, {"1936.5.18", 137, 1000, 2},
        {"1936.7.3", 183, 1000, 4},  {"1936.8.18", 229, 1000, 4}, {"1936.10.3", 275, 1000, 5},
    };
    for (const auto& c : cases)
    {
        const COrvDate date(c.date);
        ASSERT_EQ(date.GetDayOfYear(), c.dayOfYear) << c.date;
        SetCurrentGameDate(date);
        high->SetLatitude(CFixedPoint::FromRaw(c.latitude));
        high->UpdateSeason();
        EXPECT_EQ(high->GetSeason(), c.season) << c.date << " " << c.latitude;
    }
    if (CProvince* low = FindLand(false))
    {
        SetCurrentGameDate(COrvDate("1936.1.1"));
        low->SetLatitude(CFixedPoint::FromRaw(1000));
        low->UpdateSeason();
        EXPECT_EQ(low->GetSeason(), 3);
    }
    SetCurrentGameDate(State().GetDate());
}

// Distances across the seam, sea crossings from land, desperation outside
// the capital's reach, and revolt risk under rebel control.
TEST_P(ProvinceQueryWorldTest, DistancesCrossingsDesperationAndRevoltRisk)
{
    const std::vector<CProvince*> land = LandInPlay();
    const int width = CMap::GetInstance()->GetWidth();
    CProvince* west = nullptr;
    CProvince* east = nullptr;
    for (CProvince* a : land)
        for (CProvince* b : land)
            if (a->GetTemplate()->GetCentreX() - b->GetTemplate()->GetCentreX() > width / 2)
            {
                west = b;
                east = a;
            }
    if (west != nullptr)
    {
        const std::int64_t dx = width - (east->GetTemplate()->GetCentreX() - west->GetTemplate()->GetCentreX());
        const std::int64_t dy = east->GetTemplate()->GetCentreY() - west->GetTemplate()->GetCentreY();
        EXPECT_EQ(east->GetSquaredDistance(*west), (dx * dx + dy * dy) * 16);
    }

    CProvince* inland = nullptr;
    CProvince* port = nullptr;
    for (CProvince* province : land)
    {
        // Unowned land cannot be taken while the game runs.
        if (province->GetPort() == nullptr && province->GetTemplate()->GetPortSeaZone() == 0 && inland == nullptr &&
            province->GetOwner().IsValid())
            inland = province;
        if (province->GetPort() != nullptr && port == nullptr)
            port = province;
    }
    ASSERT_NE(inland, nullptr);
    const CCountryTag tag = inland->GetOwner();
    EXPECT_FALSE(CMap::GetInstance()->CanCrossBetween(inland->GetProvinceID(), inland->GetProvinceID(), tag));
    if (port != nullptr)
    {
        EXPECT_FALSE(CMap::GetInstance()->CanCrossBetween(port->GetProvinceID(), inland->GetProvinceID(), tag));
        EXPECT_FALSE(CMap::GetInstance()->CanCrossBetween(inland->GetProvinceID(), port->GetProvinceID(), tag));
        EXPECT_TRUE(CMap::GetInstance()->CanCrossBetween(port->GetProvinceID(), port->GetProvinceID(), tag));
    }
    EXPECT_EQ(inland->GetNavalDistance(port != nullptr ? port->GetProvinceID() : 0), CFixedPoint());

    // 0.900 manpower outside the capital's area and continent: (0 + 1) / 5,
    // raised to 1.
    CCountry* owner = inland->GetOwner().GetCountry();
    ASSERT_NE(owner, nullptr);
    const int capital = owner->GetActingCapital();
    owner->SetActingCapital(0);
    inland->SetManpower(CFixedPoint::FromRaw(900), false);
    EXPECT_EQ(inland->GetDesperationWeight(), 1);
    owner->SetActingCapital(capital);

    // Held by its owner, the stored risk does not count; held by the rebels
    // it does, with the owner's country part.
    const CCountryTag rebels = CCountryTag::FromText("REB");
    inland->SetRevoltRisk(CFixedPoint::FromRaw(2000), false);
    const std::int64_t modifiers =
        owner->GetCumulativeModifier().GetValue(MODIFIER_GLOBAL_REVOLT_RISK).GetRaw() +
        inland->GetModifier().GetValue(MODIFIER_LOCAL_REVOLT_RISK).GetRaw() - inland->GetCachedTotalSuppression().GetRaw();
    EXPECT_EQ(inland->GetRevoltRisk().GetRaw(), modifiers);
    if (rebels.IsValid())
    {
        inland->ChangeController(rebels);
        EXPECT_EQ(inland->GetRevoltRisk().GetRaw(), 2000 + modifiers);
        inland->ChangeController(tag);
    }
    inland->SetRevoltRisk(CFixedPoint::FromRaw(-5), false);
    EXPECT_EQ(inland->GetBaseRevoltRisk(), CFixedPoint());
}

// The strait rule between the generated seas: with every blocker held by a
// country that counts everyone as an enemy (the rebels) only seas outside the
// three closed ones stay open; with none held, every passage is open.
TEST_P(ProvinceQueryWorldTest, StraitsOpenAndClosed)
{
    const CCountryTag rebels = CCountryTag::FromText("REB");
    ASSERT_TRUE(rebels.IsValid());
    const auto seaOf = [](const char* key) -> CProvince* {
        for (CProvince* province : State().GetProvinces())
            if (province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsSea() &&
                province->GetFirstRegion() != nullptr && province->GetFirstRegion()->GetKey() == key)
                return province;
        return nullptr;
    };
    CProvince* black = seaOf("black_sea_region");
    CProvince* middle = seaOf("mediterranean_region");
    CProvince* baltic = seaOf("baltic_sea_region");
    if (black == nullptr || middle == nullptr || baltic == nullptr)
        GTEST_SKIP() << "the world lacks one of the named seas";
    CProvince* other = nullptr;
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsSea() &&
            province->GetFirstRegion() != nullptr && province != black && province != middle && province != baltic &&
            province->GetFirstRegion() != black->GetFirstRegion() &&
            province->GetFirstRegion() != middle->GetFirstRegion() &&
            province->GetFirstRegion() != baltic->GetFirstRegion())
            other = province;
    if (other == nullptr)
        GTEST_SKIP() << "the world has no other sea region";
    const CCountry* x = nullptr;
    for (const CCountry* country : Countries())
        if (!country->IsAtWar() && country->Exists())
            x = country;
    ASSERT_NE(x, nullptr);
    const CCountryTag tag = x->GetTag();

    const struct { CProvince* from; CProvince* to; bool openWhenHeld; } cases[] = {
        {black, black, true},   {black, middle, false}, {black, other, false}, {baltic, other, false},
        {middle, black, false}, {middle, middle, true}, {middle, other, false}, {other, black, true},
        {other, baltic, true},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(CProvince::IsPassageOpen(*c.from, tag, *c.to))
            << c.from->GetProvinceID() << " " << c.to->GetProvinceID();

    const CDefines& defines = CDefines::GetInstance();
    std::vector<std::pair<CProvince*, CCountryTag>> blockers;
    for (const EMapDefine blocker : {EMapDefine::SUEZ_BLOCKER, EMapDefine::PANAMA_BLOCKER, EMapDefine::BALTIC_BLOCKER,
                                     EMapDefine::BLACKSEA_BLOCKER, EMapDefine::GIBRALTAR_BLOCKER})
        if (CProvince* province = State().GetProvince(defines.Get(blocker)))
        {
            blockers.push_back({province, province->GetController()});
            province->ChangeController(rebels);
        }
    for (const auto& c : cases)
        EXPECT_EQ(CProvince::IsPassageOpen(*c.from, tag, *c.to), c.openWhenHeld)
            << c.from->GetProvinceID() << " " << c.to->GetProvinceID();
    if (const CProvince* canal = State().GetProvince(defines.Get(EMapDefine::BLACKSEA)))
    {
        EXPECT_TRUE(canal->IsCanalClosedFor(tag));
    }
    for (auto it = blockers.rbegin(); it != blockers.rend(); ++it)
        it->first->ChangeController(it->second);
}

// Fog of war hides a province below level 2 from the local player; off, it
// hides nothing. The level texts, and the radio factor without units.
TEST_P(ProvinceQueryWorldTest, FogTextsAndRadioFactor)
{
    CProvince* province = LandInPlay().front();
    const CCountryTag player = province->GetOwner();
    State().SetLocalTag(player);
    const struct { bool fog; int level; bool hidden; } cases[] = {
        {true, 1, true}, {true, 2, false}, {true, 9, false}, {false, 0, false},
    };
    for (const auto& c : cases)
    {
        State().SetFogOfWar(c.fog);
        province->SetIntelLevel(player, c.level);
        EXPECT_EQ(province->IsUnderFogForPlayer(), c.hidden) << c.fog << " " << c.level;
    }
    // Under fog the revolt lines are the fog's text alone; in sight they
    // end with the minimum revolt risk, trimmed.
    State().SetFogOfWar(true);
    province->SetIntelLevel(player, 1);
    EXPECT_EQ(province->GetRevoltRiskTooltip(), GetLocalisedText("CANT_SEE_UNDER_FOW"));
    province->SetIntelLevel(player, 9);
    const std::string lines = province->GetRevoltRiskTooltip();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back(), '\n');
    EXPECT_NE(lines.front(), '\n');
    EXPECT_NE(lines.find("%\xA7W"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("\n\n\n"), std::string::npos) << lines;
    EXPECT_EQ(GetIntelLevelText(9), GetLocalisedText("MAX_INTEL_LEVEL"));
    EXPECT_EQ(GetIntelLevelText(0), GetLocalisedText("INTEL_NONE"));
    EXPECT_EQ(GetIntelLevelText(10), "");
    EXPECT_EQ(GetIntelLevelText(-1), "");
    for (CProvince* any : LandInPlay())
        if (any->GetUnits().IsEmpty())
        {
            EXPECT_EQ(any->GetRadioFactor(), CFixedPoint::FromRaw(1000));
            break;
        }
}

// Friendship, hierarchy and access between countries.
TEST_P(ProvinceQueryWorldTest, FriendsHierarchyAndAccess)
{
    CCountry* x = nullptr;
    CCountry* y = nullptr;
    ASSERT_TRUE(FindStrangers(x, y));
    EXPECT_TRUE(x->IsFriend(x->GetTag(), false));
    EXPECT_TRUE(x->IsMasterOrPuppetOf(x->GetTag()));
    EXPECT_FALSE(x->IsMasterOrPuppetOf(CCountryTag()));
    EXPECT_FALSE(x->IsWarPartnerOf(CCountryTag::FromText("REB")));
    // Military access counts only when asked for.
    CDiplomacyStatus* status = x->GetRelation(y->GetTag().GetIndex());
    ASSERT_NE(status, nullptr);
    status->SetMilitaryAccess(true);
    EXPECT_TRUE(x->IsFriend(y->GetTag(), true));
    EXPECT_FALSE(x->IsFriend(y->GetTag(), false));
    status->SetMilitaryAccess(false);

    // The generated puppet and its overlord.
    const CCountry* puppet = nullptr;
    for (const CCountry* country : Countries())
        if (country->IsPuppet())
            puppet = country;
    ASSERT_NE(puppet, nullptr);
    const CCountry* overlord = puppet->GetOverlord().GetCountry();
    ASSERT_NE(overlord, nullptr);
    EXPECT_TRUE(puppet->IsMasterOrPuppetOf(overlord->GetTag()));
    EXPECT_TRUE(overlord->IsMasterOrPuppetOf(puppet->GetTag()));
    EXPECT_TRUE(puppet->IsWarPartnerOf(overlord->GetTag()));
    EXPECT_TRUE(puppet->IsFriend(overlord->GetTag(), false));
    EXPECT_TRUE(overlord->IsFriend(puppet->GetTag(), false));

    // A neutral's land is closed to all but the rebels; a sea in play is open.
    CProvince* theirs = nullptr;
    for (CProvince* province : LandInPlay())
        if (province->GetOwner() == y->GetTag() && province->GetController() == y->GetTag())
            theirs = province;
    ASSERT_NE(theirs, nullptr);
    EXPECT_FALSE(x->CanEnterProvince(*theirs, true));
    EXPECT_TRUE(y->CanEnterProvince(*theirs, true));
    if (const CCountry* rebels = CCountryTag::FromText("REB").GetCountry())
    {
        EXPECT_TRUE(rebels->CanEnterProvince(*theirs, false));
    }
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsSea() &&
            province->GetTemplate()->IsInPlay())
        {
            EXPECT_TRUE(x->CanEnterProvince(*province, false));
            break;
        }

    // Over land within one area, without a search.
    CProvince* mine = nullptr;
    for (CProvince* province : LandInPlay())
        if (province->GetController() == x->GetTag() && province->GetOwnerArea().IsValid())
            mine = province;
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(x->HasAreaPath(*mine, *mine, true));
    for (const CProvince* province : State().GetProvinces())
        if (province != nullptr && !province->GetOwnerArea().IsValid())
        {
            EXPECT_FALSE(x->HasAreaPath(*mine, *province, false));
            break;
        }
}

INSTANTIATE_TEST_SUITE_P(Default, ProvinceQueryWorldTest, ::testing::Values(EWorldSize::DEFAULT), WorldSizeTestName);
