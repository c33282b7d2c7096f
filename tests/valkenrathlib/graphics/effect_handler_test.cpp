/*
 * Writes small effect files, loads them through the effect handler under a key, and checks the
 * ids, the effects behind them and the lines logged. Ids count from 1 and stay with their key even
 * when compilation fails; GetEffect then gives null until a reload succeeds. Techniques, passes,
 * samplers and semantics are declared in "//@" lines of the effect text, which EffectText puts
 * together. The last test runs a pass on the recording device and reads back the states it set.
 */
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics_fixture.h"

#include <gtest/gtest.h>

using namespace graphics_test;

namespace
{
// A small effect: one technique per name given, each pass drawing with the
// same functions and switching blending on.
std::string EffectText(const std::vector<std::string>& techniques, const std::string& extra = "")
{
    // Techniques are numbered in the order of the names: for {"up", "down"}, "down" is 1. The
    // extra text goes in after the uniforms and before the functions.
    std::string text;
    for (const std::string& name : techniques)
        text += "//@technique " + name + "\n//@pass vs=Vertex fs=Fragment AlphaBlendEnable=1 SrcBlend=SRCALPHA\n";
    text += "//@sampler tex0 unit=0\n//@semantic Wvp WORLDVIEWPROJECTION\nuniform mat4 Wvp;\nuniform sampler2D tex0;\n";
    text += extra;
    text += "void Vertex() { }\nvoid Fragment() { }\n";
    return text;
}

class EffectHandlerTest : public GraphicsFileTest
{
protected:
    bool LoggedStarting(const std::string& start) const
    {
        // Compares only the start of each line, so a test need not know the compiler's message
        // that follows.
        for (const std::string& line : Lines(LOG_CATEGORY_VALKENRATH_ERROR))
            if (line.rfind(start, 0) == 0)
                return true;
        return false;
    }
    CEffectHandler m_Handler;
};
} // namespace

TEST_F(EffectHandlerTest, AKeyIsCompiledOnceWhateverPathComesLater)
{
    WriteBaseText("gfx/FX/circle.fx", EffectText({"up"}));
    WriteBaseText("gfx/FX/other.fx", EffectText({"other"}));
    const int first = m_Handler.LoadEffect("gfx\\FX\\circle.fx", "circle", m_Device);
    // The key "circle" already has an id, so the path is not looked at: effect 1 still has the
    // technique "up" from the first file.
    const int second = m_Handler.LoadEffect("gfx/FX/other.fx", "circle", m_Device);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    ASSERT_NE(m_Handler.GetEffect(1), nullptr);
    EXPECT_EQ(m_Handler.GetEffect(1)->GetTechniqueByName("up"), 0);
    // Neither 0 nor an id not yet given out has an effect; both give null.
    EXPECT_EQ(m_Handler.GetEffect(0), nullptr);
    EXPECT_EQ(m_Handler.GetEffect(2), nullptr);
}

TEST_F(EffectHandlerTest, AFailedCompilationKeepsItsIdUntilAReloadSucceeds)
{
    // The pass names functions that the text does not define, so compilation fails.
    WriteBaseText("gfx/FX/broken.fx", "//@technique up\n//@pass vs=Missing fs=Missing\n");
    WriteBaseText("gfx/FX/good.fx", EffectText({"up"}));
    EXPECT_EQ(m_Handler.LoadEffect("gfx/FX/broken.fx", "broken", m_Device), 1);
    EXPECT_EQ(m_Handler.GetEffect(1), nullptr);
    EXPECT_TRUE(LoggedStarting("D3DXCreateEffectFromFile failed for file: gfx/FX/broken.fx with error: "));
    // The failed effect keeps id 1, so the next key gets 2.
    EXPECT_EQ(m_Handler.LoadEffect("gfx/FX/good.fx", "good", m_Device), 2);
    EXPECT_EQ(m_Handler.LoadEffect("gfx/FX/broken.fx", "broken", m_Device), 1) << "not tried again";
    // Id 1 has no effect at this point, so both calls have to pass over the empty entry.
    m_Handler.OnLostDevice();
    m_Handler.OnResetDevice();

    // A key that was never loaded is refused and gets no entry, as the count of two at the end
    // shows.
    EXPECT_FALSE(m_Handler.ReloadEffect("never", m_Device));
    // A reload that fails keeps the working effect; one that succeeds installs it.
    CShaderEffect* good = m_Handler.GetEffect(2);
    // A technique without a pass or any functions does not compile.
    WriteBaseText("gfx/FX/good.fx", "//@technique up\n");
    EXPECT_FALSE(m_Handler.ReloadEffect("good", m_Device));
    // The same pointer as before: the old effect is replaced only once the new one has compiled.
    EXPECT_EQ(m_Handler.GetEffect(2), good);
    WriteBaseText("gfx/FX/broken.fx", EffectText({"fixed"}));
    // No path is given: the reload reads again the file the key was first loaded from, which now
    // has valid text.
    EXPECT_TRUE(m_Handler.ReloadEffect("broken", m_Device));
    ASSERT_NE(m_Handler.GetEffect(1), nullptr);
    EXPECT_EQ(m_Handler.GetEffect(1)->GetTechniqueByName("fixed"), 0);
    EXPECT_EQ(m_Handler.GetEffects().size(), 2u);
}

