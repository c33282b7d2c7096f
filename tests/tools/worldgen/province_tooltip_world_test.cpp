// The province tooltip on the default generated world taken up for play,
// against a fake of the shell's selection, map mode and regions flag.

#include "area_world_fixture.h"

#include "combat/combat_history.h"
#include "combat/combat_manager.h"
#include "map/province_tooltip.h"
#include "map/rebel_type.h"
#include "map/terrain.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "text/localised_text.h"
#include "text/text_database.h"
#include "rules/directory_settings.h"
#include "units/unit.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <string>
#include <vector>

namespace
{
// Asks provinces for their tooltip in one map mode after another and compares the texts with
// strings built from the same localisation, names and colour marks. GetTooltip takes the map mode
// and selection from a registered view, so the fixture registers this fake and sets its mode
// before each call. The player's tag, fog, intelligence levels, combat history and debug flag are
// game-wide state that a case must set before it asks. Texts are compared whole where they are
// fully known, and otherwise by their start, their end or a line they contain.
class CFakeTooltipView : public CProvinceTooltipView
{
public:
    const CSelection& GetSelection() const override { return m_Selection; }
    int GetMapMode() const override { return m_Mode; }
    bool IsRegionsFlagSet() const override { return m_Regions; }

    // Public and handed out by reference, so a case changes the selection in place and the next
    // tooltip sees it without registering the view again.
    CSelection m_Selection;
    int m_Mode = MAPMODE_TERRAIN;
    bool m_Regions = false;
};

// Each mark is the byte A7 followed by a letter. The hex escape ends by itself before Y and W,
// which are not hex digits; a letter from A to F would be read as part of the number.
const char* const YELLOW = "\xA7Y";
const char* const WHITE = "\xA7W";

class ProvinceTooltipWorldTest : public OwnerAreaWorldTest
{
protected:
    // At peace the cases can count on countries without ties to each other and make the one war
    // they need themselves.
    EWorldStart GetWorldStart() const override { return EWorldStart::PEACE; }

    // The base fixture goes first, since the rest works on top of its world. The log is emptied
    // last, so that a case starts without lines left by the set-up or the loading of the texts.
    void SetUp() override
    {
        OwnerAreaWorldTest::SetUp();
        SetProvinceTooltipView(&m_View);
        ASSERT_TRUE(CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), CTextFormat::LANGUAGE_ENGLISH));
        m_Log.clear();
    }

    // The registered view is a member of this fixture, so the pointer must be withdrawn before the
    // fixture is destroyed. GoogleTest calls this after a failed assertion too, which covers cases
    // that stop before their own clean-up. The base comes last because the lines before it still
    // use the game state.
    void TearDown() override
    {
        SetProvinceTooltipView(nullptr);
        SetTooltipDebug(false);
        State().GetCombatManager().GetHistory().Clear();
        State().SetLocalTag(CCountryTag());
        CTextDatabase::SetInstance(nullptr);
        OwnerAreaWorldTest::TearDown();
    }

    // The province is passed as its own province under the pointer; a null there gives an empty
    // tooltip. The mode is written to the fake first, because GetTooltip has no parameter for it.
    STooltip Tooltip(const CProvince& province, int mode)
    {
        m_View.m_Mode = mode;
        STooltip record;
        province.GetTooltip(record, &province);
        return record;
    }

    // The form for an owned province, such as "Name (Owner)". A sea's title is its name alone.
    static std::string Title(const CProvince& province)
    {
        return province.GetName() + " (" + province.GetOwner().GetName() + ")";
    }

    // A land province in play owned and held by one country.
    static CProvince* OwnedLand()
    {
        for (CProvince* province : LandInPlay())
            if (province->GetOwner().IsValid() && province->GetOwner() == province->GetController())
                return province;
        // Null when no province fits, so each caller asserts the result before using it.
        return nullptr;
    }

    // Anything that is not land counts as sea here, and the first one in play is taken. The
    // province table can hold null entries and provinces without a template, hence the checks
    // before the terrain is asked.
    static CProvince* SeaInPlay()
    {
        for (CProvince* province : State().GetProvinces())
            if (province != nullptr && province->GetTemplate() != nullptr && !province->GetTemplate()->IsLand() &&
                province->GetTemplate()->IsInPlay())
                return province;
        return nullptr;
    }

    // The battles are written as save text and parsed by the history's own Read, so a case can
    // place any mix of them without fighting. The entries are wrapped in one named block, which
    // the reader is given from its start.
    static void ReadHistory(const std::string& entries)
    {
        const std::string text = "history = { " + entries + " }";
        CReader reader(CReader::UNNAMED_SESSION,
                       new CTextLexer(new CMemoryStream(new CByteBuffer(text.data(), text.size()), CStream::TYPE_TEXT, true),
                                      true));
        State().GetCombatManager().GetHistory().Read(reader);
    }

    // One battle in the save's notation. The convoy key is written only when it is set, so a
    // battle without one also covers the reading of a missing key.
    static std::string Entry(int kind, int location, const CCountryTag& attacker, const CCountryTag& defender, bool convoy)
    {
        return "{ location = " + std::to_string(location) + " type = " + std::to_string(kind) + " attacker = \"" +
               attacker.ToString() + "\" defender = \"" + defender.ToString() + "\"" + (convoy ? " convoy = yes" : "") +
               " }";
    }

    // The line brings its own leading newline, so the expected text is the title with such lines
    // simply added in order.
    static std::string Counted(const char* key, int count)
    {
        return "\n" + GetLocalisedTextWithParameter("NUM", key, std::to_string(count));
    }

    CFakeTooltipView m_View;
};
} // namespace

