// The production licence's request dialog and its design rows.

#include "screens/diplomacy/licence_request_dialog.h"

#include "application/in_game_idler.h"
#include "core/string_helpers.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/licence_technology_action.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/element_texts.h"
#include "gui/gui_type.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/scrollbar.h"
#include "gui/window.h"
#include "institutions/goods_pool.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"

#include <algorithm>

namespace
{
// Index of the money entry in a country's goods pool; ReadPrice reads the actor's raw stock with
// it.
constexpr int MONEY = 2;

// The design's name as the seller builds it now, on one line.
std::string ModelName(const CSubUnitDefinition& design, const CCountryTag& buyer, const CCountryTag& seller)
{
    // A throwaway action is filled with the design only to borrow its model text, so the row shows
    // the same wording as the action. Nothing is posted from it.
    CLicenceTechnologyAction named(buyer, seller);
    named.SetSubunit(&design);
    std::string text = named.GetModelText();
    // One trailing line break at most is cut; the empty check comes first because back() on an
    // empty string is undefined.
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}
} // namespace

// The observer callbacks are set before the box is looked up, so the glue is complete when it is
// attached. Without a window the constructor stops early and m_CheckBox stays null, which is why
// the other methods test it before touching the box.
CTechMember::CTechMember(CInGameIdler& shell, CLicenceTechnologyDialog& dialog, const CSubUnitDefinition& design,
                         const CCountryTag& buyer, const CCountryTag& seller)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_Dialog(dialog), m_Design(design),
      m_Buyer(buyer), m_Seller(seller), m_Glue(this)
{
    m_Glue.m_OnCheck = &CTechMember::Select;
    m_Glue.m_OnUncheck = &CTechMember::OnUntick;
    if (m_Window == nullptr)
        return;
    const std::string sprite = "GFX_counter_" + design.GetKey();
    CGraphics* graphics = shell.GetGraphics();
    // The counter's sprite is replaced only when a sprite type of that name exists; otherwise the
    // icon keeps the one its window gave it.
    if (CIcon* icon = m_Window->FindIcon("counter_type");
        icon != nullptr && graphics != nullptr && graphics->GetTypes().FindSpriteType(sprite) != nullptr)
        icon->ReplaceSprite(sprite);
    SetElementText(*m_Window, "name", ModelName(design, buyer, seller));
    m_CheckBox = m_Window->FindCheckBox(CHECK_BOX);
    if (m_CheckBox != nullptr)
        m_CheckBox->AddObserver(&m_Glue);
    // One unit matches the dialog's starting runs of 1 by 1; later calls come from the dialog's
    // Update with the current product.
    RefreshFor(1);
}

CTechMember::~CTechMember()
{
    Detach();
}

void CTechMember::DestroyWindow()
{
    Detach();
    CStandardlistboxItem::DestroyWindow();
}

// Runs from both DestroyWindow and the destructor. Nulling the pointer makes the second call do
// nothing, and taking the glue off first keeps the box from holding an observer that is about to
// go.
void CTechMember::Detach()
{
    if (m_CheckBox != nullptr)
        m_CheckBox->RemoveObserver(&m_Glue);
    m_CheckBox = nullptr;
}

void CTechMember::Select()
{
    m_Dialog.SelectDesign(*this);
}

// The dialog drops the design first, so both m_Design and the copy of the action are empty before
// the box itself is settled.
void CTechMember::OnUntick()
{
    m_Dialog.ClearDesign();
    Untick();
}

// The silent setter is used so that unticking a row from SelectDesign does not come back through
// OnUntick and clear the design that was just picked.
void CTechMember::Untick()
{
    if (m_CheckBox != nullptr && m_BoxEnabled)
        m_CheckBox->SetCheckedSilently(false);
}

void CTechMember::SetBoxEnabled(bool enabled)
{
    m_BoxEnabled = enabled;
    if (m_CheckBox != nullptr)
        m_CheckBox->SetEnabled(enabled);
}

// Compares raw manpower values and touches the box only when its state has to change. With a raw
// cost of 2000 per unit and 12 units, a buyer holding 23000 gets the box disabled and one holding
// 25000 gets it enabled; at exactly 24000 neither branch runs and the box stays as it was.
void CTechMember::RefreshFor(std::int64_t units)
{
    const CCountry* buyer = m_Buyer.GetCountry();
    if (buyer == nullptr)
        return;
    const std::int64_t cost = CLicenceTechnologyDialog::ManpowerCostRaw(*buyer, m_Design, units);
    const std::int64_t manpower = buyer->GetManpower().GetRaw();
    if (cost > manpower && m_BoxEnabled)
        SetBoxEnabled(false);
    else if (cost < manpower && !m_BoxEnabled)
        SetBoxEnabled(true);
}

