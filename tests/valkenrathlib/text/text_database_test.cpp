/*
 * Checks the path from localisation tables to entries: gathering the files, splitting them into
 * rows, picking a language column, cutting cells into variants and parsing each variant into
 * pieces. Most tests build a database straight from a string and inspect it through rendered
 * texts, entries or the log. The tests on TextLoadTest write real files to a temporary folder,
 * mount it, and load the tables through the virtual file system. Installing a database replaces
 * the shared one that rendering reads, so every test sets up its own table first.
 */
#include "text_fixture.h"

#include "support/temp_folder.h"
#include "text/localised_text.h"
#include "text/text_parameter.h"
#include "text/text_piece.h"
#include "vfs/virtual_file_system.h"

#include <filesystem>
#include <fstream>

namespace
{
// Rendering a key that the table lacks adds an entry for it, so a call here can raise the
// database's key count.
std::string Render(const std::string& key, const CTextFormat& format = ENGLISH)
{
    return CLocalisedText(key).Format(format);
}

// The kinds of a template's pieces, one letter each: Literal, Word,
// Parameter, Formatted parameter, Agreement.
std::string Kinds(const CTextTemplate& textTemplate)
{
    // A piece of some other type would add no letter, so the string would come out shorter than
    // the number of pieces.
    std::string kinds;
    for (std::size_t i = 0; i < textTemplate.GetPieceCount(); ++i)
    {
        const CTextPiece* piece = &textTemplate.GetPiece(i);
        if (dynamic_cast<const CLiteralTextPiece*>(piece))
            kinds += 'L';
        else if (dynamic_cast<const CWordTextPiece*>(piece))
            kinds += 'W';
        else if (dynamic_cast<const CParameterTextPiece*>(piece))
            kinds += 'P';
        else if (dynamic_cast<const CFormattedParameterTextPiece*>(piece))
            kinds += 'F';
        else if (dynamic_cast<const CAgreementTextPiece*>(piece))
            kinds += 'A';
    }
    return kinds;
}
} // namespace

TEST(TextFormat, NamesAndTextForm)
{
    EXPECT_STREQ(GetLanguageName(0), "CODE");
    EXPECT_STREQ(GetLanguageName(1), "ENGLISH");
    EXPECT_STREQ(GetLanguageName(11), "PORTUGESE");
    EXPECT_STREQ(GetLanguageName(13), "FINNISH");
    // Numbers outside 0 to 13 give an empty string, not null, on both sides of the range.
    EXPECT_STREQ(GetLanguageName(14), "");
    EXPECT_STREQ(GetLanguageName(-1), "");

    // Each word sets one field and leaves the rest alone. Words are case-sensitive, so "plural" is
    // refused and changes nothing. The result reads language 0, number 1, case 2, gender 2.
    CTextFormat format;
    EXPECT_TRUE(format.ApplyGrammarWord("PLURAL"));
    EXPECT_TRUE(format.ApplyGrammarWord("INDIRECT_OBJECT"));
    EXPECT_TRUE(format.ApplyGrammarWord("NEUTER"));
    EXPECT_FALSE(format.ApplyGrammarWord("plural"));
    EXPECT_EQ(format, CTextFormat(0, 1, 2, 2));
    // Order number, gender, case; zero fields never appear.
    EXPECT_EQ(format.ToText(), "PLURAL|NEUTER|INDIRECT_OBJECT");
    EXPECT_EQ(CTextFormat(5, 0, 1, 0).ToText(), "DIRECT_OBJECT");
    EXPECT_EQ(CTextFormat(5, 0, 0, 0).ToText(), "");
    // Values without a word, here 7 and -3, are left out like zero. The language has no part in
    // this text either, as the two lines above show.
    EXPECT_EQ(CTextFormat(0, 7, -3, 0).ToText(), "");
}