// Every text the tooltip and the revolt lines look up is in the generated
// localisation.
TEST_P(ProvinceTooltipWorldTest, EveryTextKeyIsLocalised)
{
    const char* const keys[] = {
        "UTM_NO_INFRA", "UTM_NO_ACCESS", "UTM_NOT_LEGAL_RETREAT", "UTM_MAY_SHATTER", "UTM_LACK_OF_SUPPLIES",
        "UTM_TOO_WEAK_TO_FIGHT", "UTM_LACK_OF_FUEL", "ATWARWITHUS", "OURWARALLY", "OURVASSAL", "DIP_THEY_PUPPET",
        "ALLIEDWITHTHEM", "WEGUARANTEED", "THEYGUARANTING", "NEUTRAL", "TOOLOWINFRA", "VALUE_MAX",
        "SUPPLY_INFRA_CAPITAL_EFFECT_INFO", "SUPPLY_INFRA_EFFECT_INFO", "LOGTT_1", "LOGTT_2", "LOGTT_3", "LOGTT_4",
        "LOGTT_5", "LOGTT_6", "LOGTT_7", "LOGTT_8", "LOGTT_9", "LOGTT_10", "PORT_SHIPS", "CONV_SHIP_IRO",
        "PROV_POINTS", "PROV_DISTANCE_FROM", "OL_AO_THEY_REQUEST", "OL_AO_WE_REQUEST", "OL_AO_DEFEND",
        "OL_AO_ATTACK", "AND", "WEATHER_SNOW_STORM", "WEATHER_SNOW", "WEATHER_STORM", "WEATHER_RAIN",
        "WEATHER_CLOUD", "WEATHER_PARTIAL_CLOUD", "WEATHER_CLEAR_SKY", "AIR_TOOLTIP_BOMBING",
        "AIR_TOOLTIP_DOGFIGHT", "NAVAL_TOOLTIP_RAIDS", "NAVAL_TOOLTIP_CONVOYS_SUNK",
        "NAVAL_TOOLTIP_RAIDER_ATTACKED", "NAVAL_TOOLTIP_RAIDER_DEFENDED", "INTEL_NONE", "MAX_INTEL_LEVEL",
        "CANT_SEE_UNDER_FOW", "LIKELY_REBELS", "PARTISAN_SUPPORT", "SUPPRESSION",
    };
    // A lookup that gives back the key itself is taken as a missing text. The key is streamed so
    // that a failure names it.
    for (const char* key : keys)
        EXPECT_NE(GetLocalisedText(key), key) << key;
    EXPECT_EQ(Errors(), "");
}

