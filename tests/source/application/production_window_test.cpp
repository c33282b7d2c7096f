// The production screen in a real window on the tiny generated world, worked
// with the mouse through SDL's queue: the top bar's button opens it (its
// frame against a golden picture), a drag of a slider moves it and the
// others follow, a queue row's buttons move and cancel a
// construction, and the close button closes the screen and posts the
// distribution; the build panels order brigades and open a ship's models,
// the confirmation orders a convoy, and the division designer loads a
// template, takes brigades from its picker, saves and orders the division;
// a convoy row opens its details, the settings make a convoy between two
// picked ports, and a trade row's cancel ends the agreement.
// Needs a display (the CTest entry runs it under Xvfb) and
// skips without one; with KORVANE_WRITE_GOLDEN set the golden picture is
// written anew.

#include "application/in_game_idler.h"
#include "application/map_camera.h"
#include "application/orv_application.h"
#include "application/orv_dialog.h"
#include "commands/queue_commands.h"
#include "commands/set_automation_command.h"
#include "country/convoy.h"
#include "country/country.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/trade_route.h"
#include "country/distribution_setting.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "graphics/2d_object.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "gui/button.h"
#include "gui/labelled_button.h"
#include "gui/list_box.h"
#include "gui/scrollbar.h"
#include "gui/sprite_button.h"
#include "gui/window.h"
#include "net/session.h"
#include "platform/sdl_window.h"
#include "rules/goods_keys.h"
#include "screens/country_view.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "screens/production/brigade_builder.h"
#include "screens/production/build_queue_entry.h"
#include "screens/production/build_runs.h"
#include "screens/production/build_type_entry.h"
#include "screens/production/confirm_build.h"
#include "screens/production/convoy_creation_window.h"
#include "screens/production/convoy_details.h"
#include "screens/production/convoy_entry.h"
#include "screens/production/convoy_settings.h"
#include "screens/production/trade_item.h"
#include "screens/production/divisiondesigner/brigade_picker.h"
#include "screens/production/divisiondesigner/division_designer.h"
#include "screens/production/ship_builder.h"
#include "screens/production/economy_slider.h"
#include "screens/production/production_sliders.h"
#include "screens/production/production_view.h"
#include "screens/standard_post_confirm.h"
#include "screens/top_bar.h"
#include "support/golden_frame.h"
#include "support/pushed_mouse.h"
#include "support/in_game_window_suite.h"
#include "units/construction.h"
#include "units/division_template.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <memory>
#include <numeric>
#include <string>

namespace
{
class ProductionWindow : public TInGameWindowSuite<ProductionWindow>
{
public:
    static constexpr const char* USER_FOLDER = "production_window_user";
    static constexpr bool READ_TEXTS = true;

protected:
    void Click(const CGuiObject* element, const char* what) const
    {
        const SGuiPoint at = RestOn(element);
        ASSERT_NE(at.m_X, 0) << "the pointer reaches " << what;
        PushClick(GetSdlWindow(), at);
        RunFrames(3);
    }
    // The confirmation in front answered by a click on its agree button.
    void AgreeToFrontDialog() const
    {
        COrvDialog* dialog = m_InGame->FindFrontDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dynamic_cast<CStandardPostConfirm*>(dialog), nullptr) << typeid(*dialog).name();
        Click(dialog->GetWindow()->GetAgreeButton(), "the agree button");
    }
    // The slider's button dragged to the right with the mouse.
    static bool DragRight(const CEconomySlider& slider, int pixels)
    {
        return slider.GetBar() != nullptr && DragKnobRight(*slider.GetBar(), pixels);
    }
    // The player runs production by hand, the game runs and the screen is open.
    void OpenScreenByHand() const
    {
        CHumanPlayer* player = Player();
        ASSERT_NE(player, nullptr);
        if (player->GetAutomation(CProductionView::AUTOMATION_ENTRY) != 0)
        {
            m_InGame->GetSession()->PostCommand(std::make_unique<CSetAutomationCommand>(
                CSetAutomationCommand::ForEntry(CProductionView::AUTOMATION_ENTRY, 0)));
            RunFrames(3);
        }
        if (m_InGame->IsPaused())
            m_InGame->TogglePause();
        const CCountryView* view = m_InGame->GetCountryView(CInGameIdler::PRODUCTION_SCREEN);
        if (view != nullptr && !view->IsOpen())
            Click(m_InGame->GetTopBar()->GetWindow()->FindButton("topbarbutton_prod"), "the production button");
    }
    // A frame drawn with the pointer in the corner, read back.
    bool DrawWithPointerAway(std::vector<std::uint8_t>& pixels, int& width, int& height) const
    {
        PushMotion(GetSdlWindow(), {4, SCREEN_HEIGHT - 4});
        RunFrames(2);
        m_InGame->DrawFrame();
        return s_App->GetGraphics()->GetDevice()->ReadFrame(pixels, width, height);
    }
    CHumanPlayer* Player() const
    {
        const CSession* session = m_InGame->GetSession();
        for (CHumanPlayer& player : CCurrentGameState::Get().GetHumanPlayers())
            if (session != nullptr && player.GetId() == session->GetMachineId())
                return &player;
        return nullptr;
    }
};
} // namespace

