/*
 * Feeds country lists and definition files to the country database and checks the countries, tags,
 * colours and log lines that result. Text goes through Load into one shared database, which the
 * tags also consult for their names and indexes, so a tag's answer depends on what was loaded
 * last. Index 0 is the null country, and listed countries follow from 1 in list order. The file
 * tests add a temporary folder behind the virtual file system, which has to be mounted before Load
 * and shut down after the database is gone.
 */
#include "country/country_database.h"

#include "country/country.h"
#include "gamestate/country_history.h"
#include "rules/directory_settings.h"
#include "institutions/faction.h"
#include "source/institutions/institutions_fixture.h"
#include "support/temp_folder.h"
#include "vfs/byte_buffer.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"

#include <filesystem>
#include <fstream>

namespace
{
class CountryDataBaseTest : public CInstitutionsTest
{
protected:
    CCountryDataBase& Load(const std::string& text)
    {
        // The text is read from memory, which is why the expected log lines name memory.txt as
        // their file.
        CCountryDataBase& database = CCountryDataBase::GetInstance();
        database.Load(Reader(text));
        return database;
    }
    // A failed search gives the tag with index 0, not an error, so tests compare the index.
    static CCountryTag Find(std::string_view letters) { return CCountryDataBase::GetInstance().GetTag(letters); }
};

// A data folder and a write folder mounted for the test's life.
class CountryFilesTest : public CountryDataBaseTest
{
protected:
    // The folders have to exist before they are mounted and before WriteDataFile is used, since an
    // output stream creates no directories. A failed assertion here keeps the test body from
    // running.
    void SetUp() override
    {
        CountryDataBaseTest::SetUp();
        ASSERT_TRUE(m_Folder.IsMade());
        std::filesystem::create_directories(m_Folder.GetPath() / "data" / "common" / "countries");
        std::filesystem::create_directories(m_Folder.GetPath() / "user");
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
        ASSERT_TRUE(CVirtualFileSystem::Mount((m_Folder.GetPath() / "data").string()));
        // Writes land in "user" while the definitions stay in "data". A file present in both is
        // read from "user", so a saved colour is seen at once.
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder((m_Folder.GetPath() / "user").string()));
    }
    void TearDown() override
    {
        // The countries go before the file system does, the reverse of the order in which a test
        // sets them up.
        CCountryDataBase::DeleteInstance();
        CVirtualFileSystem::Shutdown();
        CountryDataBaseTest::TearDown();
    }
    void WriteDataFile(const std::string& path, const std::string& text) const
    {
        // The unnamed stream closes at the end of the statement, so the file is complete when Load
        // opens it. Binary mode keeps the line ends exactly as given.
        std::ofstream(m_Folder.GetPath() / "data" / path, std::ios::binary) << text;
    }
    static std::string ReadVirtualFile(const std::string& path)
    {
        // Reading goes through the mounted folders, not the disk path, and so returns the copy the
        // game itself would read.
        CFile file(CStream::TYPE_BINARY, path, false);
        CByteBuffer bytes;
        file.ReadAll(bytes);
        return std::string(bytes.GetBytes().begin(), bytes.GetBytes().end());
    }

    // As a member it is destroyed only after TearDown has shut the file system down, so the
    // mounted paths stay there until then.
    CTempFolder m_Folder{"country_files_test"};
};
} // namespace