// Without a province under the pointer nothing; the terrain modes name the
// owner (and a controller apart from it) and explain the terrain in the
// second text; a province out of play shows only with the debug flag.
TEST_P(ProvinceTooltipWorldTest, TitleOwnerAndTerrain)
{
    CProvince* province = OwnedLand();
    ASSERT_NE(province, nullptr);
    STooltip none;
    // The record is filled beforehand to show that GetTooltip clears it even when there is no
    // province to describe.
    none.m_Texts[0] = "stale";
    province->GetTooltip(none, nullptr);
    EXPECT_EQ(none.m_Texts[0], "");
    EXPECT_TRUE(none.m_Flag);

    const CCountryTag owner = province->GetOwner();
    const CTerrain& terrain = *province->GetTemplate()->GetTerrain();
    // With the owner also in control there is a single tag after the at sign; with another
    // controller there are two, the controller's before the owner's.
    const std::string flag = " - ( @" + owner.ToString() + ")";
    for (const int mode : {MAPMODE_TERRAIN, MAPMODE_TERRAIN_FLAT, MAPMODE_TERRAIN_RELIEF})
    {
        const STooltip record = Tooltip(*province, mode);
        EXPECT_EQ(record.m_Texts[0], Title(*province) + flag + "\n" + terrain.GetName()) << mode;
        // The flat mode names the terrain in the first text like the other two, but leaves the
        // second text empty.
        EXPECT_EQ(record.m_Texts[1], mode == MAPMODE_TERRAIN_FLAT ? "" : "\n" + GetTerrainTooltip(terrain)) << mode;
        EXPECT_EQ(record.m_Texts[2], "");
        EXPECT_EQ(record.m_Number, 0);
    }

    CCountry* a = nullptr;
    CCountry* b = nullptr;
    ASSERT_TRUE(FindStrangers(a, b));
    // One of the two strangers may be the owner itself, so the other one is taken in that case;
    // otherwise the title would show no separate controller.
    const CCountryTag holder = owner == a->GetTag() ? b->GetTag() : a->GetTag();
    province->ChangeController(holder);
    EXPECT_EQ(Tooltip(*province, MAPMODE_TERRAIN_FLAT).m_Texts[0],
              Title(*province) + " - ( @" + holder.ToString() + "/@" + owner.ToString() + ")\n" + terrain.GetName());
    province->ChangeController(owner);

    // The first province out of play is enough. In a world without one, this part checks nothing.
    for (CProvince* out : State().GetProvinces())
        if (out != nullptr && out->GetTemplate() != nullptr && !out->GetTemplate()->IsInPlay())
        {
            EXPECT_EQ(Tooltip(*out, MAPMODE_TERRAIN).m_Texts[0], "");
            SetTooltipDebug(true);
            const std::string debug = Tooltip(*out, MAPMODE_TERRAIN).m_Texts[0];
            EXPECT_NE(debug.find("\n\xA7YProvince id:\xA7! [\xA7G" + std::to_string(out->GetProvinceID()) + "\xA7!]"),
                      std::string::npos)
                << debug;
            // Searching backwards from position 0 can match only at the very start, so this asks
            // whether the text begins with the name.
            EXPECT_EQ(debug.rfind(out->GetName(), 0), 0U) << debug;
            // The flag is game-wide, so it is switched off as soon as the debug text has been
            // read.
            SetTooltipDebug(false);
            break;
        }
}

// The weather mode replaces the title with the weather's lines and ends with
// the sky's text.
TEST_P(ProvinceTooltipWorldTest, WeatherModeDropsTheTitle)
{
    CProvince* province = OwnedLand();
    ASSERT_NE(province, nullptr);
    const std::string text = Tooltip(*province, MAPMODE_WEATHER).m_Texts[0];
    const std::string weather = province->GetWeather().GetTooltip();
    EXPECT_EQ(text.rfind(weather, 0), 0U) << text;
    EXPECT_EQ(text.find(Title(*province)), std::string::npos) << text;
    bool sky = false;
    for (const char* key : {"WEATHER_SNOW_STORM", "WEATHER_SNOW", "WEATHER_STORM", "WEATHER_RAIN", "WEATHER_CLOUD",
                            "WEATHER_PARTIAL_CLOUD", "WEATHER_CLEAR_SKY"})
    {
        const std::string words = GetLocalisedText(key);
        // The size is compared first because the unsigned difference would wrap for a text shorter
        // than the words, and compare throws when its position lies past the end.
        sky = sky || (text.size() >= words.size() && text.compare(text.size() - words.size(), words.size(), words) == 0);
    }
    EXPECT_TRUE(sky) << text;
}

