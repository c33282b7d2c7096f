/*
 * Loads static and triggered modifiers from script text and checks the stored entries, log lines,
 * ratings and conditions, then covers timed modifiers, which pair a static modifier with an end
 * date. Both databases have a shared instance that the fixture drops before and after a test,
 * while several tests use a local database instead. A timed modifier finds its static modifier by
 * name in the shared instance, so that one has to be loaded first. Raw values count thousandths:
 * 0.1 appears as 100.
 */
#include "rules/static_modifier.h"
#include "rules/timed_modifier.h"
#include "rules/triggered_modifier.h"

#include "modifier_fixture.h"
#include "country_lookup_fixture.h"
#include "platform/log.h"
#include "script/event_scope.h"
#include "script/trigger.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "worldgen/localisation_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace script_test;

namespace
{
class StaticModifierTest : public CModifierFixture
{
protected:
    void SetUp() override
    {
        CModifierFixture::SetUp();
        // The listing takes names from this table and falls back to the tag where a key is
        // missing, as for Coastal and always. The key desc_ plus the tag gives the description.
        CTextDatabase::SetInstance(CTextDatabase::Build(BuildLocalisationTable({{"peace", "At Peace"},
                                                                                {"desc_peace", "No war."},
                                                                                {"war", "At War"},
                                                                                {"boom", "Boom"}}),
                                                        CTextFormat::LANGUAGE_ENGLISH));
        CStaticModifierDataBase::SetInstance(nullptr);
        CTriggeredModifierDataBase::SetInstance(nullptr);
    }
    void TearDown() override
    {
        CStaticModifierDataBase::SetInstance(nullptr);
        CTriggeredModifierDataBase::SetInstance(nullptr);
        CModifierFixture::TearDown();
    }

    static void LoadStatic(CStaticModifierDataBase& database, const std::string& text)
    {
        LoadStaticModifiers(database, MakeTextReader(text));
    }

    static std::unique_ptr<CReader> Reader(const std::string& text) { return MakeTextReader(text); }
};

} // namespace

TEST_F(StaticModifierTest, ListingAndNamedReferences)
{
    CStaticModifierDataBase& database = CStaticModifierDataBase::GetInstance();

    // An empty file adds nothing, lists nothing and leaves every reference null.
    LoadStatic(database, "");
    EXPECT_EQ(database.GetCount(), 0);
    EXPECT_TRUE(LogLines(LOG_CATEGORY_SETUP).empty());
    for (int name = 0; name < STATIC_MODIFIER_NAME_COUNT; ++name)
        EXPECT_EQ(database.GetNamed(name), nullptr) << name;

    LoadStatic(database, "peace = { icon = 2 global_ic = 0.1 }\nCoastal = { local_ic = 0.05 }\n");
    EXPECT_EQ(LogLines(LOG_CATEGORY_SETUP),
              (std::vector<std::string>{"StaticModifier #0 tag = peace name = At Peace\n",
                                        "StaticModifier #1 tag = Coastal name = Coastal\n"}));
    CStaticModifier* peace = database.GetNamed(STATIC_MODIFIER_PEACE);
    ASSERT_NE(peace, nullptr);
    EXPECT_EQ(peace->GetTag(), "peace");
    EXPECT_EQ(peace->GetIcon(), 2);
    EXPECT_EQ(peace->GetValue(MODIFIER_GLOBAL_IC).GetRaw(), 100);
    EXPECT_EQ(peace->GetDescription(), "No war.");
    // Names are exact: a capital C is not "coastal".
    EXPECT_EQ(database.GetNamed(STATIC_MODIFIER_COASTAL), nullptr);
    EXPECT_NE(database.FindByName("Coastal"), nullptr);
    // An index below zero or equal to the count is out of range and gives null, here and for the
    // name lookup below.
    EXPECT_EQ(database.GetNamed(-1), nullptr);
    EXPECT_EQ(database.GetNamed(STATIC_MODIFIER_NAME_COUNT), nullptr);
    EXPECT_STREQ(GetStaticModifierName(STATIC_MODIFIER_INITIAL_MOBILIZATION), "initial_mobilization");
    EXPECT_EQ(GetStaticModifierName(STATIC_MODIFIER_NAME_COUNT), nullptr);

    // Clearing must reset the named references too, or they would still point at entries that are
    // gone.
    database.Clear();
    EXPECT_EQ(database.GetNamed(STATIC_MODIFIER_PEACE), nullptr);
}