TEST_F(EffectHandlerTest, MissingFilesAreFailedCompilationsNotErrorsForTheCaller)
{
    // The caller gets an ordinary id even though the file does not exist; the failure shows only
    // in the null effect and the log.
    EXPECT_EQ(m_Handler.LoadEffect("gfx/FX/none.fx", "none", m_Device), 1);
    EXPECT_EQ(m_Handler.GetEffect(1), nullptr);
    EXPECT_TRUE(LoggedStarting("D3DXCreateEffectFromFile failed for file: gfx/FX/none.fx. Couldn't open file."));
    // Here the file itself exists and only its include is missing, which fails the whole effect in
    // the same way.
    WriteBaseText("gfx/FX/includes.fx", "#include \"absent.fxh\"\n" + EffectText({"up"}));
    EXPECT_EQ(m_Handler.LoadEffect("gfx/FX/includes.fx", "includes", m_Device), 2);
    EXPECT_EQ(m_Handler.GetEffect(2), nullptr);
}

TEST_F(EffectHandlerTest, IncludesResolveAgainstTheTopLevelFolder)
{
    // The top file includes lib/common.fxh, which includes "shared.fxh": that
    // name is looked for beside the top file, not in lib/.
    WriteBaseText("gfx/FX/lib/common.fxh", "#include \"shared.fxh\"\nuniform float FromCommon;\n");
    WriteBaseText("gfx/FX/shared.fxh", "uniform float FromShared;\n");
    // If the name were looked for beside common.fxh, this text would be taken and the effect would
    // fail to compile.
    WriteBaseText("gfx/FX/lib/shared.fxh", "this would not compile\n");
    WriteBaseText("gfx/FX/top.fx", "#include \"lib/common.fxh\"\n" + EffectText({"up"}));
    const int id = m_Handler.LoadEffect("gfx/FX/top.fx", "top", m_Device);
    CShaderEffect* effect = m_Handler.GetEffect(id);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->HasParameter("FromShared"));
    EXPECT_TRUE(effect->HasParameter("FromCommon"));

    struct SCase
    {
        const char* m_Name;
        bool m_Allowed;
    };
    // Names inside the folder pass with either slash. Parent steps, absolute paths, drive letters
    // and the empty name are refused; "lib/../../x" shows that looking at the start of the name is
    // not enough.
    const SCase cases[] = {{"shared.fxh", true}, {"lib/common.fxh", true}, {"lib\\common.fxh", true},
                           {"../secret.fxh", false}, {"lib/../../x", false}, {"/etc/passwd", false},
                           {"C:/x.fxh", false}, {"", false}};
    for (const SCase& c : cases)
    {
        std::string path;
        EXPECT_EQ(CEffectHandler::ResolveIncludeName("gfx/FX/", c.m_Name, path), c.m_Allowed) << c.m_Name;
    }
    // An include that recurses fails the compilation rather than looping.
    WriteBaseText("gfx/FX/loop.fx", "#include \"loop.fx\"\n" + EffectText({"up"}));
    EXPECT_EQ(m_Handler.GetEffect(m_Handler.LoadEffect("gfx/FX/loop.fx", "loop", m_Device)), nullptr);
    // The same rule seen through a load: a refused include name fails the compilation.
    WriteBaseText("gfx/FX/escape.fx", "#include \"../secret.fxh\"\n" + EffectText({"up"}));
    EXPECT_EQ(m_Handler.GetEffect(m_Handler.LoadEffect("gfx/FX/escape.fx", "escape", m_Device)), nullptr);
}

TEST_F(EffectHandlerTest, PassesSetTheirStatesAndEndRestoresThem)
{
    WriteBaseText("gfx/FX/button.fx", EffectText({"up", "down"}));
    CShaderEffect* effect = m_Handler.GetEffect(m_Handler.LoadEffect("gfx/FX/button.fx", "ButtonEffect", m_Device));
    ASSERT_NE(effect, nullptr);
    // The text declares WORLDVIEWPROJECTION; the lookup ignores case and returns the parameter's
    // name, not the semantic.
    EXPECT_EQ(effect->GetParameterBySemantic("WorldViewProjection"), "Wvp");
    EXPECT_EQ(effect->GetParameterBySemantic("worldviewprojection"), "Wvp");
    EXPECT_TRUE(effect->SetTechniqueByName("down"));
    EXPECT_FALSE(effect->SetTechniqueByName("sideways"));
    // The unknown name left the earlier choice of "down" in place.
    EXPECT_EQ(effect->GetCurrentTechnique(), 1);
    // Dropped here so that the records hold only what the pass sets and End restores.
    m_Device.ClearRecords();
    // Begin returns the number of passes, and EffectText gives each technique one.
    ASSERT_EQ(effect->Begin(), 1);
    ASSERT_TRUE(effect->BeginPass(0));
    effect->EndPass();
    effect->End();
    const std::vector<std::string> states = m_Device.GetRecordsStartingWith("RS ");
    // SRCALPHA is recorded as 5. The last two records put back the values from before the pass, 0
    // and 2, in the order in which they were set.
    EXPECT_EQ(states, (std::vector<std::string>{"RS AlphaBlendEnable 1", "RS SrcBlend 5", "RS AlphaBlendEnable 0",
                                                "RS SrcBlend 2"}));
    EXPECT_EQ(m_Device.GetProgram(), nullptr);
}