// The supply mode by the maximum infrastructure, the player's intelligence
// and the capital's nearness; a supply source outside the province table
// names nothing.
TEST_P(ProvinceTooltipWorldTest, SupplyLinesByInfrastructureAndIntelligence)
{
    CProvince* province = OwnedLand();
    ASSERT_NE(province, nullptr);
    const CCountryTag owner = province->GetOwner();
    State().SetLocalTag(owner);
    // The old values are kept and written back at the end, since the case overwrites them on a
    // province of the game state.
    const CFixedPoint maximum = province->GetMaxInfrastructure();
    const bool capitalNear = province->IsCapitalNear();
    const int source = province->GetSupplySource();
    province->SetCapitalNear(false);
    province->SetMaxInfrastructure(CFixedPoint::FromRaw(500));
    // The expected source line dereferences the source province, so there must be one. A province
    // without a valid source is made its own.
    if (State().GetProvince(source) == nullptr)
        province->SetSupplySource(province->GetProvinceID());
    const std::string sourceLine = "\n" + GetLocalisedText("LOGTT_1");
    const std::string goodsLine = "\n" + GetLocalisedText("LOGTT_3");
    // Maximum infrastructure is in raw thousandths, so 199 lies just under the limit of 0.200.
    // Intelligence 5 leaves the title alone, 6 brings the infrastructure and source lines, and 9
    // adds the goods; 5 and 8 are the last levels before each step.
    const struct
    {
        int maximum;
        int intel;
        bool capitalNear;
        bool infrastructure;
        bool source;
        bool goods;
    } cases[] = {
        {199, 9, false, false, false, false}, {500, 5, false, false, false, false}, {500, 6, false, true, true, false},
        {500, 8, false, true, true, false},   {500, 9, false, true, true, true},    {500, 9, true, true, true, true},
    };
    for (const auto& c : cases)
    {
        province->SetMaxInfrastructure(CFixedPoint::FromRaw(c.maximum));
        province->SetIntelLevel(owner, c.intel);
        province->SetCapitalNear(c.capitalNear);
        const std::string text = Tooltip(*province, MAPMODE_SUPPLY).m_Texts[0];
        const std::string label = std::to_string(c.maximum) + " " + std::to_string(c.intel) + " " + text;
        // Below the limit even the highest intelligence level, 9, gives just the title and the
        // notice, so the whole text can be compared.
        if (c.maximum < 200)
        {
            EXPECT_EQ(text, Title(*province) + "\n" + GetLocalisedText("TOOLOWINFRA")) << label;
            continue;
        }
        if (!c.infrastructure)
        {
            EXPECT_EQ(text, Title(*province)) << label;
            continue;
        }
        // The expected line includes the newline on both sides, so it is matched as a complete
        // line and not as part of a longer one.
        const std::string capital = "\n" +
                                    GetLocalisedTextWithParameter("THRU", "SUPPLY_INFRA_CAPITAL_EFFECT_INFO",
                                                                  GetLocalisedText("VALUE_MAX")) +
                                    "\n";
        EXPECT_EQ(text.find(capital) != std::string::npos, c.capitalNear) << label;
        EXPECT_NE(text.find(sourceLine + YELLOW + State().GetProvince(province->GetSupplySource())->GetName() + WHITE),
                  std::string::npos)
            << label;
        EXPECT_EQ(text.find(goodsLine) != std::string::npos, c.goods) << label;
    }
    // An index far beyond the province table must drop the source line and not be followed. The
    // valid source is restored right after.
    province->SetSupplySource(1 << 30);
    EXPECT_EQ(Tooltip(*province, MAPMODE_SUPPLY).m_Texts[0].find(sourceLine), std::string::npos);
    province->SetSupplySource(source);
    province->SetMaxInfrastructure(maximum);
    province->SetCapitalNear(capitalNear);
}