TEST_F(CountryDataBaseTest, TagLookUps)
{
    // The third tag uses bytes above 0x7F. Case is ignored for ASCII letters only, so the same tag
    // with each byte 0x20 higher is not found.
    const char* const list = "GER = { color = { 10 20 30 } } PHI = { color = { 1 1 1 } } \"\xC4\xD6\xDC\" = { } "
                             "ENG = { }";
    const struct
    {
        const char* letters;
        int beforeLoading;
        int afterLoading;
    } cases[] = {
        {"GER", 0, 1}, {"ger", 0, 1}, {"gEr", 0, 1}, {"PHI", 0, 2}, {"phi", 0, 2}, {"\xC4\xD6\xDC", 0, 3},
        {"\xE4\xF6\xFC", 0, 0}, {"XXX", 0, 0}, {"xxx", 0, 0}, {"---", 0, 0}, {"SOV", 0, 0}, {"GE", 0, 0},
    };
    // The first pass asks the database before anything is loaded, where every search must end at
    // the null country.
    for (const auto& c : cases)
        EXPECT_EQ(Find(c.letters).GetIndex(), c.beforeLoading) << c.letters;
    Load(list);
    for (const auto& c : cases)
        EXPECT_EQ(Find(c.letters).GetIndex(), c.afterLoading) << c.letters;
    // The tag keeps its letters as listed; the tags' own look-up finds it too.
    EXPECT_EQ(Find("phi").ToString(), "PHI");
    EXPECT_EQ(CCountryTag::FromText("eng").GetIndex(), 4);
    EXPECT_EQ(CCountryTag::FromText("XXX").GetIndex(), 0);
    // The unknown letters are not kept: the result is the null tag itself.
    EXPECT_EQ(CCountryTag::FromText("QQQ").ToString(), "---");
}

TEST_F(CountryDataBaseTest, ListCountriesNamesAndSlots)
{
    SetTexts({{"GER", "Germany"}, {"GER_ADJ", "German"}, {"ENG", "England"}});
    // Three of the six entries become countries. XXX is reserved, TOOLONG is dropped without a log
    // line, and "ger" repeats GER because case does not count. With the null country that makes 4.
    CCountryDataBase& database = Load(
        "GER = { color = { 10 20 30 } color2 = { 255 0 0 } major = yes }\n"
        "XXX = { color = { 1 1 1 } }\n"
        "TOOLONG = { color = { 1 1 1 } }\n"
        "ENG = { color = { 1 2 3 } flag = { a = { b } } ignored = 2 }\n"
        "ger = { color = { 9 9 9 } }\n"
        "ABC = { }\n");
    ASSERT_EQ(database.GetCountryCount(), 4);
    EXPECT_EQ(database.GetCountryByIndex(0)->GetTag().ToString(), "---");
    // Valid indexes run from 0 to the count less one, and anything past that gives a null pointer.
    EXPECT_EQ(database.GetCountryByIndex(4), nullptr);
    const CCountry& germany = *database.GetCountryByIndex(1);
    EXPECT_EQ(germany.GetName(), "Germany");
    EXPECT_EQ(germany.GetTag().GetAdjective(), "German");
    EXPECT_TRUE(germany.IsMajor());
    // Colour parts are written as 0 to 255 and stored as 0 to 1.
    EXPECT_FLOAT_EQ(germany.GetColor().m_G, 20.0f / 255.0f);
    EXPECT_FLOAT_EQ(germany.GetColorSetEntry(1).m_R, 1.0f);
    // The duplicate's block was skipped whole.
    EXPECT_FLOAT_EQ(germany.GetColor().m_R, 10.0f / 255.0f);
    EXPECT_EQ(database.GetCountryName(0), "Null");
    // The name is found through the index. ABC has no text and falls back to its letters, while an
    // index outside the list gives an empty string.
    EXPECT_EQ(CCountryTag("ENG", 2).GetName(), "England");
    EXPECT_EQ(CCountryTag("ABC", 3).GetName(), "ABC");
    EXPECT_EQ(CCountryTag("QQQ", 9).GetName(), "");
    EXPECT_EQ(CCountryTag("QQQ", -1).GetAdjective(), "");
    // Fixed slots are tied to letters, not to list positions. SOV is not listed, so its slot holds
    // the null tag.
    EXPECT_EQ(database.GetFixedTag(SLOT_GER).GetIndex(), 1);
    EXPECT_EQ(database.GetFixedTag(SLOT_ENG).GetIndex(), 2);
    EXPECT_EQ(database.GetFixedTag(SLOT_SOV).GetIndex(), 0);
    // England is listed before ABC, yet its table has room for all four, so the size has to come
    // from the finished list.
    EXPECT_EQ(database.GetCountryByIndex(2)->GetPerCountryTableSize(), 4);
    EXPECT_EQ(database.GetCountryFile(1), "");

    const std::vector<std::string> errors = ErrorLines();
    // The size is asserted first because the lines below index into the vector.
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_EQ(errors[0], "Reserved Country Tag - XXX in memory.txt # 2\n");
    // The nested block of the unknown key is skipped as a whole: "ignored", which follows it, is
    // still recognised as a key of ENG.
    EXPECT_EQ(errors[1], "Unknown tag ==>'flag'<==  in country file memory.txt # 4\n");
    EXPECT_EQ(errors[2], "Unknown tag ==>'ignored'<==  in country file memory.txt # 4\n");
    EXPECT_EQ(errors[3], "Duplicate Country Tag - ger in memory.txt # 5\n");
    EXPECT_EQ(errors[4], "ABC has no color defined. \n");

    CCountryDataBase::DeleteInstance();
    // The tags must not keep a pointer to the deleted database.
    EXPECT_EQ(CCountryTag::GetCountryLookup(), nullptr);
}