TEST_F(TextTest, RowsAndColumns)
{
    // Field 0 is the key and the language number is the index of the text field, so language 2
    // takes "fra" from the first row.
    const auto rows = CTextDatabase::SplitRows("A;eng;fra\nB\nC;only\r\n;x", 2);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], std::make_pair(std::string("A"), std::string("fra")));
    EXPECT_EQ(rows[1], std::make_pair(std::string("B"), std::string()));
    // Too few fields: the empty text; the carriage return belongs to the last field.
    EXPECT_EQ(rows[2], std::make_pair(std::string("C"), std::string()));
    // Rows end at the line feed alone, so the carriage return of a "\r\n" file stays in the last
    // field.
    EXPECT_EQ(CTextDatabase::SplitRows("C;only\r\n", 1)[0].second, "only\r");
    EXPECT_EQ(rows[3], std::make_pair(std::string(), std::string()));
    // A trailing newline leaves one empty row; language 0 takes no column.
    EXPECT_EQ(CTextDatabase::SplitRows("A;eng\n", 1).size(), 2u);
    EXPECT_EQ(CTextDatabase::SplitRows("A;eng", 0)[0].second, "");
    // A negative language is treated like language 0 and yields empty texts.
    EXPECT_EQ(CTextDatabase::SplitRows("A;eng", -4)[0].second, "");
}