// Allies asking the player for a province: one, two and three countries
// joined by commas and "AND"; none in the air mode.
TEST_P(ProvinceTooltipWorldTest, ObjectiveRequestsListTheCountries)
{
    CProvince* province = OwnedLand();
    ASSERT_NE(province, nullptr);
    const std::vector<CCountry*> countries = Countries();
    // Index 0 is the player and indexes 1 to 3 are the countries that ask, so at least four are
    // needed.
    ASSERT_GE(countries.size(), 4U);
    CCountry* local = countries[0];
    State().SetLocalTag(local->GetTag());
    // The wording depends on who holds the province: when the controller belongs to the very same
    // faction object as the player it is to be defended, otherwise attacked. The addresses are
    // compared, not the contents.
    const bool defend = &province->GetController().GetCountry()->GetFaction() == &local->GetFaction();
    const std::string tail = GetLocalisedText(defend ? "OL_AO_DEFEND" : "OL_AO_ATTACK") + YELLOW + province->GetName() +
                             WHITE + ".";
    const auto name = [](const CCountry* country) { return YELLOW + country->GetName() + WHITE; };
    const std::string andWord = " " + GetLocalisedText("AND") + " ";
    // Taken before any request exists, so each later text must be exactly this base and one more
    // line.
    const std::string base = Tooltip(*province, MAPMODE_VICTORY_POINTS).m_Texts[0];
    const int id = province->GetProvinceID();
    const std::string they = GetLocalisedText("OL_AO_THEY_REQUEST");
    // The asking country comes first and the country asked second. Requests add up: the second one
    // joins two names with the word for "and", the third moves the first two apart with a comma.
    State().AddAlliedObjective(id, countries[1]->GetTag().GetIndex(), local->GetTag().GetIndex());
    EXPECT_EQ(Tooltip(*province, MAPMODE_VICTORY_POINTS).m_Texts[0], base + "\n" + name(countries[1]) + they + tail);
    State().AddAlliedObjective(id, countries[2]->GetTag().GetIndex(), local->GetTag().GetIndex());
    EXPECT_EQ(Tooltip(*province, MAPMODE_VICTORY_POINTS).m_Texts[0],
              base + "\n" + name(countries[1]) + andWord + name(countries[2]) + they + tail);
    State().AddAlliedObjective(id, countries[3]->GetTag().GetIndex(), local->GetTag().GetIndex());
    EXPECT_EQ(Tooltip(*province, MAPMODE_VICTORY_POINTS).m_Texts[0],
              base + "\n" + name(countries[1]) + ", " + name(countries[2]) + andWord + name(countries[3]) + they + tail);
    EXPECT_EQ(Tooltip(*province, MAPMODE_AIR).m_Texts[0].find(they), std::string::npos);
    // Now the player asks the first country, with the two indexes the other way round. The three
    // earlier requests are still listed, so this line is searched for and not compared with the
    // whole text.
    State().AddAlliedObjective(id, local->GetTag().GetIndex(), countries[1]->GetTag().GetIndex());
    EXPECT_NE(Tooltip(*province, MAPMODE_VICTORY_POINTS)
                  .m_Texts[0]
                  .find("\n" + GetLocalisedText("OL_AO_WE_REQUEST") + name(countries[1]) + tail),
              std::string::npos);
    // The player's own request is dropped by its tag, then the three requests made to the player
    // are removed one by one.
    State().ClearAlliedObjectivesOf(local->GetTag().GetIndex());
    for (int i = 1; i <= 3; ++i)
        State().RemoveAlliedObjective(id, countries[static_cast<std::size_t>(i)]->GetTag().GetIndex(),
                                      local->GetTag().GetIndex());
}