TEST_F(CountryDataBaseTest, ColoursInAnyOrderAndUnknownTags)
{
    CCountryDataBase& database = Load("GER = { color = { 1 1 1 } } ENG = { color = { 1 1 1 } }");
    // Entries are addressed by their number less one, so color3 may come before color1. QQQ and
    // "shade" are unknown and account for the two log lines expected below.
    database.LoadColors(Reader("ENG = { color3 = { 0 0 255 } color1 = { 255 0 0 } }\n"
                               "QQQ = { color1 = { 0 255 0 } }\n"
                               "GER = { color2 = { 0 255 0 } shade = { 1 2 3 } }\n"));
    const CCountry& england = *database.GetCountryByIndex(2);
    EXPECT_FLOAT_EQ(england.GetColorSetEntry(0).m_R, 1.0f);
    EXPECT_FLOAT_EQ(england.GetColorSetEntry(2).m_B, 1.0f);
    EXPECT_FLOAT_EQ(database.GetCountryByIndex(1)->GetColorSetEntry(1).m_G, 1.0f);
    // The null country keeps its colours.
    EXPECT_FLOAT_EQ(database.GetCountryByIndex(0)->GetColorSetEntry(0).m_G, 1.0f);
    // Red is the telling part. Had QQQ's green been given to the null country, green would still
    // be 1 but red would be 0.
    EXPECT_FLOAT_EQ(database.GetCountryByIndex(0)->GetColorSetEntry(0).m_R, 1.0f);
    EXPECT_EQ(ErrorLines().size(), 2u);
}

TEST_F(CountryDataBaseTest, DurationIsNeverNegative)
{
    CCountryDataBase& database = Load("GER = { color = { 1 1 1 } duration = -5 } ENG = { color = { 1 1 1 } duration = 24 }");
    // The negative value is reported and replaced by 0, while England's 24 passes unchanged.
    EXPECT_EQ(database.GetCountryByIndex(1)->GetDuration(), 0);
    EXPECT_EQ(database.GetCountryByIndex(2)->GetDuration(), 24);
    EXPECT_EQ(ErrorLines().size(), 1u);
}