STooltip CTechMember::GetTooltip() const
{
    STooltip tooltip;
    const CCountry* buyer = m_Buyer.GetCountry();
    if (!m_BoxEnabled && buyer != nullptr)
    {
        CLocalisedText text("BUYLICENCE_MPCOST");
        // The build cost is raw, in thousandths, and is for a single unit whatever the runs: 2500
        // is shown as 2.5.
        text.SetParameter("COST",
                          FloatToString(static_cast<float>(buyer->GetBuildCostMP(m_Design, false).GetRaw()) / 1000.0f, 1));
        tooltip.m_Texts[0] = text.Format(GetCurrentTextFormat());
    }
    else
        tooltip.m_Texts[0] = m_Design.GetName();
    if (const CCountry* seller = m_Seller.GetCountry())
    {
        // Local storage handed to the seller's lookup; the statistics are turned into text within
        // the same statement, so nothing refers to it after the block.
        CSubUnitDefinition built;
        tooltip.m_Texts[1] = seller->GetEffectiveSubUnitDefinition(m_Design, built).GetStatisticsText("", false);
    }
    return tooltip;
}

// The type check guards all that follows, since GetLicence and GetMutableLicence cast without
// checking. The price is read before the first Refresh so that the texts and the copy start from
// the slider's real position instead of 0.
CLicenceTechnologyDialog::CLicenceTechnologyDialog(CInGameIdler& shell, const CDiplomaticAction& action,
                                                   CDiplomacyView& view)
    : CDiplomaticRequestDialog(shell, action, view, WINDOW_TYPE), m_RunGlue(this)
{
    m_RunGlue.m_OnButtonClicked = &CLicenceTechnologyDialog::OnRunButton;
    if (GetWindow() == nullptr || dynamic_cast<const CLicenceTechnologyAction*>(&GetRequest()) == nullptr)
        return;
    m_RunButtons = HookButtons({"serial_plus", "serial_minus", "paralell_plus", "paralell_minus"}, m_RunGlue);
    m_Price = ReadPrice();
    FillList();
    Refresh();
    CInstantTextBox* debt = GetWindow()->FindInstantTextBox("debt_desc");
    if (debt != nullptr && HasDebtAgreementAtWar())
        debt->SetText("\xA7W" + debt->GetText());
    else
        SetElementShown(debt, false);
}

// The rows hold a reference to this dialog and are deleted here, while its own members are still
// alive, not left for the base class to meet later.
CLicenceTechnologyDialog::~CLicenceTechnologyDialog()
{
    Detach();
    if (CListBox* list = GetList())
        list->DeleteAllRows();
}

void CLicenceTechnologyDialog::Detach()
{
    UnhookButtons(m_RunButtons, m_RunGlue);
}

// An unchecked cast: valid only when the request is a licence action, which the constructor and
// Update test with dynamic_cast before they go on.
const CLicenceTechnologyAction& CLicenceTechnologyDialog::GetLicence() const
{
    return static_cast<const CLicenceTechnologyAction&>(GetRequest());
}

CLicenceTechnologyAction& CLicenceTechnologyDialog::GetMutableLicence()
{
    return static_cast<CLicenceTechnologyAction&>(GetMutableRequest());
}

CListBox* CLicenceTechnologyDialog::GetList() const
{
    return GetWindow() != nullptr ? GetWindow()->FindListBox(LIST) : nullptr;
}

// Works in 64 bits so that position times money cannot overflow 32. A position of 250 with 40000
// raw money gives 250 * 40000 / 1000 = 10000, or 10.0 per unit, if the licence's limit allows it.
// Negative money ends at 0, and the upper clamp comes before the narrowing cast.
std::int32_t CLicenceTechnologyDialog::PriceOf(std::int32_t position, std::int64_t moneyRaw)
{
    const std::int64_t price = std::int64_t{std::clamp(position, 0, 1000)} * moneyRaw / 1000;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(price, 0, CLicenceTechnologyAction::MAX_MONEY_RAW));
}