// The week's convoy raids from the player's side, and the air battles the
// player may know of.
TEST_P(ProvinceTooltipWorldTest, NavalAndAirCountsFromTheCombatHistory)
{
    CProvince* sea = SeaInPlay();
    ASSERT_NE(sea, nullptr);
    CCountry* local = nullptr;
    CCountry* other = nullptr;
    ASSERT_TRUE(FindStrangers(local, other));
    CCountry* enemy = nullptr;
    CCountry* third = nullptr;
    // The enemy and the third country have no friendship or common war with the player, even with
    // military access counted. The player's war is then made with the enemy alone, so the third
    // stays outside it.
    for (CCountry* country : Countries())
        if (country != local && country != other && !local->IsFriend(country->GetTag(), true) &&
            !local->IsWarPartnerOf(country->GetTag()))
        {
            if (enemy == nullptr)
                enemy = country;
            else if (third == nullptr)
                third = country;
        }
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(third, nullptr);
    MakeWar(*local, *enemy);
    State().SetLocalTag(local->GetTag());
    const int at = sea->GetProvinceID();
    const CCountryTag us = local->GetTag();
    // Of the battles of kind 2, the player attacks twice and defends once without a convoy, which
    // gives the attacked and defended counts of 2 and 1. The three convoy battles involving the
    // player or his enemy account for 2 raids and 1 sunk. The third country against the other, and
    // the battle one province further on, add nothing. Kinds 3, 4 and 6 are three battles but
    // yield just one bombing and one dogfight.
    ReadHistory(Entry(2, at, us, other->GetTag(), true) + Entry(2, at, us, other->GetTag(), false) +
                Entry(2, at, us, other->GetTag(), false) + Entry(2, at, other->GetTag(), us, true) +
                Entry(2, at, other->GetTag(), us, false) + Entry(2, at, third->GetTag(), enemy->GetTag(), true) +
                Entry(2, at, third->GetTag(), other->GetTag(), true) + Entry(2, at + 1, us, other->GetTag(), true) +
                Entry(3, at, us, other->GetTag(), false) + Entry(4, at, third->GetTag(), other->GetTag(), false) +
                Entry(6, at, other->GetTag(), us, false));
    // Eleven battles are written above; this makes sure the text was really read before the counts
    // are judged.
    ASSERT_GE(State().GetCombatManager().GetHistory().GetEntries().GetSize(), 10);
    const std::string title = sea->GetName();
    EXPECT_EQ(Tooltip(*sea, MAPMODE_NAVAL).m_Texts[0],
              title + Counted("NAVAL_TOOLTIP_RAIDS", 2) + Counted("NAVAL_TOOLTIP_CONVOYS_SUNK", 1) +
                  Counted("NAVAL_TOOLTIP_RAIDER_ATTACKED", 2) + Counted("NAVAL_TOOLTIP_RAIDER_DEFENDED", 1));
    EXPECT_EQ(Tooltip(*sea, MAPMODE_AIR).m_Texts[0],
              title + Counted("AIR_TOOLTIP_BOMBING", 1) + Counted("AIR_TOOLTIP_DOGFIGHT", 1));
}

// The relation of the player towards the owner in the diplomacy mode.
TEST_P(ProvinceTooltipWorldTest, DiplomacyLineByRelation)
{
    CProvince* province = OwnedLand();
    ASSERT_NE(province, nullptr);
    CCountry* owner = province->GetOwner().GetCountry();
    CCountry* stranger = nullptr;
    // Friendship, military access and a shared war would each give a relation other than neutral,
    // so a country with any of them is passed over.
    for (CCountry* country : Countries())
        if (country != owner && !country->IsFriend(owner->GetTag(), true) && !country->IsWarPartnerOf(owner->GetTag()))
            stranger = country;
    ASSERT_NE(stranger, nullptr);
    const std::string head = Title(*province) + "\n " + province->GetOwner().GetName() + ": ";
    // For the player's own land the line stops after the owner's name and colon, with no word for
    // a relation.
    State().SetLocalTag(owner->GetTag());
    EXPECT_EQ(Tooltip(*province, MAPMODE_DIPLOMACY).m_Texts[0], head);
    State().SetLocalTag(stranger->GetTag());
    EXPECT_EQ(Tooltip(*province, MAPMODE_DIPLOMACY).m_Texts[0], head + GetLocalisedText("NEUTRAL"));
    // Nothing but the war changes between the two tooltips, so the move from neutral to at war
    // comes from it.
    MakeWar(*stranger, *owner);
    EXPECT_EQ(Tooltip(*province, MAPMODE_DIPLOMACY).m_Texts[0], head + GetLocalisedText("ATWARWITHUS"));
}