TEST_F(ProductionWindow, TheTopBarOpensTheScreenWhoseSlidersQueueAndCloseAnswerTheMouse)
{
    CHumanPlayer* player = Player();
    ASSERT_NE(player, nullptr);
    if (player->GetAutomation(CProductionView::AUTOMATION_ENTRY) != 0)
    {
        m_InGame->GetSession()->PostCommand(std::make_unique<CSetAutomationCommand>(
            CSetAutomationCommand::ForEntry(CProductionView::AUTOMATION_ENTRY, 0)));
        RunFrames(3);
    }
    ASSERT_EQ(player->GetAutomation(CProductionView::AUTOMATION_ENTRY), 0) << "the player runs production";
    if (!m_InGame->IsPaused())
        m_InGame->TogglePause();
    CCountry* country = m_InGame->GetPlayerTag().GetCountry();
    ASSERT_NE(country, nullptr);
    for (int order = 0; order < 2; ++order)
    {
        auto convoy = std::make_unique<CConvoyConstruction>(order == 1);
        convoy->SetSize(order + 2);
        convoy->SetCost(CFixedPoint::FromRaw(750));
        convoy->SetDuration(CFixedPoint::FromRaw(40000));
        convoy->SetCountry(country->GetTag());
        convoy->CreateId();
        country->AddConstruction(std::move(convoy));
    }
    // The picture shows the IC and shares set here, while the game stands.
    country->SetTotalIC(12);
    const int shares[] = {0, 20, 30, 20, 20, 10};
    for (int setting = 0; setting < CCountry::PRODUCTION_SLIDER_COUNT; ++setting)
        country->GetProductionSlider(setting).SetShare(
            CFixedPoint64::FromRaw(CFixedPoint64::ONE * shares[setting] / 100));
    const CID first = country->GetConstructions().at(country->GetConstructions().size() - 2)->GetId();
    const CID second = country->GetConstructions().back()->GetId();
    const std::size_t orders = country->GetConstructions().size();

    CTopBar* topBar = m_InGame->GetTopBar();
    ASSERT_TRUE(topBar != nullptr && topBar->GetWindow() != nullptr);
    auto* view = dynamic_cast<CProductionView*>(m_InGame->GetCountryView(CInGameIdler::PRODUCTION_SCREEN));
    ASSERT_NE(view, nullptr);
    Click(topBar->GetWindow()->FindButton("topbarbutton_prod"), "the production button");
    ASSERT_TRUE(view->IsOpen());
    {
        PushMotion(GetSdlWindow(), {4, SCREEN_HEIGHT - 4});
        RunFrames(2);
        // The map shows through the screen: the camera looks past its edge
        // while the frame is drawn, and goes back after.
        CMapCamera& camera = *m_InGame->GetCamera();
        const float cameraX = camera.GetTargetX();
        const float cameraZ = camera.GetTargetZ();
        camera.JumpTo(64.0f, -4000.0f);
        m_InGame->DrawFrame();
        camera.JumpTo(cameraX, cameraZ);
        std::vector<std::uint8_t> pixels;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(s_App->GetGraphics()->GetDevice()->ReadFrame(pixels, width, height));
        // The sliders' titles, and the production slider's bar at its share
        // of the IC set above (the needs follow the running game).
        const CWindow* top = view->GetSliders().GetSliders().front()->GetWindow();
        const CWindow* bar = view->GetSliders().FindSetting(PRODUCTION_SLIDER_PRODUCTION)->GetWindow();
        ASSERT_TRUE(top != nullptr && bar != nullptr);
        const SGuiPoint titles = top->GetLayoutPosition();
        const SGuiPoint slider = bar->GetLayoutPosition();
        const char* gl = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        ASSERT_TRUE(titles.m_X >= 0 && titles.m_Y >= 0 && titles.m_Y + 6 * 40 <= height && slider.m_X + 240 <= width);
        golden_frame::CompareWithGolden(KORVANE_PRODUCTION_GOLDEN_DIR, "production_screen_slider_titles",
                                        golden_frame::Crop(pixels, width, titles.m_X, titles.m_Y, 150, 6 * 40), 150,
                                        6 * 40, gl);
        golden_frame::CompareWithGolden(KORVANE_PRODUCTION_GOLDEN_DIR, "production_screen_slider_bar",
                                        golden_frame::Crop(pixels, width, slider.m_X, slider.m_Y + 16, 240, 20), 240,
                                        20, gl);
    }
    if (m_InGame->IsPaused())
        m_InGame->TogglePause();

    // Dragging the production slider raises it; the others give way, so that the sliders still share the IC.
    CEconomySlider* production = view->GetSliders().FindSetting(PRODUCTION_SLIDER_PRODUCTION);
    ASSERT_NE(production, nullptr);
    const float before = production->GetValue();
    const std::int64_t shareBefore = country->GetProductionSlider(PRODUCTION_SLIDER_PRODUCTION).GetShare().GetRaw();
    ASSERT_TRUE(DragRight(*production, 60)) << "the pointer reaches the slider";
    EXPECT_GT(production->GetValue(), before + 1.0f);
    float sum = 0.0f;
    for (const auto& slider : view->GetSliders().GetSliders())
        sum += slider->GetValue();
    EXPECT_NEAR(sum, static_cast<float>(country->GetTotalIC()), 0.05f);

    // "max_prio" on the last row brings its construction to the front.
    CListBox* queue = view->FindList(CProductionView::BUILD_QUEUE);
    ASSERT_NE(queue, nullptr);
    ASSERT_EQ(queue->GetOptions().size(), orders);
    auto* lastRow = dynamic_cast<CBuildQueueEntry*>(queue->GetOptions().back());
    ASSERT_NE(lastRow, nullptr);
    EXPECT_EQ(lastRow->GetConstructionId(), second);
    Click(lastRow->GetWindow()->FindButton("max_prio"), "max_prio");
    ASSERT_EQ(country->GetConstructions().front()->GetId(), second);
    EXPECT_EQ(queue->GetOptions().front(), lastRow) << "the row moved, not made again";

    // "cancel" asks first; agreed to, the construction goes. The game
    // stands while the question is open, so that no popup of the running
    // game comes in front of it, and runs again for the order.
    PauseGame();
    auto* firstOrderRow = dynamic_cast<CBuildQueueEntry*>(queue->GetOptions().back());
    ASSERT_NE(firstOrderRow, nullptr);
    EXPECT_EQ(firstOrderRow->GetConstructionId(), first);
    Click(firstOrderRow->GetWindow()->FindButton("cancel"), "cancel");
    EXPECT_EQ(country->GetConstructions().size(), orders) << "nothing before the answer";
    AgreeToFrontDialog();
    RunAtTopSpeedUntil([&] { return country->GetConstructions().size() != orders; });
    m_InGame->TogglePause();
    EXPECT_EQ(country->GetConstructions().size(), orders - 1);
    EXPECT_EQ(FindQueuedConstruction(*country, first), nullptr);
    EXPECT_EQ(queue->GetOptions().size(), orders - 1);

    // The close button closes the screen and the distribution changed.
    Click(view->GetWindow()->FindButton(CCountryView::CLOSE_BUTTON), "the close button");
    EXPECT_FALSE(view->IsOpen());
    RunFrames(3);
    EXPECT_GT(country->GetProductionSlider(PRODUCTION_SLIDER_PRODUCTION).GetShare().GetRaw(), shareBefore);
}

