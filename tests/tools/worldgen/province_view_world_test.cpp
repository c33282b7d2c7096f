// The generated worlds' province window rows: interface/province_view.gui
// read as the game reads the interface, with no error line; every row type
// builds with each element its row looks up, of the kind it is looked up
// as; the pips' sprite has the three frames the rows show; every building
// and adjacency kind has its sprite; and the texts the rows render are
// there.

#include "interface_world_fixture.h"

#include "graphics/object_type_tables.h"
#include "graphics/sprite_type.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/gui_text_box.h"
#include "gui/gui_type.h"
#include "gui/icon.h"
#include "gui/window.h"
#include "screens/province_adj_member.h"
#include "screens/province_allied_item.h"
#include "screens/province_building_member.h"
#include "screens/province_cov_ops_entry.h"
#include "text/localised_text.h"
#include "worldgen/building_writer.h"
#include "worldgen/gui_writer.h"
#include "worldgen/menu_bar_writer.h"
#include "worldgen/province_view_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class ProvinceViewWorldTest : public InterfaceWorldTest
{
protected:
    void SetUp() override
    {
        InterfaceWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        ReadGuiFiles({CORE_GUI_PATH, PROVINCE_VIEW_GUI_PATH});
    }

    CWindow* Build(const char* type)
    {
        const CGuiType* found = m_Gui->FindType(type);
        EXPECT_NE(found, nullptr) << type;
        if (found == nullptr)
            return nullptr;
        EXPECT_EQ(found->GetSourceFile(), PROVINCE_VIEW_GUI_PATH) << type;
        CWindow* window = m_Gui->CreateWindow(type);
        EXPECT_NE(window, nullptr) << type;
        return window;
    }

    const CSpriteType* Sprite(const std::string& name) const
    {
        return dynamic_cast<const CSpriteType*>(m_Graphics->GetTypes().FindSpriteType(name));
    }
};
} // namespace

TEST_P(ProvinceViewWorldTest, EveryRowBuildsWithTheElementsItLooksUp)
{
    if (CWindow* row = Build(CBuildingMember::WINDOW_TYPE))
    {
        EXPECT_NE(row->FindIcon(CBuildingMember::BUTTON), nullptr);
        for (int pip = 0; pip < CBuildingMember::PIP_COUNT; ++pip)
        {
            const CIcon* icon = row->FindIcon("plupp_" + std::to_string(pip));
            ASSERT_NE(icon, nullptr) << pip;
            EXPECT_NE(icon->GetDrawingObject(), nullptr) << pip;
        }
    }
    if (CWindow* row = Build(CAdjMember::WINDOW_TYPE))
    {
        EXPECT_NE(row->FindIcon(CAdjMember::ICON), nullptr);
        EXPECT_NE(row->FindTextBox(CAdjMember::TEXT), nullptr);
    }
    if (CWindow* row = Build(CAlliedItem::WINDOW_TYPE))
    {
        EXPECT_NE(row->FindIcon(CAlliedItem::FLAG), nullptr);
        EXPECT_NE(row->FindTextBox(CAlliedItem::NAME), nullptr);
        EXPECT_NE(row->FindCheckBox(CAlliedItem::CHECK_BOX), nullptr);
    }
    if (CWindow* row = Build(CCovOpsMissionEntry::WINDOW_TYPE))
        EXPECT_NE(dynamic_cast<CButton*>(row->FindButton(CCovOpsMissionEntry::BUTTON)), nullptr);
    if (CWindow* row = Build("prov_claims_entry"))
        EXPECT_NE(row->FindIcon("flag"), nullptr);
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_P(ProvinceViewWorldTest, TheSpritesAndTextsTheRowsNameAreThere)
{
    const CSpriteType* pip = Sprite("GFX_provinceview_plupp");
    ASSERT_NE(pip, nullptr);
    EXPECT_EQ(pip->GetFrameCount(), static_cast<std::uint32_t>(PROVINCE_VIEW_PIP_FRAMES));
    for (const std::string& building : GetBuildingTypeNames())
        EXPECT_NE(Sprite(CBuildingMember::SPRITE_PREFIX + building), nullptr) << building;
    for (const int type : {0, 1, 2, 3})
        for (const bool land : {false, true})
            EXPECT_NE(Sprite(CAdjMember::GetSpriteType(type, land)), nullptr) << type << " " << land;
    for (const char* key : {"COV_OPS_COST", "COV_OPS_COST_LACKING", "COV_OPS_EXECUTE"})
        EXPECT_NE(GetLocalisedText(key), key) << key;
    for (const SLocalisationRow& row : GetProvinceViewTextRows())
        EXPECT_NE(GetLocalisedText(row.m_Key), row.m_Key) << row.m_Key;
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProvinceViewWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
