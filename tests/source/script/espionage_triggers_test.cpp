// The espionage and mission conditions on the small province map: GER and
// ENG are friends (one faction), SOV is no friend of either.

#include "script/espionage_triggers.h"

#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "province_trigger_fixture.h"
#include "script/active_mission.h"
#include "script/mission.h"
#include "script/placeholder_trigger.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>

namespace
{
// Adds factions, spies and missions to the province map. Conditions are read from text and asked
// in scopes made by Switched, with countries prepared through Spies and RunMission. The ideology
// and mission databases are global, so they are emptied again after each test.
class EspionageTriggersTest : public CProvinceTriggerTest
{
protected:
    void SetUp() override
    {
        CProvinceTriggerTest::SetUp();
        CIdeologyDataBase::GetInstance().Load(script_test::MakeTextReader("fascism = { faction = { tag = axis } }"));
        CFaction& axis = CIdeologyDataBase::GetInstance().GetFaction("axis");
        // Both countries must join the same faction object, since friendship is what separates
        // harmless from hostile counter-espionage in the tests below.
        for (const char* letters : {"GER", "ENG"})
            Country(letters).JoinFaction(&axis, false, false);
        // Cleared last, so that ErrorLines in a test reports what the test itself caused and
        // nothing from this preparation.
        m_Log.clear();
    }
    void TearDown() override
    {
        // The countries leave for the null faction before the database that supplied theirs is
        // cleared. In the other order they would still be members of a faction whose database had
        // been emptied.
        for (const char* letters : {"GER", "ENG"})
            Country(letters).JoinFaction(&CNullFaction::GetInstance(), false, false);
        CIdeologyDataBase::GetInstance().Clear();
        CMissionDataBase::SetInstance(nullptr);
        CProvinceTriggerTest::TearDown();
    }

    // The spies of the owner in the target: the level and the nine priorities.
    static void Spies(const char* owner, const char* target, int level, std::array<int, SPYMISSION_MAX> priorities)
    {
        // The presence must already exist, as the pointer is used unchecked. The level is given in
        // thousandths, so 3000 means 3, and the priorities stand in the order of the mission
        // numbers. Both overwrite what was there before.
        CSpyPresence& presence = *Country(owner).GetSpyPresence(Tag(target).GetIndex());
        presence.SetLevel(CFixedPoint::FromRaw(level));
        presence.SetMissionPriorities(priorities);
    }
    // The scope of the country, switched to from the root's country (none: unswitched).
    CEventScope Switched(const char* letters, const char* root, int province = 0)
    {
        CEventScope scope(0, nullptr);
        scope.SetCountry(Tag(letters));
        scope.SetProvince(province);
        if (root == nullptr)
            return scope;
        m_Roots.emplace_back(0, nullptr);
        m_Roots.back().SetCountry(Tag(root));
        // The scope refers to its root by address, so the root is kept in the fixture and not in a
        // local variable that would be gone after the return.
        scope.SetRoot(&m_Roots.back());
        return scope;
    }
    static bool HoldsIn(const std::string& text, const CEventScope& scope)
    {
        return ReadCondition(text)->IsTrue(scope);
    }
    // A deque leaves its elements in place when it grows at the end. A table of cases calls
    // Switched many times before any scope is used; a vector could move the earlier roots and
    // leave those scopes pointing at nothing.
    std::deque<CEventScope> m_Roots;

    // Writes the text as a real file and loads it by its virtual path into a new database. A
    // second call replaces the whole database, so missions found earlier must be looked up again.
    // A failed assertion here ends this helper but not the calling test.
    void InstallMissions(const std::string& text)
    {
        WriteReal(m_Base / "missions" / "sample.txt", text);
        CMissionDataBase::SetInstance(new CMissionDataBase());
        ASSERT_TRUE(CMissionDataBase::GetInstance().LoadMissionFile("missions/sample.txt"));
    }
    // Sets the active mission directly from the inside of its block. The allow conditions are not
    // consulted: "first" below demands two active missions at once and can still be made to run.
    static void RunMission(const char* letters, const std::string& block)
    {
        Country(letters).GetActiveMission().Read(*script_test::MakeTextReader(block));
    }
};
} // namespace