namespace
{
// The first row of the panel's list whose type the predicate takes; null for none.
CBuildTypeEntry* FindRow(const CUnitBuildPanel& panel, bool (*takes)(const CSubUnitDefinition&))
{
    const CListBox* list = panel.FindList("queue");
    if (list == nullptr)
        return nullptr;
    for (CStandardlistboxItem* row : list->GetOptions())
        if (auto* entry = dynamic_cast<CBuildTypeEntry*>(row); entry != nullptr && takes(entry->GetType()))
            return entry;
    return nullptr;
}

bool HasChangingTechnology(const CSubUnitDefinition& type)
{
    for (const CTechnology* technology : type.GetUpgradeTechnologies())
        if (technology != nullptr && technology->IsChange())
            return true;
    return false;
}
} // namespace

TEST_F(ProductionWindow, TheBuildPanelsAndTheConfirmationOrderWithTheMouse)
{
    OpenScreenByHand();
    CCountry* country = m_InGame->GetPlayerTag().GetCountry();
    ASSERT_NE(country, nullptr);
    auto* view = dynamic_cast<CProductionView*>(m_InGame->GetCountryView(CInGameIdler::PRODUCTION_SCREEN));
    ASSERT_TRUE(view != nullptr && view->IsOpen());

    // A brigade, three side by side, sorted by cost on the way.
    const std::size_t orders = country->GetConstructions().size();
    Click(view->GetWindow()->FindButton("brig_attach"), "brig_attach");
    CBrigadeBuilder& brigades = view->GetBrigadeBuilder();
    ASSERT_TRUE(brigades.IsVisible());
    EXPECT_FALSE(view->GetWindow()->IsVisible()) << "the panel takes the screen's place";
    CBuildTypeEntry* row = FindRow(brigades, [](const CSubUnitDefinition&) { return true; });
    ASSERT_NE(row, nullptr) << "the country builds brigades";
    Click(row->GetWindow()->FindButton("select"), "a brigade row");
    EXPECT_EQ(brigades.GetSelectedType(), &row->GetType());
    Click(brigades.GetWindow()->FindButton("sort_ic"), "sort_ic");
    Click(brigades.GetWindow()->FindButton("parallell_plus"), "parallell_plus");
    Click(brigades.GetWindow()->FindButton("parallell_plus"), "parallell_plus");
    EXPECT_EQ(brigades.GetRuns().GetParallel(), 3);
    Click(brigades.GetWindow()->FindButton("accept"), "accept");
    RunFrames(4);
    EXPECT_FALSE(brigades.IsVisible());
    EXPECT_TRUE(view->GetWindow()->IsVisible()) << "the screen comes back";
    EXPECT_EQ(country->GetConstructions().size(), orders + 3);
    EXPECT_EQ(view->FindList(CProductionView::BUILD_QUEUE)->GetOptions().size(), orders + 3);

    // The ship panel's model selection, while the game stands and the
    // ship's parts at levels of the test's, whatever research did so far.
    if (!m_InGame->IsPaused())
        m_InGame->TogglePause();
    Click(view->GetWindow()->FindButton("build_ship_button"), "build_ship_button");
    CShipBuilder& ships = view->GetShipBuilder();
    ASSERT_TRUE(ships.IsVisible());
    // The destroyer whatever else research unlocked meanwhile.
    CBuildTypeEntry* shipRow = FindRow(ships, [](const CSubUnitDefinition& type) {
        return type.GetKey() == "destroyer" && HasChangingTechnology(type);
    });
    if (shipRow == nullptr)
        shipRow = FindRow(ships, &HasChangingTechnology);
    ASSERT_NE(shipRow, nullptr) << "a ship whose parts have models";
    for (const CTechnology* technology : shipRow->GetType().GetUpgradeTechnologies())
        country->GetTechnologyStatus().SetLevelUnbounded(*technology, 1);
    Click(shipRow->GetWindow()->FindButton("select"), "a ship row");
    const CListBox* models = ships.GetSelectedWindow()->FindListBox("models");
    ASSERT_TRUE(models != nullptr && !models->GetOptions().empty());
    CGuiObject* modelButton = nullptr;
    for (CStandardlistboxItem* model : models->GetOptions())
        if (auto* button = dynamic_cast<CButton*>(model->GetWindow()->FindButton("select")); button && !button->IsDisabled())
        {
            modelButton = button;
            break;
        }
    ASSERT_NE(modelButton, nullptr);
    Click(modelButton, "a model row");
    ASSERT_TRUE(ships.IsModelSelectionOpen());
    {
        std::vector<std::uint8_t> pixels;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(DrawWithPointerAway(pixels, width, height));
        // The model window stands in the selected ship's window, in the panel.
        SGuiPoint corner{0, 0};
        for (const CWindow* window : {ships.GetWindow(), ships.GetSelectedWindow(), ships.GetModelWindow()})
        {
            corner.m_X = static_cast<std::int16_t>(corner.m_X + window->GetLayoutPosition().m_X);
            corner.m_Y = static_cast<std::int16_t>(corner.m_Y + window->GetLayoutPosition().m_Y);
        }
        ASSERT_TRUE(corner.m_X >= 0 && corner.m_Y >= 0 && corner.m_X + 284 <= width && corner.m_Y + 104 <= height);
        const char* gl = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        // The technology, the levels' names and the mark of the chosen one;
        // the effects' figures follow the running game and stay out. The
        // rows' edges still show a few of those figures' pixels, which move
        // with the game's hours: a small part of the picture may differ. The
        // panel's translucent background shades with the map behind it,
        // which the hours before the pause changed.
        constexpr int RUNNING_FIGURE_CHANNELS = 1500;
        constexpr int MAP_SHADE_STEPS = 6;
        golden_frame::CompareWithGolden(KORVANE_PRODUCTION_GOLDEN_DIR, "ship_model_selection",
                                        golden_frame::Crop(pixels, width, corner.m_X, corner.m_Y, 120, 104), 120,
                                        104, gl, RUNNING_FIGURE_CHANNELS, MAP_SHADE_STEPS);
    }
    Click(ships.GetModelWindow()->FindButton("back_button"), "back_button");
    EXPECT_FALSE(ships.IsModelSelectionOpen());
    Click(ships.GetWindow()->FindButton("cancel"), "cancel");
    EXPECT_FALSE(ships.IsVisible());

    // A convoy through the confirmation; the order runs with the game.
    if (m_InGame->IsPaused())
        m_InGame->TogglePause();
    const std::size_t before = country->GetConstructions().size();
    Click(view->GetWindow()->FindButton("convoy"), "convoy");
    ASSERT_NE(view->GetConfirmBuild(), nullptr);
    Click(view->GetConfirmBuild()->GetWindow()->FindButton("accept"), "the confirmation's accept");
    RunFrames(4);
    EXPECT_EQ(view->GetConfirmBuild(), nullptr) << "the finished confirmation is gone";
    EXPECT_EQ(country->GetConstructions().size(), before + 1);
    Click(view->GetWindow()->FindButton(CCountryView::CLOSE_BUTTON), "the close button");
}