// A missing slider or an actor without a country gives a price of 0, not an error.
std::int32_t CLicenceTechnologyDialog::ReadPrice() const
{
    const CScrollbar* slider = GetWindow() != nullptr ? GetWindow()->FindScrollbar(MONEY_SLIDER) : nullptr;
    const CCountry* actor = GetRequest().GetActor().GetCountry();
    if (slider == nullptr || actor == nullptr)
        return 0;
    return PriceOf(slider->GetValueThousandths(), actor->GetPool().GetRaw(MONEY));
}

// The result stays raw, in thousandths, so it compares directly with the raw manpower of the
// country: 2000 per unit for 3 serial by 4 parallel runs is 24000.
std::int64_t CLicenceTechnologyDialog::ManpowerCostRaw(const CCountry& country, const CSubUnitDefinition& design,
                                                       std::int64_t units)
{
    return country.GetBuildCostMP(design, false).GetRaw() * units;
}

bool CLicenceTechnologyDialog::IsOffered(const CSubUnitDefinition& design, const CCountry& buyer,
                                         const CCountry& seller)
{
    if (!design.IsValid() || !design.IsBuildable() || !design.AcceptsName(buyer.GetTag().GetTag()))
        return false;
    if (seller.CountMaxUnitsStillBuildable(design) < 1)
        return false;
    // Strength matters only when the buyer could build the design itself. A seller's rating of 8
    // against the buyer's 9 drops the design, while equal ratings keep it. A buyer that cannot
    // build it skips the comparison.
    if (buyer.CountMaxUnitsStillBuildable(design) >= 1)
    {
        CSubUnitDefinition theirs;
        CSubUnitDefinition ours;
        if (seller.GetEffectiveSubUnitDefinition(design, theirs).GetStrengthRating() <
            buyer.GetEffectiveSubUnitDefinition(design, ours).GetStrengthRating())
            return false;
    }
    return !design.IsCapital();
}

// Called once, from the constructor, so the set of offered designs is fixed while the dialog is
// open; Update only refreshes the rows' boxes. Each row added is a CTechMember, and the
// static_casts elsewhere in the dialog rely on that.
void CLicenceTechnologyDialog::FillList()
{
    CListBox* list = GetList();
    const CCountry* buyer = GetRequest().GetActor().GetCountry();
    const CCountry* seller = GetRequest().GetRecipient().GetCountry();
    if (list == nullptr || buyer == nullptr || seller == nullptr)
        return;
    for (CSubUnitDefinition* design : CSubUnitDataBase::GetInstance().GetTypes())
        if (design != nullptr && IsOffered(*design, *buyer, *seller))
            list->AddRow(new CTechMember(GetShell(), *this, *design, GetRequest().GetActor(),
                                         GetRequest().GetRecipient()),
                         false);
    // One layout pass after all rows are in, rather than one for each.
    list->Relayout();
}

void CLicenceTechnologyDialog::EnableButton(const char* name, bool enabled) const
{
    SetButtonEnabled(GetWindow() != nullptr ? GetWindow()->FindButton(name) : nullptr, enabled);
}

// Brings the texts, the run buttons and the copy of the action in line with the members. It leaves
// the rows and the agree button alone; those follow in Update.
void CLicenceTechnologyDialog::Refresh()
{
    if (GetWindow() == nullptr)
        return;
    SetElementText(*GetWindow(), "paralell_value", std::to_string(m_Parallel));
    SetElementText(*GetWindow(), "serial_value", std::to_string(m_Serial));
    EnableButton("paralell_minus", m_Parallel > MIN_RUNS);
    EnableButton("paralell_plus", m_Parallel < MAX_RUNS);
    EnableButton("serial_minus", m_Serial > MIN_RUNS);
    EnableButton("serial_plus", m_Serial < MAX_RUNS);
    if (m_Design != nullptr && m_Design->IsValid())
    {
        CLocalisedText text("BUYLICENCENEWDESC");
        text.SetParameter("RUNS", std::to_string(m_Parallel));
        text.SetParameter("NUM", std::to_string(m_Serial));
        text.SetParameter("TYPE", m_Design->GetName());
        // The price is in thousandths per unit, so it is divided first: 2 parallel runs at 1500
        // with 3 serial is 2 * 1.5 * 3 = 9.0.
        const double pay = static_cast<double>(m_Parallel) * (m_Price / 1000.0) * m_Serial;
        text.SetParameter("PAY", FloatToString(static_cast<float>(pay), 1));
        SetDescription(text.Format(GetCurrentTextFormat()));
    }
    else
        SetDescription(GetLocalisedText("BUYLICENCENONE"));
    SetChanceText(GetDiplomaticChanceText(GetRequest()));
    GetMutableLicence().SetParallel(m_Parallel);
    GetMutableLicence().SetSerial(m_Serial);
    GetMutableLicence().SetMoney(CFixedPoint::FromRaw(m_Price));
}