TEST_F(TextTest, BuildLogsDuplicatesAndEmptyTexts)
{
    // One row for each case: a row starting with "#" that is skipped, a key with an empty cell, a
    // row without any semicolon, and a second KEY that is logged and dropped. The final newline
    // leaves an empty row.
    const std::string table = "#comment;ignored\n"
                              "KEY;first\n"
                              "EMPTY;\n"
                              "WHOLE ROW\n"
                              "KEY;second\n";
    CTextDatabase::SetInstance(CTextDatabase::Build(table, 1));

    EXPECT_EQ(CountLogged(LOG_CATEGORY_KERNEL_RELEASE, "Create table\n"), 1);
    EXPECT_EQ(CountLogged(LOG_CATEGORY_KERNEL_RELEASE, "Create text database\n"), 1);
    EXPECT_EQ(CountLogged(LOG_CATEGORY_TEXT_WARNINGS, "Text-log for language: ENGLISH\n\n"), 1);
    EXPECT_EQ(CountLogged(LOG_CATEGORY_TEXT_WARNINGS, "Duplicate text-key \"KEY\".\n"), 1);
    EXPECT_EQ(CountLogged(LOG_CATEGORY_TEXT_WARNINGS, "Empty key \"EMPTY\" found.\n"), 1);
    EXPECT_EQ(CountLogged(LOG_CATEGORY_TEXT_WARNINGS, "Empty key \"WHOLE ROW\" found.\n"), 1);
    // The empty row after the last newline: logged once, adds nothing.
    EXPECT_EQ(CountLogged(LOG_CATEGORY_TEXT_WARNINGS, "Empty key \"\" found.\n"), 1);
    EXPECT_EQ(CTextDatabase::Get().GetEmptyKeyEntry().GetVariantCount(), 0u);
    EXPECT_EQ(CountLogged(LOG_CATEGORY_TEXT_WARNINGS, "\n\n" + std::string(59, '*') + "\n\n\n"), 1);

    // Cleared so that the check at the end covers rendering alone: falling back to the key as text
    // logs nothing.
    m_Log.clear();
    EXPECT_EQ(Render("KEY"), "first");
    EXPECT_EQ(Render("EMPTY"), "EMPTY");
    EXPECT_EQ(Render("WHOLE ROW"), "WHOLE ROW");
    EXPECT_EQ(Render("#comment"), "#comment");
    EXPECT_EQ(CTextDatabase::Get().GetKeyCount(), 4u);  // KEY, EMPTY, WHOLE ROW, and now #comment
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(TextTest, ManyKeysKeepTheFirstDefinition)
{
    // Enough keys that a look-up walking long chains would take many seconds
    // to build the table.
    constexpr int COUNT = 200000;
    std::string table;
    for (int i = 0; i < COUNT; ++i)
        table += "K" + std::to_string(i) + ";text " + std::to_string(i) + "\n";
    // Repeats one early key and the very last one. Both must be recognised as duplicates, so the
    // key count stays at COUNT and the first texts win.
    table += "K7;later\nK" + std::to_string(COUNT - 1) + ";later\n";
    CTextDatabase::SetInstance(CTextDatabase::Build(table, 1));

    EXPECT_EQ(CTextDatabase::Get().GetKeyCount(), static_cast<std::size_t>(COUNT));
    EXPECT_EQ(Render("K0"), "text 0");
    EXPECT_EQ(Render("K7"), "text 7");
    EXPECT_EQ(Render("K123456"), "text 123456");
    EXPECT_EQ(Render("K" + std::to_string(COUNT - 1)), "text " + std::to_string(COUNT - 1));
    EXPECT_EQ(CountLogged(LOG_CATEGORY_TEXT_WARNINGS, "Duplicate text-key \"K7\".\n"), 1);
}

TEST_F(TextTest, LanguageColumnsAndLanguageZero)
{
    const std::string table = "HELLO;Hello;Bonjour\nBYE;Bye\n";
    Use(table, 2);
    EXPECT_EQ(Render("HELLO", CTextFormat(2, 0, 0, 0)), "Bonjour");
    // BYE has no third field, so its text in language 2 is empty and the key is shown instead.
    EXPECT_EQ(Render("BYE", CTextFormat(2, 0, 0, 0)), "BYE");
    // With language 0 no column is read, so even HELLO, which has texts in the table, renders as
    // its key.
    Use(table, 0);
    EXPECT_EQ(Render("HELLO", CTextFormat(0, 0, 0, 0)), "HELLO");
    EXPECT_EQ(Render("BYE", CTextFormat(1, 0, 0, 0)), "BYE");
}

TEST_F(TextTest, CellConversionAndEscapeBytes)
{
    // The doubled backslashes put a real backslash in the cell. Backslash and n become a newline,
    // backslash and t stay as two characters, and a lone backslash at the end of a cell is kept.
    CTextDatabase& database = Use("LINES;a\\nb\nTAB;a\\tb\nLONE;a\\\nCOLOUR;\xA7Rred\xA7W and \xA3icon \xE9t\xE9\n");
    EXPECT_EQ(Render("LINES"), "a\nb");
    EXPECT_EQ(Render("TAB"), "a\\tb");
    EXPECT_EQ(Render("LONE"), "a\\");
    // Colour and icon escapes and other high bytes are plain text.
    EXPECT_EQ(Render("COLOUR"), "\xA7Rred\xA7W and \xA3icon \xE9t\xE9");
    ASSERT_NE(database.FindEntry("COLOUR"), nullptr);
    // A single literal piece shows that these bytes do not split the text the way "$", 0x80 and
    // 0xBD do.
    EXPECT_EQ(Kinds(database.FindEntry("COLOUR")->GetVariant(0).GetTemplate()), "L");

    // A cell far beyond any fixed buffer is kept whole.
    const std::string longText(10000, 'x');
    Use("LONG;" + longText + "\n");
    EXPECT_EQ(Render("LONG"), longText);
}

TEST_F(TextTest, VariantsAndGrammarMarks)
{
    CTextDatabase& database = Use("PAIR;one~two\xBDPLURAL\n"
                                  "GENDER;x\xBD" "FOO|FEMININE\n"
                                  "OVERRIDE;y\xBDPLURAL|SINGULAR|DIRECT_OBJECT\n"
                                  "INTAG;$A~B$\n"
                                  "TRAILING;a~\n"
                                  "MARKTAG;$A\xBDPLURAL$\n");
    const CTextEntry* pair = database.FindEntry("PAIR");
    ASSERT_NE(pair, nullptr);
    ASSERT_EQ(pair->GetVariantCount(), 2u);
    // The variants take language 1 from the table, although no cell names a language; the marks
    // fill in the other fields.
    EXPECT_EQ(pair->GetVariant(0).GetFormat(), CTextFormat(1, 0, 0, 0));
    EXPECT_EQ(pair->GetVariant(1).GetFormat(), CTextFormat(1, 1, 0, 0));
    // The source text of a variant excludes its grammar mark.
    EXPECT_EQ(pair->GetVariant(1).GetTemplate().GetSourceText(), "two");

    // FOO is not a grammar word and is passed over, and FEMININE after it still counts.
    EXPECT_EQ(database.FindEntry("GENDER")->GetVariant(0).GetFormat(), CTextFormat(1, 0, 0, 1));
    // PLURAL and SINGULAR set the same field, so the later one wins and the number ends as 0.
    // DIRECT_OBJECT sets the case on its own.
    EXPECT_EQ(database.FindEntry("OVERRIDE")->GetVariant(0).GetFormat(), CTextFormat(1, 0, 1, 0));
    // "~" and 0xBD inside a tag do not cut.
    EXPECT_EQ(database.FindEntry("INTAG")->GetVariantCount(), 1u);
    EXPECT_EQ(database.FindEntry("MARKTAG")->GetVariantCount(), 1u);
    EXPECT_EQ(database.FindEntry("MARKTAG")->GetVariant(0).GetFormat(), CTextFormat(1, 0, 0, 0));
    const CTextEntry* trailing = database.FindEntry("TRAILING");
    // The "~" at the end still starts a second variant, which is empty and has no pieces.
    ASSERT_EQ(trailing->GetVariantCount(), 2u);
    EXPECT_EQ(trailing->GetVariant(1).GetTemplate().GetPieceCount(), 0u);
}

TEST_F(TextTest, TemplatePieces)
{
    // The source text is not always the input. "$N:d$" has no percent sign and becomes a fixed
    // literal; an agreement tag drops its format, so "$N:%d#NOUN$" turns into "$N#NOUN$"; empty
    // tags leave no piece at all. A backslash keeps "$" from opening a tag but not from closing
    // one, and it stays in the text.
    const struct
    {
        const char* text;
        const char* kinds;
        const char* source;
    } cases[] = {
        {"Total: $N$ units", "LPL", "Total: $N$ units"},
        {"$N:%d$", "F", "$N:%d$"},
        {"$N:d$", "L", "UNKNOWN TEXT FORMAT"},
        {"$ADJ#NOUN$", "A", "$ADJ#NOUN$"},
        {"$N:%d#NOUN$", "A", "$N#NOUN$"},
        {"$$", "", ""},
        {"\x80\x80", "", ""},
        {"a\x80men|PLURAL|FEMININE\x80z", "LWL", "a\x80men|PLURAL|FEMININE\x80z"},
        {"\xBDword\xBD", "W", "word"},
        {"\x80|PLURAL\x80", "", ""},
        {"\\$N cost", "L", "\\$N cost"},
        {"$A\\$", "P", "$A\\$"},
    };
    for (const auto& c : cases)
    {
        const CTextTemplate parsed = CTextTemplate::Parse(c.text, nullptr);
        EXPECT_EQ(Kinds(parsed), c.kinds) << c.text;
        EXPECT_EQ(parsed.GetSourceText(), c.source) << c.text;
    }
    // None of the cases logs anything, not even the one that yields UNKNOWN TEXT FORMAT.
    EXPECT_TRUE(m_Log.empty());

    const CTextTemplate split = CTextTemplate::Parse("Total: $N$ units", nullptr);
    EXPECT_EQ(dynamic_cast<const CLiteralTextPiece&>(split.GetPiece(0)).GetText(), "Total: ");
    EXPECT_EQ(dynamic_cast<const CParameterTextPiece&>(split.GetPiece(1)).GetName(), "N");
    EXPECT_EQ(dynamic_cast<const CLiteralTextPiece&>(split.GetPiece(2)).GetText(), " units");

    const CTextTemplate word = CTextTemplate::Parse("\x80men|PLURAL|FEMININE\x80", nullptr);
    // Marks inside a word tag describe the word and leave the language at 0: number 1 for PLURAL,
    // gender 1 for FEMININE.
    EXPECT_EQ(word.GetPiece(0).GetGrammaticalFormat(), CTextFormat(0, 1, 0, 1));
}

TEST_F(TextTest, UnclosedTagBecomesLiteralAndIsLogged)
{
    // The text before the tag and the text inside it stay separate literals, and the opening "$"
    // is lost.
    const CTextTemplate parsed = CTextTemplate::Parse("abc $N", nullptr);
    ASSERT_EQ(Kinds(parsed), "LL");
    EXPECT_EQ(dynamic_cast<const CLiteralTextPiece&>(parsed.GetPiece(0)).GetText(), "abc ");
    EXPECT_EQ(dynamic_cast<const CLiteralTextPiece&>(parsed.GetPiece(1)).GetText(), "N");
    EXPECT_EQ(CountLogged(LOG_CATEGORY_VALKENRATH_ERROR, "TEXT ERROR: The tag for $N  \n"), 1);

    m_Log.clear();
    // With nothing after the "$" there is no tag text to keep, so one literal remains and no error
    // is logged.
    EXPECT_EQ(Kinds(CTextTemplate::Parse("abc $", nullptr)), "L");
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(TextTest, FindKeyAndEntries)
{
    CTextDatabase& database = Use("Alpha;A\n");
    // FindKey returns a pointer to the key text, and null for an unknown, differently cased, empty
    // or null key.
    ASSERT_NE(database.FindKey("Alpha"), nullptr);
    EXPECT_EQ(*database.FindKey("Alpha"), "Alpha");
    EXPECT_EQ(database.FindKey("alpha"), nullptr);
    EXPECT_EQ(database.FindKey(""), nullptr);
    EXPECT_EQ(database.FindKey(nullptr), nullptr);
    // The empty key has an entry of its own, which FindKey does not report.
    EXPECT_EQ(&database.FindOrCreateEntry(""), &database.GetEmptyKeyEntry());
    EXPECT_EQ(&database.FindOrCreateEntry("Alpha"), database.FindEntry("Alpha"));

    // Many keys in the same table stay reachable.
    std::string table;
    for (int i = 0; i < 3000; ++i)
        table += "K" + std::to_string(i) + ";v" + std::to_string(i) + "\n";
    // Use installs a new database, so the checks below go through Get() and not through the
    // reference taken above. A count of exactly 3000 shows that Alpha is gone.
    Use(table);
    EXPECT_EQ(CTextDatabase::Get().GetKeyCount(), 3000u);
    EXPECT_EQ(Render("K0"), "v0");
    EXPECT_EQ(Render("K2999"), "v2999");
}

// Adds a mounted temporary folder to the text fixture, so that table files written by a test can
// be found under paths such as "localisation/a.csv".
class TextLoadTest : public TextTest
{
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        ASSERT_TRUE(m_Folder.IsMade());
        m_Root = m_Folder.GetPath();
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
        ASSERT_TRUE(CVirtualFileSystem::Mount(m_Root.string()));
    }

    void TearDown() override
    {
        // The reverse of SetUp: the file system goes first, then the state of the base fixture.
        CVirtualFileSystem::Shutdown();
        TextTest::TearDown();
    }

    void Write(const std::string& path, const std::string& bytes)
    {
        const std::filesystem::path full = m_Root / path;
        std::filesystem::create_directories(full.parent_path());
        // Binary mode and writing the string by its length keep zero bytes and line ends exactly
        // as the test gave them.
        std::ofstream out(full, std::ios::binary);
        out << bytes;
    }

    CTempFolder m_Folder{"text_test"};
    std::filesystem::path m_Root;
};

TEST_F(TextLoadTest, GathersDefaultAndModTables)
{
    // Without an added newline, the last row of this file would run into the first row of b.csv.
    // The expected strings below show one after "from a".
    Write("localisation/a.csv", "A;default a\nSHARED;from a");  // no final newline
    Write("localisation/b.csv", "B;default b\n");
    Write("localisation/notes.txt", "N;not a table\n");
    Write("mod/loc/b.csv", "B;mod b\n");
    Write("mod/loc/c.csv", "SHARED;from mod c\n");

    STextTableFolders folders;
    folders.m_ModPath = "mod/loc";

    folders.m_Mode = STextTableFolders::MODE_DEFAULT_ONLY;
    EXPECT_EQ(CTextDatabase::GatherTables(folders), "A;default a\nSHARED;from a\nB;default b\n");
    // In this mode the default folder is left out entirely, so SHARED has the mod's text.
    folders.m_Mode = STextTableFolders::MODE_MOD_ONLY;
    EXPECT_EQ(CTextDatabase::GatherTables(folders), "B;mod b\nSHARED;from mod c\n");

    // Both: the mod's b.csv replaces the default one; defaults come first, so
    // a key of both (SHARED) keeps the default text.
    folders.m_Mode = 7;
    EXPECT_EQ(CTextDatabase::GatherTables(folders), "A;default a\nSHARED;from a\nB;mod b\nSHARED;from mod c\n");
    ASSERT_TRUE(CTextDatabase::Load(folders, 1));
    EXPECT_EQ(Render("A"), "default a");
    EXPECT_EQ(Render("B"), "mod b");
    EXPECT_EQ(Render("SHARED"), "from a");
    // The .txt file was not gathered, so N is an unknown key and renders as itself.
    EXPECT_EQ(Render("N"), "N");
    EXPECT_EQ(CountLogged(LOG_CATEGORY_TEXT_WARNINGS, "Duplicate text-key \"SHARED\".\n"), 1);
}

TEST_F(TextLoadTest, ZeroByteCutsOnlyItsOwnTable)
{
    static const char TABLE[] = "A;first\nBROKEN;x\0y;z\nLOST;gone\n";
    // The length is passed because the array holds a zero byte in the middle, where a plain C
    // string would end. One is taken off for the terminating zero.
    Write("localisation/a.csv", std::string(TABLE, sizeof(TABLE) - 1));
    Write("localisation/b.csv", "B;second\n");
    ASSERT_TRUE(CTextDatabase::Load(STextTableFolders(), 1));
    EXPECT_EQ(Render("A"), "first");
    EXPECT_EQ(Render("BROKEN"), "x");
    // The row lies after the zero byte in a.csv and is dropped, while b.csv is still read from its
    // beginning. Offset 16 in the message is the 8 bytes of "A;first\n" plus the 8 of "BROKEN;x".
    EXPECT_EQ(Render("LOST"), "LOST");
    EXPECT_EQ(Render("B"), "second");
    EXPECT_EQ(CountLogged(LOG_CATEGORY_ERROR,
                          "Text table localisation/a.csv holds a zero byte at offset 16; the rest of it is ignored.\n"),
              1);
}

TEST_F(TextLoadTest, NoTablesIsAFailureAndKeepsTheDatabase)
{
    Use("KEEP;kept\n");
    Write("localisation/readme.txt", "nothing here\n");
    // A load that finds no table returns false and leaves the installed database in place, so KEEP
    // can still be rendered.
    EXPECT_FALSE(CTextDatabase::Load(STextTableFolders(), 1));
    EXPECT_EQ(Render("KEEP"), "kept");

    STextTableFolders modOnly;
    modOnly.m_Mode = STextTableFolders::MODE_MOD_ONLY;  // no mod path set
    EXPECT_FALSE(CTextDatabase::Load(modOnly, 1));
}

TEST_F(TextLoadTest, EmptyTableStillCountsAsText)
{
    Write("localisation/empty.csv", "");
    // The newline added after each table makes a found but empty file differ from finding no file,
    // which is what lets the load below succeed.
    EXPECT_EQ(CTextDatabase::GatherTables(STextTableFolders()), "\n");
    EXPECT_TRUE(CTextDatabase::Load(STextTableFolders(), 1));
}