TEST_F(ProductionWindow, TheDivisionDesignerLoadsSavesAndOrdersWithTheMouse)
{
    OpenScreenByHand();
    CCountry* country = m_InGame->GetPlayerTag().GetCountry();
    ASSERT_NE(country, nullptr);
    country->SetManpower(CFixedPoint(100000));
    auto* view = dynamic_cast<CProductionView*>(m_InGame->GetCountryView(CInGameIdler::PRODUCTION_SCREEN));
    ASSERT_TRUE(view != nullptr && view->IsOpen());

    Click(view->GetWindow()->FindButton("build_division_button"), "build_division_button");
    CDivisionDesigner& designer = view->GetDivisionDesigner();
    ASSERT_TRUE(designer.IsVisible());
    ASSERT_TRUE(designer.GetPicker().IsVisible());
    EXPECT_FALSE(view->GetWindow()->IsVisible()) << "the designer takes the screen's place";

    // The first template, its button marked, then three brigades from the picker.
    Click(designer.GetWindow()->FindButton("divdesign_button1"), "divdesign_button1");
    EXPECT_EQ(designer.GetSelectedTemplate(), 0);
    const std::vector<const CSubUnitDefinition*> loaded(designer.GetBrigades().begin(), designer.GetBrigades().end());
    CListBox* picker = designer.GetPicker().FindList();
    ASSERT_TRUE(picker != nullptr && picker->GetOptions().size() >= 3) << "the country builds brigades";
    for (std::size_t row = 0; row < 3; ++row)
        Click(picker->GetOptions()[row]->GetWindow()->FindButton("select"), "a picker row");
    const auto most = static_cast<std::size_t>(country->GetMaxSubUnitsInUnit());
    ASSERT_EQ(designer.GetBrigades().size(), std::min(loaded.size() + 3, most)) << "a full division takes no more";
    {
        if (!m_InGame->IsPaused())
            m_InGame->TogglePause();
        std::vector<std::uint8_t> pixels;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(DrawWithPointerAway(pixels, width, height));
        const SGuiPoint buttons = designer.GetWindow()->FindButton("divdesign_button1")->GetLayoutPosition();
        const SGuiPoint corner{static_cast<std::int16_t>(designer.GetWindow()->GetLayoutPosition().m_X + buttons.m_X),
                               static_cast<std::int16_t>(designer.GetWindow()->GetLayoutPosition().m_Y + buttons.m_Y)};
        constexpr int STRIP_WIDTH = 4 * 82;
        constexpr int STRIP_HEIGHT = 24;
        ASSERT_TRUE(corner.m_X >= 0 && corner.m_Y >= 0 && corner.m_X + STRIP_WIDTH <= width &&
                    corner.m_Y + STRIP_HEIGHT <= height);
        const char* gl = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        golden_frame::CompareWithGolden(KORVANE_PRODUCTION_GOLDEN_DIR, "division_designer_templates",
                                        golden_frame::Crop(pixels, width, corner.m_X, corner.m_Y, STRIP_WIDTH,
                                                           STRIP_HEIGHT),
                                        STRIP_WIDTH, STRIP_HEIGHT, gl);
        m_InGame->TogglePause();
    }

    // The list saved into the template, then one division ordered.
    const std::vector<const CSubUnitDefinition*> designed(designer.GetBrigades().begin(), designer.GetBrigades().end());
    Click(designer.GetWindow()->FindButton("save_template"), "save_template");
    RunFrames(3);
    EXPECT_EQ(country->GetSavedTemplates().front()->GetTypes(), designed);
    const std::size_t orders = country->GetConstructions().size();
    Click(designer.GetWindow()->FindButton("accept"), "accept");
    RunFrames(4);
    EXPECT_FALSE(designer.IsVisible());
    EXPECT_FALSE(designer.GetPicker().IsVisible());
    EXPECT_TRUE(view->GetWindow()->IsVisible()) << "the screen comes back";
    EXPECT_EQ(country->GetConstructions().size(), orders + 1);
    EXPECT_EQ(view->FindList(CProductionView::BUILD_QUEUE)->GetOptions().size(), orders + 1);
    Click(view->GetWindow()->FindButton(CCountryView::CLOSE_BUTTON), "the close button");
}