TEST_F(StaticModifierTest, EventFileAddsToTheSameDatabase)
{
    CStaticModifierDataBase& database = CStaticModifierDataBase::GetInstance();
    LoadStatic(database, "war = { ic = 1 }\n");
    LoadStatic(database, "war = { ic = 2 }\nboom = { global_money = 0.5 }\n");

    // A repeated tag adds an entry instead of replacing the first, so war, war and boom make
    // three. Both the lookup by name and the named reference give the later one, with ic = 2.
    ASSERT_EQ(database.GetCount(), 3);
    EXPECT_EQ(database.FindByName("war")->GetValue(MODIFIER_IC).GetRaw(), 2000);
    EXPECT_EQ(database.GetNamed(STATIC_MODIFIER_WAR), database.GetAt(1));
    // The second listing covers both files, numbered from 0 again.
    EXPECT_EQ(LogLines(LOG_CATEGORY_SETUP), (std::vector<std::string>{
                                                "StaticModifier #0 tag = war name = At War\n",
                                                "StaticModifier #0 tag = war name = At War\n",
                                                "StaticModifier #1 tag = war name = At War\n",
                                                "StaticModifier #2 tag = boom name = Boom\n",
                                            }));
}

TEST_F(StaticModifierTest, RatingsOfModifiersReadFromAFile)
{
    // Both results are thousandths: 20000 is 20.0 and -750 is -0.75. They are separate figures
    // that may differ in sign, as for local_ic = 0.1 with -2.0 and 0.5.
    const struct
    {
        const char* block;
        int rating;   // raw
        int average;  // raw, weight 0
    } cases[] = {
        {"ic = 1", 20000, 500},
        {"local_ic = 0.1", -2000, 500},
        {"local_revolt_risk = -3", 500, -750},
        {"local_revolt_risk = 1 max_war_exhaustion = 2", 2500, 875},
        {"attrition = -1", -1000, -500},
    };
    for (const auto& c : cases)
    {
        // A database per case keeps the rated entry at index 0, because loading adds to what is
        // already there.
        CStaticModifierDataBase database;
        LoadStatic(database, std::string("rated = { ") + c.block + " }");
        ASSERT_EQ(database.GetCount(), 1) << c.block;
        EXPECT_EQ(database.GetAt(0)->GetRating(nullptr).GetRaw(), c.rating) << c.block;
        EXPECT_EQ(database.GetAt(0)->GetAverageRating(nullptr, 0.0f).GetRaw(), c.average) << c.block;
    }
}

TEST_F(StaticModifierTest, BadEntriesAreSkippedAndReadingGoesOn)
{
    CStaticModifierDataBase database;
    // The unknown block is skipped together with its nested one, so ic = 5 and ic = 6 do not reach
    // a, while the ic = 2 after it does. The scalar, the stray brace, the nameless block and
    // dangling give one error line each and no entry.
    LoadStatic(database, "a = { unknown_thing = { ic = 5 nested = { ic = 6 } } ic = 2 }\n"
                         "scalar = 5\n"
                         "}\n"
                         "{ ic = 7 }\n"
                         "b = { ic = 3 icon = { 1 } }\n"
                         "c = { local_ic = many }\n"
                         "d = { ic = 4 }\n"
                         "dangling");
    ASSERT_EQ(database.GetCount(), 4);
    EXPECT_EQ(database.GetAt(0)->GetTag(), "a");
    EXPECT_EQ(database.GetAt(0)->GetValue(MODIFIER_IC).GetRaw(), 2000);
    EXPECT_EQ(database.GetAt(1)->GetTag(), "b");
    // The malformed icon costs b nothing else: its ic = 3 is kept.
    EXPECT_EQ(database.GetAt(1)->GetValue(MODIFIER_IC).GetRaw(), 3000);
    // The word many is no number, so the value stays 0, yet c itself remains in the list.
    EXPECT_EQ(database.GetAt(2)->GetValue(MODIFIER_LOCAL_IC).GetRaw(), 0);
    EXPECT_EQ(database.GetAt(3)->GetTag(), "d");
    EXPECT_EQ(database.GetAt(3)->GetValue(MODIFIER_IC).GetRaw(), 4000);

    const std::vector<std::string> errors = LogLines(LOG_CATEGORY_ERROR);
    // The messages quote the line of the bad entry, so these checks depend on the text above
    // keeping one entry per line.
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_EQ(errors[0], "unknown modifier 'unknown_thing' in file memory.txt\n");
    EXPECT_EQ(errors[1], "Entry 'scalar' is no block in file memory.txt near line 2\n");
    EXPECT_EQ(errors[2], "Unexpected '}' in file memory.txt near line 3\n");
    EXPECT_EQ(errors[3], "Block without a name in file memory.txt near line 4\n");
    EXPECT_EQ(errors[4], "Entry 'dangling' without a block at the end of file memory.txt\n");
    // The malformed icon and value are reported by their blocks.
    EXPECT_EQ(LogLines(LOG_CATEGORY_VALKENRATH_ERROR).size(), 2u);
}