// A selected province elsewhere gives the distance line; the selected
// province itself does not. An identity that is not a theatre's names no
// theatre.
TEST_P(ProvinceTooltipWorldTest, DistanceFromTheSelectionAndTheatreByIdentity)
{
    const std::vector<CProvince*> land = LandInPlay();
    ASSERT_GE(land.size(), 2U);
    CProvince* here = land[0];
    CProvince* selected = land[1];
    m_View.m_Selection.AddTail(selected);
    // The expected line is formatted through the same text and parameters, with the distance
    // measured from the selected province to the one under the pointer.
    CLocalisedText line("PROV_DISTANCE_FROM");
    line.SetParameter("DIST", CMap::GetInstance()->GetDistance(selected->GetProvinceID(), here->GetProvinceID()));
    line.SetParameter("FROM", selected->GetName());
    const std::string distance = "\n" + line.Format(GetCurrentTextFormat());
    const std::string text = Tooltip(*here, MAPMODE_VICTORY_POINTS).m_Texts[0];
    // Compares the end of the text. The smaller of the two sizes keeps the subtraction from
    // wrapping when the tooltip is shorter than the line; the whole text is then compared and the
    // check fails with both shown.
    EXPECT_EQ(text.substr(text.size() - std::min(text.size(), distance.size())), distance) << text;
    // Read while the province is still selected, then compared with the text after the selection
    // is emptied: equal texts mean that selecting a province adds nothing to its own tooltip.
    const std::string itself = Tooltip(*selected, MAPMODE_VICTORY_POINTS).m_Texts[0];
    m_View.m_Selection.RemoveAll();
    EXPECT_EQ(itself, Tooltip(*selected, MAPMODE_VICTORY_POINTS).m_Texts[0]);

    // A unit's identity in the theatre slot.
    for (CProvince* province : land)
        for (CUnit* unit : province->GetUnits())
        {
            // The controller becomes the player, so the tooltip is asked from the side of the
            // country holding the province.
            State().SetLocalTag(province->GetController());
            const CID theatre = province->GetTheatre();
            // The identity is a real one but belongs to a unit, so the lookup has to check what it
            // finds and not just whether it finds something.
            province->SetTheatre(unit->GetId());
            EXPECT_EQ(Tooltip(*province, MAPMODE_THEATRES).m_Texts[0].find("\n("), std::string::npos);
            province->SetTheatre(theatre);
            // One unit is enough, and the return leaves both loops. Without any unit on land this
            // part checks nothing.
            return;
        }
}

// The revolt lines begin with the likely rebels where a rebel type fits.
TEST_P(ProvinceTooltipWorldTest, RevoltLinesNameTheLikelyRebels)
{
    // Under fog the revolt lines shrink to a single notice, so it is switched off to read them for
    // every province.
    State().SetFogOfWar(false);
    int named = 0;
    for (CProvince* province : LandInPlay())
    {
        // The expected type comes from the same choice the game offers, made for this province. It
        // may be null, and the line naming the rebels must then be missing altogether.
        const CRebelType* type = ChooseRebelType(CRebelTypeDataBase::GetInstance(), *province, false, CCountryTag());
        const std::string lines = province->GetRevoltRiskTooltip();
        const std::string likely = GetLocalisedText("LIKELY_REBELS") + ": " + YELLOW;
        if (type == nullptr)
        {
            EXPECT_EQ(lines.find(likely), std::string::npos) << lines;
            continue;
        }
        // The line has to open the text, with the title between the colour marks and a newline
        // after it.
        EXPECT_EQ(lines.rfind(likely + type->GetTitle() + WHITE + "\n", 0), 0U) << lines;
        ++named;
    }
    // Without this the case would also pass if no province had a fitting type and the start of the
    // lines had not been checked once.
    EXPECT_GT(named, 0);
    State().SetFogOfWar(true);
}

// The cases need at least two land provinces, a sea in play and four countries, some of them
// without ties, and they assert these on the default world.
INSTANTIATE_TEST_SUITE_P(Default, ProvinceTooltipWorldTest, ::testing::Values(EWorldSize::DEFAULT), WorldSizeTestName);