// A convoy row opens its details, whose plus button moves a transport
// aboard (the panel against a golden picture); the settings open the
// creation window, whose two port picks make a new convoy row; a trade
// row's cancel, agreed to, ends the agreement.
TEST_F(ProductionWindow, ConvoysAndTradesAreRunFromTheirRowsWithTheMouse)
{
    OpenScreenByHand();
    auto* view = dynamic_cast<CProductionView*>(m_InGame->GetCountryView(CInGameIdler::PRODUCTION_SCREEN));
    CCountry* country = m_InGame->GetPlayerTag().GetCountry();
    ASSERT_TRUE(view != nullptr && view->IsOpen() && country != nullptr);
    country->SetTransports(6);
    const int capital = country->GetActingCapital();
    auto made = std::make_unique<CConvoy>(country->GetTag());
    made->SetPorts(capital, capital);
    made->CreateId();
    CConvoy& convoy = country->AddConvoy(std::move(made));
    RunFrames(2);
    CListBox* convoys = view->FindList(CProductionView::CONVOY_QUEUE);
    ASSERT_NE(convoys, nullptr);
    ASSERT_GE(convoys->GetOptions().size(), 1u);
    // The new convoy's row follows the country's other convoys: scrolled into view.
    const auto& rows = convoys->GetOptions();
    const std::size_t index = static_cast<std::size_t>(country->GetConvoys().size() - 1);
    ASSERT_LT(index, rows.size());
    convoys->SetScrollPosition(static_cast<float>(index));
    RunFrames(2);
    auto* row = dynamic_cast<CConvoyEntry*>(rows[index]);
    ASSERT_NE(row, nullptr);
    Click(row->GetWindow()->FindButton("select"), "a convoy row's select");
    CConvoyDetails& details = view->GetConvoyDetails();
    ASSERT_TRUE(details.IsVisible());
    EXPECT_EQ(details.GetConvoy(), &convoy);
    Click(details.GetWindow()->FindButton("transports_plus"), "transports_plus");
    EXPECT_EQ(convoy.GetTransports(), 1);
    {
        std::vector<std::uint8_t> pixels;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(DrawWithPointerAway(pixels, width, height));
        const SGuiPoint corner = details.GetWindow()->GetLayoutPosition();
        ASSERT_TRUE(corner.m_X >= 0 && corner.m_Y >= 0 && corner.m_X + 240 <= width && corner.m_Y + 100 <= height);
        const char* gl = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        golden_frame::CompareWithGolden(KORVANE_PRODUCTION_GOLDEN_DIR, "convoy_details_transports",
                                        golden_frame::Crop(pixels, width, corner.m_X, corner.m_Y + 50, 240, 50), 240,
                                        50, gl);
    }
    Click(details.GetWindow()->FindButton("close"), "the details' close");
    EXPECT_FALSE(details.IsVisible());

    // The automatic resource convoys switched off with their box, and the
    // convoys they made gone, a resource convoy is made by hand.
    Click(view->GetWindow()->FindButton("convoy_button"), "convoy_button");
    CConvoySettings& settings = view->GetConvoySettings();
    ASSERT_TRUE(settings.IsVisible());
    constexpr int AUTO_RESOURCE = 2;
    if (country->GetAutomation(AUTO_RESOURCE))
        Click(settings.GetWindow()->FindCheckBox("auto_resource"), "auto_resource");
    EXPECT_FALSE(country->GetAutomation(AUTO_RESOURCE));
    while (country->GetConvoys().size() > 1)
        country->RemoveConvoy(*country->GetConvoys().front());
    RunFrames(2);
    const auto* resource = dynamic_cast<const CButton*>(settings.GetWindow()->FindButton("create_resource"));
    ASSERT_TRUE(resource != nullptr && !resource->IsDisabled()) << "an overseas port with no convoy";
    Click(resource, "create_resource");
    CConvoyCreationWindow& creation = *settings.GetCreationWindow();
    const std::size_t convoysBefore = country->GetConvoys().size();
    for (int pick = 0; pick < 2; ++pick)
    {
        const CListBox* ports = creation.GetWindow()->FindListBox("list");
        ASSERT_TRUE(ports != nullptr && !ports->GetOptions().empty()) << "a port to pick " << pick;
        Click(ports->GetOptions().front()->GetWindow()->FindButton("select"), "a port row");
    }
    EXPECT_FALSE(creation.GetWindow()->IsVisible());
    RunFrames(3);
    EXPECT_GT(country->GetConvoys().size(), convoysBefore) << "the picked ports have their convoy";
    EXPECT_EQ(convoys->GetOptions().size(), CProductionView::CollectConvoyRows(*country).size())
        << "and the convoy its row";
    settings.Hide();

    // A trade with the next country; its cancel asks, and agreed to, ends it.
    country->ChangeDiplomaticInfluence(CFixedPoint(50));
    const CCountry* partner = CCurrentGameState::Get().GetCountries().at(country->GetTag().GetIndex() == 2 ? 3 : 2);
    auto* route = new CTradeRoute(partner->GetTag(), country->GetTag());
    route->SetTradedFrom(GOODS_METAL, CFixedPoint::FromRaw(2000));
    route->SetTradedTo(GOODS_MONEY, CFixedPoint::FromRaw(1000));
    ASSERT_TRUE(CCurrentGameState::Get().GetDiplomacy().AddRelation(route));
    RunFrames(2);
    const CListBox* trades = view->FindList(CProductionView::TRADE_LIST);
    ASSERT_TRUE(trades != nullptr && trades->GetOptions().size() == 1);
    Click(trades->GetOptions().front()->GetWindow()->FindButton("cancel"), "a trade row's cancel");
    COrvDialog* dialog = m_InGame->FindFrontDialog();
    ASSERT_NE(dynamic_cast<CTradeCancelConfirm*>(dialog), nullptr);
    Click(dialog->GetWindow()->GetAgreeButton(), "the agree button");
    RunFrames(3);
    const CDiplomacyStatus* status = country->GetRelation(partner->GetTag().GetIndex());
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetTradeRoutes().GetSize(), 0);
    EXPECT_TRUE(trades->GetOptions().empty());
}