TEST_F(CountryFilesTest, DefinitionFilesAndTheColourSave)
{
    // The file has what a line-based save could spoil: a comment that mentions the colour, a
    // similar key color2, a second indented color and no final line end. The later color wins on
    // loading.
    WriteDataFile("common/countries/GER.txt",
                  "# the color of the map\ncolor = { 10 20 30 }\ncolor2 = { 1 2 3 }\n\tcolor={1 1 1}\nmajor = yes");
    // SOV's path climbs out of the common folder, so no file is read for it. It still becomes a
    // country, which keeps the count at 4 with the null country.
    CCountryDataBase& database =
        Load("GER = \"countries/GER.txt\"\nENG = { color = { 4 5 6 } }\nSOV = \"../secret.txt\"\n");
    ASSERT_EQ(database.GetCountryCount(), 4);
    CCountry& germany = *database.GetCountryByIndex(1);
    EXPECT_EQ(database.GetCountryFile(1), "common/countries/GER.txt");
    EXPECT_TRUE(germany.IsMajor());
    EXPECT_FLOAT_EQ(germany.GetColor().m_R, 1.0f / 255.0f);
    EXPECT_EQ(database.GetCountryFile(3), "");
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the line and leaves the rest open.
    EXPECT_EQ(errors[0].rfind("Country file '../secret.txt' of SOV is no path below the common folder", 0), 0u);

    // This changes the country in memory only; the file follows with the save below.
    germany.SetColor(CColor(1.0f, 0.5f, 0.0f));
    ASSERT_TRUE(germany.SaveColorToDefinitionFile());
    const std::string saved = ReadVirtualFile("common/countries/GER.txt");
    // Both color lines are rewritten, as a leftover second one would win on the next load. The
    // comment, color2 and the indentation stay, and 0.5 x 255 is written as 127.5.
    EXPECT_EQ(saved, "# the color of the map\ncolor = {255 127.5 0 }\ncolor2 = { 1 2 3 }\n\tcolor = {255 127.5 0 }\n"
                     "major = yes\n");
    EXPECT_TRUE(std::filesystem::exists(m_Folder.GetPath() / "user" / "common" / "countries" / "GER.txt"));

    // What was written reads back as the colour that was saved.
    CCountry reread("GER", 1);
    ASSERT_TRUE(ReadPersistentFile("common/countries/GER.txt", reread));
    EXPECT_FLOAT_EQ(reread.GetColor().m_G, 0.5f);
    EXPECT_FLOAT_EQ(reread.GetColorSetEntry(1).m_B, 3.0f / 255.0f);

    // A country defined inline has no file to save into.
    EXPECT_FALSE(database.GetCountryByIndex(2)->SaveColorToDefinitionFile());
}

// A country file carries the country's own history; a malformed entry is
// logged with the file, its token and its line, and the rest is read.
TEST_F(CountryFilesTest, ADefinitionFileCarriesTheOwnHistory)
{
    WriteDataFile("common/countries/GER.txt", "history = {\n\tcapital = 3\n\t1936.1.1 = 7\n"
                                              "\t1937.1.1 = { set_country_flag = \"a\" }\n}\nmajor = yes\n");
    CCountryDataBase& database = Load("GER = \"countries/GER.txt\"\n");
    const CCountry& germany = *database.GetCountryByIndex(1);
    // The key stands after the history block, so it shows that reading went on past the malformed
    // entry.
    EXPECT_TRUE(germany.IsMajor());
    EXPECT_EQ(germany.GetHistory().GetEntryCount(), 2);
    EXPECT_EQ(germany.GetCapital(), 0) << "the own history is a record, not applied";
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    // The date on the file's third line has the bare value 7 where a block is expected.
    EXPECT_NE(errors[0].find("Malformed token: 7, near line: 3"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("common/countries/GER.txt"), std::string::npos) << errors[0];
}

TEST_F(CountryFilesTest, AnExtendingModSuppliesTheFilesItHas)
{
    std::filesystem::create_directories(m_Folder.GetPath() / "data" / "mod" / "tester" / "common" / "countries");
    WriteDataFile("mod/tester/common/countries/GER.txt", "color = { 255 0 0 }\n");
    // GER exists in both places with different colours, so the colour shows which file was read.
    // ENG exists only in the base folder.
    WriteDataFile("common/countries/GER.txt", "color = { 0 0 255 }\n");
    WriteDataFile("common/countries/ENG.txt", "color = { 0 255 0 }\n");
    CDirectorySettings& settings = CDirectorySettings::Get();
    settings.Read(*Reader("name = tester extend = common"));
    CCountryDataBase& database = Load("GER = \"countries/GER.txt\" ENG = \"countries/ENG.txt\"");
    // The settings are shared by all tests, so they are reset as soon as loading is done. The
    // paths checked below were already stored by the database.
    settings = CDirectorySettings();
    EXPECT_EQ(database.GetCountryFile(1), "mod/tester/common/countries/GER.txt");
    EXPECT_FLOAT_EQ(database.GetCountryByIndex(1)->GetColor().m_R, 1.0f);
    EXPECT_EQ(database.GetCountryFile(2), "common/countries/ENG.txt");
    EXPECT_FLOAT_EQ(database.GetCountryByIndex(2)->GetColor().m_G, 1.0f);
    // A file the mod does not supply is taken from the base folder without a log line.
    EXPECT_TRUE(ErrorLines().empty());
}