TEST_F(StaticModifierTest, TriggeredModifiersKeepTheirConditions)
{
    CTriggeredModifierDataBase& database = CTriggeredModifierDataBase::GetInstance();
    LoadTriggeredModifiers(database, Reader("always = { global_ic = 0.1 }\n"
                                            "boom = {\n"
                                            "  potential = { ai = no }\n"
                                            "  trigger = { war = yes NOT = { national_unity = 70 } }\n"
                                            "  ic = 3\n"
                                            "  odd = { trigger = { x = 1 } }\n"
                                            "}\n"));
    ASSERT_EQ(database.GetCount(), 2);
    EXPECT_EQ(LogLines(LOG_CATEGORY_SETUP),
              (std::vector<std::string>{"TriggeredModifier #0 tag = always name = always\n",
                                        "TriggeredModifier #1 tag = boom name = Boom\n"}));
    const CTriggeredModifier& boom = *database.FindByName("boom");
    EXPECT_EQ(boom.GetValue(MODIFIER_IC).GetRaw(), 3000);
    // Potential and trigger are stored as separate condition trees. The trigger inside odd is
    // skipped with its unknown block, so the two children below are war and NOT, the latter with
    // national_unity as its child.
    EXPECT_EQ(boom.GetPotential().GetChildren().size(), 1u);
    ASSERT_EQ(boom.GetTrigger().GetChildren().size(), 2u);
    EXPECT_EQ(boom.GetTrigger().GetChildren()[1]->GetChildren().size(), 1u);
    EXPECT_EQ(LogLines(LOG_CATEGORY_ERROR), std::vector<std::string>{"unknown modifier 'odd' in file memory.txt\n"});

    // Loading again starts from an empty database.
    LoadTriggeredModifiers(database, Reader("other = { }"));
    // A load replaces the triggered modifiers, whereas static ones accumulate. The reference boom
    // must therefore not be used from here on.
    ASSERT_EQ(database.GetCount(), 1);
    EXPECT_EQ(database.FindByName("boom"), nullptr);
}

TEST_F(StaticModifierTest, ConditionsAreTestedInTheCountrysScope)
{
    CTestCountries countries;
    CTriggeredModifierDataBase database;
    LoadTriggeredModifiers(database, Reader("always = { ic = 1 }\n"
                                            "gated = { potential = { not = { } } trigger = { or = { } } }\n"
                                            "german = { potential = { GER = { } } trigger = { not = { ally = { } } } }\n"));
    const CCountryTag ger = CCountryTag::FromText("GER");
    const CTriggeredModifier& always = *database.FindByName("always");
    const CTriggeredModifier& gated = *database.FindByName("gated");
    const CTriggeredModifier& german = *database.FindByName("german");

    // Without conditions a modifier concerns and applies to every country.
    EXPECT_TRUE(always.IsPotential(ger));
    EXPECT_TRUE(always.IsActive(ger));
    EXPECT_TRUE(always.IsActive(CCountryTag()));

    // An empty NOT holds and an empty OR does not.
    EXPECT_TRUE(gated.IsPotential(ger));
    EXPECT_FALSE(gated.IsActive(ger));
    // For GER the empty GER block holds, and so does the NOT around ally, which means that the
    // empty ally block does not hold for this country.
    EXPECT_TRUE(german.IsActive(ger));
    EXPECT_TRUE(LogLines(LOG_CATEGORY_VALKENRATH_ERROR).empty());
}

