/*
 * Builds descriptor text from sample data, reads it back through CDlcDescriptor and compares every
 * field with its sample. It then pins the exact text of both samples and checks that unfit values
 * are refused.
 */
#include "worldgen/dlc_writer.h"

#include "valkenrathlib/persistence/script_test_support.h"
#include "vfs/dlc.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(DlcWriter, SampleDescriptorsReadBackWithoutErrors)
{
    for (const SDescriptorSample& sample : {GetSampleContentPackage(), GetSampleMod()})
    {
        const std::unique_ptr<CReader> reader = script_test::MakeTextReader(BuildDescriptor(sample));
        CDlcDescriptor descriptor;
        descriptor.Read(*reader);
        EXPECT_FALSE(reader->HasErrors()) << sample.m_Name;
        EXPECT_TRUE(descriptor.IsComplete());
        EXPECT_TRUE(descriptor.CheckPaths());
        EXPECT_EQ(descriptor.GetName(), sample.m_Name);
        EXPECT_EQ(descriptor.GetPath(), sample.m_Path);
        EXPECT_EQ(descriptor.GetDependencies(), sample.m_Dependencies);
        EXPECT_EQ(descriptor.GetReplacements(), sample.m_Replacements);
        EXPECT_EQ(descriptor.GetUserFolder(), sample.m_UserFolder);
    }
    // The round trip would accept any layout the reader understands, so the literal text also
    // fixes key order, spacing and quoting.
    EXPECT_EQ(BuildSampleModDescriptor(), "name = \"Sample Mod\"\n"
                                          "path = \"mod/sample_mod\"\n"
                                          "dependencies = { \"Sample Pack\" }\n"
                                          "replace_path = \"events\"\n"
                                          "user_dir = \"sample_mod\"\n");
    EXPECT_EQ(BuildSampleContentPackageDescriptor(), "name = \"Sample Pack\"\npath = \"dlc/sample_pack\"\n");

    SDescriptorSample quoted;
    // Values are written between quotes, one key to a line, so a quote or a line break inside one
    // must throw instead of reaching the text.
    quoted.m_Name = "a \"quote\"";
    EXPECT_THROW(BuildDescriptor(quoted), std::invalid_argument);
    EXPECT_THROW(BuildDirectorySettingsModFile("two\nlines", {}, {}), std::invalid_argument);
}