TEST_F(EspionageTriggersTest, SpyMissionNames)
{
    // The position in this list is the expected mission number, so the order has to match the
    // enumeration.
    const char* names[] = {"SPYMISSION_COUNTER_ESPIONAGE",    "SPYMISSION_MILITARY",
                           "SPYMISSION_TECH",                 "SPYMISSION_BOOST_RULING_PARTY",
                           "SPYMISSION_BOOST_OUR_PARTY",      "SPYMISSION_LOWER_NATIONAL_UNITY",
                           "SPYMISSION_INCREASE_THREAT",      "SPYMISSION_RAISE_NATIONAL_UNITY",
                           "SPYMISSION_COVERT_OPS"};
    for (int mission = 0; mission < SPYMISSION_MAX; ++mission)
        EXPECT_EQ(SpyMissionFromName(names[mission]), mission) << names[mission];
    // Names are compared exactly: small letters or a trailing blank are enough to miss. A miss
    // gives counter-espionage and not an error value, so a misspelt name acts as a valid mission.
    for (const char* other : {"spymission_military", "SPYMISSION_NONE", "", "SPYMISSION_MILITARY "})
        EXPECT_EQ(SpyMissionFromName(other), SPYMISSION_COUNTER_ESPIONAGE) << other;
}

TEST_F(EspionageTriggersTest, SpiesInTheRootsCountry)
{
    // A country sets counter-espionage at home when it is made.
    Spies("GER", "GER", 1000, {1, 0, 0, 0, 0, 0, 0, 0, 0});
    // Military and covert operations are among the hostile missions, which makes ENG hostile in
    // GER even though the two are friends.
    Spies("ENG", "GER", 3000, {0, 1, 0, 0, 0, 0, 0, 0, 1});
    // Two missions with equal priority share the level: 4000 * 1 / 2 gives 2000 thousandths each.
    // The thresholds 2 and 2.001 in the table sit on either side of that result.
    Spies("GER", "SOV", 4000, {0, 1, 1, 0, 0, 0, 0, 0, 0});
    // The next presences differ in who the spies belong to. Counter-espionage by SOV in ENG is
    // hostile because they are strangers, while the same mission by GER in ENG is not.
    Spies("SOV", "ENG", 2000, {1, 0, 0, 0, 0, 0, 0, 0, 0});
    Spies("GER", "ENG", 2000, {1, 0, 0, 0, 0, 0, 0, 0, 0});
    // SOV is a stranger to GER as well, but raising unity is not hostile whoever does it, so the
    // answer here is no.
    Spies("SOV", "GER", 2000, {0, 0, 0, 0, 0, 0, 0, 1, 0});
    // The country owns the spies and the root is where they are. Thresholds are met on equality,
    // and 0.001 is the smallest step of the fixed-point numbers, so failing it means there are no
    // spies at all. Without a root the country's presence at home is read: GER has level 1 there,
    // all of it in counter-espionage.
    const struct
    {
        const char* condition;
        const char* country;
        const char* root;
        bool holds;
    } cases[] = {
        // Outside a switch the country's presence in itself is read.
        {"spies = 1", "GER", nullptr, true},
        {"spies = 1.001", "GER", nullptr, false},
        // ENG's spies in GER, after a switch from GER.
        {"spies = 3", "ENG", "GER", true},
        {"spies = 3.001", "ENG", "GER", false},
        {"spies = 0.001", "ENG", nullptr, false},
        // Level 4, military 1 of 2: 2.000 allotted.
        {"spy_mission_count = { type = SPYMISSION_MILITARY value = 2 }", "GER", "SOV", true},
        {"spy_mission_count = { type = SPYMISSION_MILITARY value = 2.001 }", "GER", "SOV", false},
        {"spy_mission_count = { type = SPYMISSION_TECH value = 2 }", "GER", "SOV", true},
        {"spy_mission_count = { type = SPYMISSION_COVERT_OPS value = 0.001 }", "GER", "SOV", false},
        // A name in small letters counts counter-espionage, which has none here.
        {"spy_mission_count = { type = spymission_military value = 0.001 }", "GER", "SOV", false},
        {"spy_mission_count = { type = spymission_military value = 1 }", "GER", nullptr, true},
        {"spy_mission_count = { value = 1 }", "GER", nullptr, true},
        // The hostile missions, counter-espionage among friends and strangers,
        // raising unity alone.
        {"has_hostile_spy_mission = yes", "ENG", "GER", true},
        {"has_hostile_spy_mission = yes", "GER", "SOV", true},
        {"has_hostile_spy_mission = yes", "GER", "ENG", false},
        {"has_hostile_spy_mission = no", "GER", "ENG", true},
        {"has_hostile_spy_mission = yes", "SOV", "ENG", true},
        {"has_hostile_spy_mission = no", "SOV", "GER", true},
        {"has_hostile_spy_mission = no", "GER", nullptr, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HoldsIn(c.condition, Switched(c.country, c.root)), c.holds)
            << c.condition << " for " << c.country << " from " << (c.root != nullptr ? c.root : "-");
}

TEST_F(EspionageTriggersTest, SpyMissionCountBlockReading)
{
    // An unknown key is reported and its value skipped whole, a block too;
    // a key given twice keeps the last.
    const auto root = ReadCondition(
        "spy_mission_count = { type = SPYMISSION_TECH value = 5 extra = { type = SPYMISSION_MILITARY value = 9 } "
        "type = SPYMISSION_COVERT_OPS value = 1.5 } spies = 2");
    // The spies condition after the block is the second child. Had the skipping stopped at the
    // wrong brace, it would be missing or swallowed by the block.
    ASSERT_EQ(root->GetChildren().size(), 2u);
    const auto* count = dynamic_cast<const CSpyMissionCountTrigger*>(root->GetChildren().front().get());
    ASSERT_NE(count, nullptr);
    // COVERT_OPS is the later of the two types given. MILITARY, inside the skipped block, must not
    // leak out and take its place.
    EXPECT_EQ(count->GetMission(), SPYMISSION_COVERT_OPS);
    // The last value of 1.5 is kept as 1500 thousandths; neither the earlier 5 nor the skipped 9
    // remains.
    EXPECT_EQ(count->GetThreshold(), CFixedPoint::FromRaw(1500));
    EXPECT_NE(dynamic_cast<const CSpyCountTrigger*>(root->GetChildren().back().get()), nullptr);
    const std::vector<std::string> errors = ErrorLines();
    // One report covers the unknown key. The type and value inside its block would be valid keys,
    // but they are passed over without being read.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().find("Unexpected token: extra"), std::string::npos) << errors.front();
}

TEST_F(EspionageTriggersTest, Missions)
{
    // Both missions name themselves and each other, which exposes what is known while the file is
    // still being read from top to bottom.
    InstallMissions("first = { allow = { active_mission = first active_mission = second } }\n"
                    "second = { allow = { active_mission = first active_mission = second } }\n");
    const CMissionDataBase& missions = CMissionDataBase::GetInstance();
    // Each mission's conditions find the missions loaded so far and itself.
    const CTrigger& firstAllow = missions.FindMission("first")->GetAllow();
    const auto* found = dynamic_cast<const CActiveMissionTrigger*>(firstAllow.GetChildren()[0].get());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetMission(), missions.FindMission("first"));
    // When "first" is read, "second" has not been reached, so this condition holds no mission. The
    // null pointer is the expected result and not a failed load.
    EXPECT_EQ(dynamic_cast<const CActiveMissionTrigger&>(*firstAllow.GetChildren()[1]).GetMission(), nullptr);
    const CTrigger& secondAllow = missions.FindMission("second")->GetAllow();
    EXPECT_EQ(dynamic_cast<const CActiveMissionTrigger&>(*secondAllow.GetChildren()[1]).GetMission(),
              missions.FindMission("second"));

    // GER's mission gets a target that is not GER itself, so the answers can tell the country
    // running the mission from the country it is aimed at.
    RunMission("GER", "type = first scope = { country = ENG province = 3 }");
    // Having no mission matches the word no_mission but not an unknown name: "missing" finds
    // nothing and ENG runs nothing, and still the two are not taken for equal. For the target
    // conditions the root decides whose mission is read, and the scope's own country or province
    // is compared with its target.
    const struct
    {
        const char* condition;
        CEventScope scope;
        bool holds;
    } cases[] = {
        {"active_mission = first", Switched("GER", nullptr), true},
        {"active_mission = second", Switched("GER", nullptr), false},
        {"active_mission = no_mission", Switched("GER", nullptr), false},
        {"active_mission = no_mission", Switched("ENG", nullptr), true},
        {"active_mission = missing", Switched("ENG", nullptr), false},
        // The target of the root country's mission: ENG, province 3.
        {"is_mission_country = yes", Switched("ENG", "GER"), true},
        {"is_mission_country = no", Switched("SOV", "GER"), true},
        {"is_mission_country = yes", Switched("GER", nullptr), false},
        {"is_mission_province = yes", Switched("ENG", "GER", 3), true},
        {"is_mission_province = yes", Switched("ENG", "GER", 4), false},
        // ENG runs no mission: its target is no country.
        {"is_mission_country = yes", Switched("ENG", nullptr), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HoldsIn(c.condition, c.scope), c.holds) << c.condition << " for " << c.scope.GetCountry().ToString();

    // In the root scope: holds exactly when the mission targets the root's own country.
    RunMission("SOV", "type = second scope = { country = SOV }");
    // An explicit root of the same country and no root at all must agree, since an unswitched
    // scope serves as its own root.
    EXPECT_TRUE(HoldsIn("is_mission_country = yes", Switched("SOV", "SOV")));
    EXPECT_TRUE(HoldsIn("is_mission_country = yes", Switched("SOV", nullptr)));

    // The last mission's name, with case.
    Country("GER").CancelMission();
    // Cancelling also records the mission as the last one, so its name is still known when GER has
    // no active mission any more.
    EXPECT_TRUE(HoldsIn("last_mission = first", Switched("GER", nullptr)));
    EXPECT_FALSE(HoldsIn("last_mission = First", Switched("GER", nullptr)));
    EXPECT_TRUE(HoldsIn("active_mission = no_mission", Switched("GER", nullptr)));

    // Once the missions were dropped, the condition read before still finds
    // the running mission by its name.
    const auto condition = ReadCondition("active_mission = second");
    // This replaces the database that the condition above was read against, so the new "second" is
    // a different object with the same name.
    InstallMissions("second = { }\n");
    // Must come after the installation, because the block names its mission and has to find the
    // new one. The condition then matches by name, where comparing mission objects would fail.
    RunMission("ENG", "type = second");
    EXPECT_TRUE(condition->IsTrue(Switched("ENG", nullptr)));
    // GER's mission was cancelled above, so a condition that names a mission must not hold for it.
    EXPECT_FALSE(condition->IsTrue(Switched("GER", nullptr)));
}

TEST_F(EspionageTriggersTest, KeywordsMakeTheirLeaves)
{
    // Seven conditions in one text, with an empty block among them: spy_mission_count needs
    // neither type nor value to be accepted.
    const auto root = ReadCondition("spies = 1 spy_mission_count = { } has_hostile_spy_mission = yes "
                                    "last_mission = x active_mission = x is_mission_country = yes "
                                    "is_mission_province = yes");
    ASSERT_EQ(root->GetChildren().size(), 7u);
    // A placeholder would be counted as a child too, so the number seven alone does not show that
    // these keywords have conditions of their own.
    for (const std::unique_ptr<CTrigger>& leaf : root->GetChildren())
        EXPECT_EQ(dynamic_cast<const CPlaceholderTrigger*>(leaf.get()), nullptr);
    // An unknown mission name is not reported.
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(EspionageTriggersTest, Texts)
{
    std::vector<SLocalisationRow> rows = {
        {"GER", "Germany"}, {"ENG", "England"}, {"SPYMISSION_TECH_TITLE", "Technology"},
        {"SPYMISSION_COUNTER_ESPIONAGE_TITLE", "Counter-espionage"},
        {"ALLOCATED_SPIES_FOR_MISSION_TRIGGER_MORE", "$VALUE$ spies on $MISSION$"},
        {"first_title", "The First"},
    };
    // These keys are given their own name in angle brackets as text. A result then shows which key
    // was chosen, while the bare key would mean that it was not looked up.
    for (const char* key : {"SPIES_INFILTRATED_LESS", "HAS_HOSTILE_MISSION", "HAS_NO_HOSTILE_MISSION",
                            "PREVIOUS_MISSION_WAS", "PREVIOUS_MISSION_WASNT", "IS_MISSION_OF", "IS_NOT_MISSION_OF",
                            "IS_MISSION_TARGET", "IS_NOT_MISSION_TARGET"})
        rows.push_back({key, std::string("<") + key + ">"});
    // The table is built from the rows as they are now, so a row added after this point would not
    // be found by the conditions.
    CTextDatabase::SetInstance(CTextDatabase::Build(BuildLocalisationTable(rows), 1));
    InstallMissions("first = { }\n");

    // The scope stands in ENG, province 1, and was switched from GER. The expected texts name
    // England as the subject and Germany as the country whose mission or spies are meant.
    const CEventScope fromGermany = Switched("ENG", "GER", 1);
    // Taken from the map and not written out, so the expected text follows whatever name province
    // 1 carries.
    const std::string province = Province(1)->GetName();
    // Negating a "yes" chooses the same key as a plain "no", as the hostile mission cases show.
    // Numbers lose needless zeros: 2.50 prints as 2.5 and 2 as 2, while 0.25 stays. An unknown
    // mission type is shown under the counter-espionage title, in line with what the condition
    // counts.
    const struct
    {
        const char* condition;
        bool negated;
        std::string text;
    } cases[] = {
        {"spies = 2.50", true, "<SPIES_INFILTRATED_LESS>\xA7Y" "2.5\xA7W\n"},
        {"spy_mission_count = { type = SPYMISSION_TECH value = 2 }", false, "2 spies on Technology"},
        {"spy_mission_count = { type = SPYMISSION_WHATEVER value = 0.25 }", false, "0.25 spies on Counter-espionage"},
        {"has_hostile_spy_mission = yes", false, "<HAS_HOSTILE_MISSION>\n"},
        {"has_hostile_spy_mission = yes", true, "<HAS_NO_HOSTILE_MISSION>\n"},
        {"has_hostile_spy_mission = no", false, "<HAS_NO_HOSTILE_MISSION>\n"},
        {"last_mission = First", false, "<PREVIOUS_MISSION_WAS>'\xA7YFirst\xA7W'\n"},
        {"last_mission = first", true, "<PREVIOUS_MISSION_WASNT>'\xA7Y" "first\xA7W'\n"},
        // The title key itself, not its text; a missing mission shows its name as written.
        {"active_mission = first", false, "\xA7Y" "first_title\xA7W <IS_MISSION_OF> \xA7YEngland\xA7W\n"},
        {"active_mission = gone", true, "\xA7Ygone_title\xA7W <IS_NOT_MISSION_OF> \xA7YEngland\xA7W\n"},
        {"is_mission_country = yes", false, "\xA7YEngland\xA7W <IS_MISSION_TARGET> \xA7YGermany\xA7W\n"},
        {"is_mission_country = no", false, "\xA7YEngland\xA7W <IS_NOT_MISSION_TARGET> \xA7YGermany\xA7W\n"},
        {"is_mission_province = yes", true,
         "\xA7Y" + province + "\xA7W <IS_NOT_MISSION_TARGET> \xA7YGermany\xA7W\n"},
    };
    // The leaf is asked directly and not through the root, so the expected texts hold no
    // indentation or joining added by a surrounding list.
    for (const auto& c : cases)
        EXPECT_EQ(ReadCondition(c.condition)->GetChildren().front()->GetDescription(fromGermany, c.negated, 0), c.text)
            << c.condition << (c.negated ? " negated" : "");
}