TEST_F(StaticModifierTest, TimedModifiersReadWriteAndExpire)
{
    // Loaded into the shared instance and not a local one, because a timed modifier is read
    // without being given a database and looks the name up there.
    LoadStatic(CStaticModifierDataBase::GetInstance(), "peace = { ic = 1 }");
    const CStaticModifier* peace = CStaticModifierDataBase::GetInstance().GetNamed(STATIC_MODIFIER_PEACE);
    ASSERT_NE(peace, nullptr);
    // Drops the listing line of the load, so that the empty-log check below covers the timed
    // modifier alone.
    m_Log.clear();

    // An unknown name keeps a null reference and the date; other keys, blocks
    // included, are passed over without a report.
    CTimedModifier unknown;
    {
        auto reader = MakeTextReader("modifier = \"nothing\" extra = { modifier = peace } date = \"1936.1.1\" x = 3");
        unknown.Read(*reader);
        EXPECT_FALSE(reader->HasErrors());
    }
    // The modifier = peace inside extra is not picked up; otherwise the entry would have become
    // valid.
    EXPECT_FALSE(unknown.IsValid());
    EXPECT_EQ(unknown.GetDate().ToString(), "1936.1.1.0");
    EXPECT_TRUE(m_Log.empty());

    const CTimedModifier timed(peace, COrvDate("1936.1.1"));
    const std::string text = WriteToMemory(CStream::TYPE_TEXT, [&](CWriter& writer) { timed.WriteMembers(writer); });
    EXPECT_EQ(text, "modifier=\"peace\"\ndate=\"1936.1.1.0\"\n");
    CTimedModifier back;
    back.Read(*MakeTextReader(text));
    // The round trip goes by name: the pointer is written as "peace" and looked up again, so it
    // comes back as the same address.
    EXPECT_EQ(back.GetModifier(), peace);
    EXPECT_EQ(back.GetDate(), timed.GetDate());
    // Nothing is written for an entry without a modifier.
    EXPECT_EQ(WriteToMemory(CStream::TYPE_TEXT, [&](CWriter& writer) { unknown.WriteMembers(writer); }), "");

    // Ends 30 days after 1 January: it applies on the 30th and is gone on the 31st.
    const CTimedModifier month = CTimedModifier::MakeForDays(peace, COrvDate("1936.1.1"), 30);
    EXPECT_EQ(month.GetDate(), COrvDate("1936.1.31"));
    EXPECT_FALSE(month.HasExpired(COrvDate("1936.1.30.23")));
    // The end date itself counts as expired: at hour 23 on the 30th the modifier still applies,
    // and an hour later it does not.
    EXPECT_TRUE(month.HasExpired(COrvDate("1936.1.31")));
    EXPECT_TRUE(month.HasExpired(COrvDate("1937.1.1")));
    // A negative length is accepted and gives an entry that has already run out on its start date.
    EXPECT_TRUE(CTimedModifier::MakeForDays(peace, COrvDate("1936.1.1"), -5).HasExpired(COrvDate("1936.1.1")));
    // A far count saturates instead of wrapping into the past.
    EXPECT_FALSE(CTimedModifier::MakeForDays(peace, COrvDate("1936.1.1"), INT32_MAX).HasExpired(COrvDate("9999.1.1")));

    std::vector<CTimedModifier> held = {month, CTimedModifier::MakeForDays(peace, COrvDate("1936.1.1"), 60)};
    // On 15 February the 30-day entry, which ended on 31 January, is removed and the 60-day one
    // stays.
    std::erase_if(held, [](const CTimedModifier& entry) { return entry.HasExpired(COrvDate("1936.2.15")); });
    ASSERT_EQ(held.size(), 1u);
    // Counting 60 days from 1 January, 30 reach 31 January, 28 more reach 28 February and 2 more
    // reach 2 March. February has 28 days in this calendar, although 1936 was a leap year.
    EXPECT_EQ(held[0].GetDate(), COrvDate("1936.3.2"));
}
