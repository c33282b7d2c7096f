/*
 * Checks that a division template, a name with an ordered list of sub-unit types, survives writing
 * and reading, passes over what it can't use, and follows its own rule for names when assigned.
 * The fixture writes a small units folder, mounts it and loads the sub-unit database from it,
 * because a template saves its types by name but holds pointers to the database's definitions in
 * memory. A template is written as the value of its own name, so a reader must step onto that key
 * before Read is called.
 */
#include "units/division_template.h"

#include "source/institutions/institutions_fixture.h"
#include "support/temp_folder.h"
#include "units/subunit_database.h"
#include "vfs/virtual_file_system.h"

#include <filesystem>
#include <fstream>

namespace
{
class DivisionTemplateTest : public CInstitutionsTest
{
protected:
    void SetUp() override
    {
        CInstitutionsTest::SetUp();
        // Drops a database left by an earlier test, so that only the two types below can be found.
        CSubUnitDataBase::DeleteInstance();
        ASSERT_TRUE(m_Folder.IsMade());
        std::filesystem::create_directories(m_Folder.GetPath() / "units");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load looks for it.
        std::ofstream(m_Folder.GetPath() / "units" / "land.txt")
            << "infantry_brigade = { type = land }\nartillery_brigade = { type = land }\n";
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
        ASSERT_TRUE(CVirtualFileSystem::Mount(m_Folder.GetPath().string()));
        CSubUnitDataBase::GetInstance().Load(Reader(""), Reader(""));
    }
    void TearDown() override
    {
        CSubUnitDataBase::DeleteInstance();
        // TearDown also runs when an assertion ended SetUp early, so the file system may not be
        // up.
        if (CVirtualFileSystem::IsInitialised())
            CVirtualFileSystem::Shutdown();
        CInstitutionsTest::TearDown();
    }

    static const CSubUnitDefinition& Type(const char* name)
    {
        return *CSubUnitDataBase::GetInstance().FindByName(name);
    }

    static std::string WriteTemplate(const CDivisionTemplate& division, int mode)
    {
        return script_test::WriteToMemory(mode, [&](CWriter& writer) { writer.WriteMember(division.GetName(), division); });
    }

    CTempFolder m_Folder{"division_template_test"};
};
} // namespace

TEST_F(DivisionTemplateTest, SavedAsNameAndTypeListAndReadBack)
{
    CDivisionTemplate division("PW_TEMPLATE_3");
    division.AddType(Type("infantry_brigade"));
    division.AddType(Type("infantry_brigade"));
    division.AddType(Type("artillery_brigade"));
    EXPECT_EQ(WriteTemplate(division, CStream::TYPE_TEXT),
              "PW_TEMPLATE_3={infantry_brigade infantry_brigade artillery_brigade }\n");
    EXPECT_EQ(WriteTemplate(CDivisionTemplate("PW_TEMPLATE_0"), CStream::TYPE_TEXT), "PW_TEMPLATE_0={}\n");

    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        const std::string first = WriteTemplate(division, mode);
        std::unique_ptr<CReader> reader =
            mode == CStream::TYPE_BINARY ? script_test::MakeBinaryReader(first) : script_test::MakeTextReader(first);
        ASSERT_TRUE(reader->NextMember());
        // The name comes from the key, since Read takes only the list. It is copied first because
        // Read moves the reader on.
        CDivisionTemplate read{std::string(reader->GetKeyText())};
        read.Read(*reader);
        // The lists hold pointers, so equality means the same database entries in the same order.
        EXPECT_EQ(read.GetTypes(), division.GetTypes());
        EXPECT_EQ(WriteTemplate(read, mode), first);
    }
}

TEST_F(DivisionTemplateTest, UnknownTypesAndNestedBlocksArePassedOver)
{
    // No loaded type is called retired_brigade, and the nested block and the stray equals sign are
    // no names, so two of the entries remain.
    std::unique_ptr<CReader> reader =
        script_test::MakeTextReader("a = { retired_brigade infantry_brigade { x } = artillery_brigade } b = { }");
    ASSERT_TRUE(reader->NextMember());
    CDivisionTemplate read("a");
    read.Read(*reader);
    ASSERT_EQ(read.GetTypes().size(), 2u);
    EXPECT_EQ(read.GetTypes()[0], &Type("infantry_brigade"));
    EXPECT_EQ(read.GetTypes()[1], &Type("artillery_brigade"));
    // The block's "}" was taken: the next template follows.
    ASSERT_TRUE(reader->NextMember());
    EXPECT_EQ(reader->GetKeyText(), "b");
}

TEST_F(DivisionTemplateTest, AssignmentKeepsAShortName)
{
    CDivisionTemplate source("X");
    source.AddType(Type("artillery_brigade"));
    CDivisionTemplate target("PW_TEMPLATE_5");
    target.AddType(Type("infantry_brigade"));
    target.AddType(Type("infantry_brigade"));
    // The one-letter name is not taken over, but the type list is replaced whole: two infantry
    // entries become one artillery entry.
    target = source;
    EXPECT_EQ(target.GetName(), "PW_TEMPLATE_5");
    EXPECT_EQ(target.GetTypes(), source.GetTypes());
    target = CDivisionTemplate("Mountain");
    EXPECT_EQ(target.GetName(), "Mountain");
    EXPECT_TRUE(target.GetTypes().empty());
    // The copy constructor, unlike assignment, takes even a one-letter name.
    const CDivisionTemplate copy(source);
    EXPECT_EQ(copy.GetName(), "X");
    EXPECT_EQ(copy.GetTypes(), source.GetTypes());
}