// Uses the product of both runs, as the rows do, but accepts a cost exactly equal to the manpower.
// IsPossible is asked last, once there is a valid design and an actor.
bool CLicenceTechnologyDialog::CanAgree() const
{
    const CCountry* actor = GetRequest().GetActor().GetCountry();
    if (m_Design == nullptr || !m_Design->IsValid() || actor == nullptr)
        return false;
    const std::int64_t units = std::int64_t{m_Serial} * m_Parallel;
    return ManpowerCostRaw(*actor, *m_Design, units) <= actor->GetManpower().GetRaw() && IsPossible();
}

bool CLicenceTechnologyDialog::Update()
{
    if (GetWindow() != nullptr && dynamic_cast<const CLicenceTechnologyAction*>(&GetRequest()) != nullptr)
    {
        if (CListBox* list = GetList())
            for (CStandardlistboxItem* row : list->GetOptions())
                static_cast<CTechMember*>(row)->RefreshFor(std::int64_t{m_Serial} * m_Parallel);
        // The price is read before Refresh, which writes it to the copy, and CanAgree comes after
        // both, so the agree button is judged on the values of this update.
        m_Price = ReadPrice();
        Refresh();
        EnableAgree(CanAgree());
    }
    return CDiplomaticRequestDialog::Update();
}

// Each step is held between MIN_RUNS and MAX_RUNS, so a press at 99 stays at 99 even if the button
// has not been disabled yet.
void CLicenceTechnologyDialog::OnRunButton(CButton* button)
{
    if (IsButton(button, "serial_plus"))
        m_Serial = std::min(m_Serial + 1, MAX_RUNS);
    else if (IsButton(button, "serial_minus"))
        m_Serial = std::max(m_Serial - 1, MIN_RUNS);
    else if (IsButton(button, "paralell_plus"))
        m_Parallel = std::min(m_Parallel + 1, MAX_RUNS);
    else if (IsButton(button, "paralell_minus"))
        m_Parallel = std::max(m_Parallel - 1, MIN_RUNS);
    Refresh();
}

// The row's own box is skipped because the player has just ticked it. The design is stored in the
// dialog and in the copy together; ClearDesign empties the same pair, and the two must stay equal.
void CLicenceTechnologyDialog::SelectDesign(CTechMember& row)
{
    if (CListBox* list = GetList())
        for (CStandardlistboxItem* other : list->GetOptions())
            if (other != &row)
                static_cast<CTechMember*>(other)->Untick();
    m_Design = &row.GetDesign();
    GetMutableLicence().SetSubunit(m_Design);
}

void CLicenceTechnologyDialog::ClearDesign()
{
    m_Design = nullptr;
    GetMutableLicence().SetSubunit(nullptr);
}

// The conditions are tested again at the press, since manpower may have changed after the last
// Update. The dialog closes either way, but only a passing request is posted.
void CLicenceTechnologyDialog::Agree()
{
    if (CanAgree())
    {
        PostDated();
        GetView().EnableActionList();
    }
    Close();
}

void CLicenceTechnologyDialog::Decline()
{
    RebuildShownActions();
    Close();
}

bool CLicenceTechnologyDialog::IsStillValid() const
{
    return dynamic_cast<const CLicenceTechnologyAction*>(&GetRequest()) != nullptr && IsNewestRequest();
}

STooltip CLicenceTechnologyDialog::GetTooltip(const CGuiObject* element) const
{
    CListBox* list = GetList();
    if (element == nullptr || list == nullptr || IsSameGuiTypeName(element->GetName(), "counter_type"))
        return {};
    // Finds the row whose window is the hovered element or matches it; rows that have no window
    // are passed over. Elements outside the rows get an empty tooltip.
    for (CStandardlistboxItem* row : list->GetOptions())
        if (row->GetWindow() != nullptr && (row->GetWindow() == element || row->GetWindow()->IsSame(element)))
            return static_cast<const CTechMember*>(row)->GetTooltip();
    return {};
}
