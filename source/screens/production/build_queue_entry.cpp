// The build queue rows of the production screen and their synchronisation
// with the country's queue.

#include "screens/production/build_queue_entry.h"

#include "application/in_game_idler.h"
#include "commands/queue_commands.h"
#include "country/country.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/tooltip.h"
#include "gui/window.h"
#include "map/building.h"
#include "maths/fixed_point.h"
#include "net/session.h"
#include "persistence/ref.h"
#include "input/keyboard.h"
#include "screens/named_button_binding.h"
#include "screens/production/construction_look.h"
#include "screens/production/multi_cancel_prompt.h"
#include "screens/standard_post_confirm.h"
#include "screens/top_bar_figures.h"
#include "text/localised_text.h"
#include "units/brigade_construction_definition.h"
#include "units/construction.h"
#include "units/military_construction.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>
#include <cstdint>

namespace
{
// Ordered from slow to fast; ShowSpeed picks by index.
constexpr const char* SPEED_ICONS[] = {"production_queue_red", "production_queue_orange", "production_queue_green"};
constexpr const char* UNIT_ELEMENTS[] = {"counter_type",     "production_queue_division", "production_queue_air",
                                         "production_queue_naval", "series_info",        "unit_target"};
// Runs parallel to PRIORITY_KEYS: GetTooltip uses a button's position here as the index there, so
// both must change together.
constexpr const char* PRIORITY_BUTTONS[] = {"max_prio", "prio", "non_prio", "max_non_prio"};
constexpr const char* PRIORITY_KEYS[] = {"PEN_MAX_PRIO", "PEN_PRIO", "PEN_NON_PRIO", "PEN_MAX_NON_PRIO"};

bool IsOneOf(const std::string& name, const auto& names)
{
    // The name is a std::string, so the entries are compared by content and not by pointer.
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

std::string Render(CLocalisedText text)
{
    return top_bar_figures::RenderText(text);
}

// Military: the same item types in order; building: the same type;
// convoys: the same escort flag.
bool IsAlike(const CConstruction& a, const CConstruction& b)
{
    // The kinds must agree before anything else, because the code below takes b's military part
    // without a null check and casts b statically to the class found for a.
    if (a.IsMilitary() != b.IsMilitary() || a.IsBuilding() != b.IsBuilding() || a.IsConvoy() != b.IsConvoy())
        return false;
    if (const CMilitaryConstruction* first = a.GetMilitary())
    {
        const auto& x = first->GetBrigades();
        const auto& y = b.GetMilitary()->GetBrigades();
        // The sizes are compared first because this form of std::equal reads as many items from y
        // as x has. Types are compared by address, so both items must refer to the same definition
        // object.
        return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](const auto& p, const auto& q) {
                   return &p->GetType() == &q->GetType();
               });
    }
    if (const auto* building = dynamic_cast<const CBuildingConstruction*>(&a))
        return building->GetBuilding() == static_cast<const CBuildingConstruction&>(b).GetBuilding();
    if (const auto* convoy = dynamic_cast<const CConvoyConstruction*>(&a))
        return convoy->IsEscort() == static_cast<const CConvoyConstruction&>(b).IsEscort();
    return true;
}
} // namespace

CBuildQueueEntry::CBuildQueueEntry(CInGameIdler& shell, const CConstruction& construction)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_Id(construction.GetId()),
      m_Resolved(&construction), m_Shell(shell)
{
    // The five glues are created and given their handlers before BindButtons runs, so binding
    // finds the full set. The first Refresh comes last, after the elements that stay the same for
    // the row's lifetime are filled.
    const std::pair<const char*, void (CBuildQueueEntry::*)()> buttons[] = {
        {"cancel", &CBuildQueueEntry::OnCancel},          {"max_prio", &CBuildQueueEntry::OnMaxPriority},
        {"prio", &CBuildQueueEntry::OnRaisePriority},     {"non_prio", &CBuildQueueEntry::OnLowerPriority},
        {"max_non_prio", &CBuildQueueEntry::OnMinPriority}};
    m_Buttons.reserve(std::size(buttons));
    for (const auto& [name, onClick] : buttons)
    {
        m_Buttons.push_back({name, CButtonObserverGlue<CBuildQueueEntry>(this)});
        m_Buttons.back().m_Glue.m_OnClick = onClick;
    }
    BindButtons(true);
    FillFixedElements(construction);
    Refresh();
}

CBuildQueueEntry::~CBuildQueueEntry()
{
    // The base destructor cannot reach this class's DestroyWindow, so the buttons are released
    // here as well. A row whose window was destroyed earlier passes through BindButtons(false)
    // twice.
    BindButtons(false);
}

void CBuildQueueEntry::DestroyWindow()
{
    // The buttons belong to the window, so the glues are taken off while it still exists.
    BindButtons(false);
    CStandardlistboxItem::DestroyWindow();
}

void CBuildQueueEntry::BindButtons(bool attach)
{
    BindNamedButtons(m_Window, m_Buttons, attach);
}

void CBuildQueueEntry::SetText(const char* name, const std::string& text) const
{
    if (m_Window != nullptr)
        if (CInstantTextBox* box = m_Window->FindInstantTextBox(name))
            box->SetText(text);
}

const CConstruction* CBuildQueueEntry::Resolve()
{
    // The pointer is looked up anew from the identity, as the construction may have been finished
    // or cancelled since the last call; the result is then null.
    m_Resolved = CRef<CConstruction>::Resolve(m_Id);
    return m_Resolved;
}

void CBuildQueueEntry::FillFixedElements(const CConstruction& construction)
{
    if (m_Window == nullptr)
        return;
    if (CIcon* flag = m_Window->FindIcon("original_country"))
    {
        const int builder = construction.GetBuilder().GetIndex();
        // The flag marks a construction built by another country. It is hidden when the builder is
        // the owner itself or has index 0.
        if (builder != 0 && builder != construction.GetCountry().GetIndex())
            flag->SetCountryIndex(builder);
        else
            flag->Hide();
    }
    const std::string sprite = GetConstructionSprite(construction);
    // Only an item type leads to the target lookup, and GetMilitary is used there without a check,
    // so a first item type must imply a military construction. A target that no longer resolves
    // leaves the text untouched.
    if (GetFirstItemType(construction) != nullptr)
    {
        const CUnit* target = CRef<CUnit>::Resolve(construction.GetMilitary()->GetTarget());
        if (target != nullptr)
            SetText("unit_target", "=> " + target->GetName());
    }
    // A sprite the GUI does not know is not applied, and the counter keeps the one from its
    // layout.
    if (CIcon* counter = m_Window->FindIcon("counter_type"); counter != nullptr && HasSpriteType(m_Shell.GetGui(), sprite))
        counter->ReplaceSprite(sprite);
    SetText("unit_name", construction.GetName());
}

void CBuildQueueEntry::Refresh()
{
    const CConstruction* construction = Resolve();
    // A row whose construction is gone keeps its last contents until SyncBuildQueueRows removes
    // it.
    if (construction == nullptr || m_Window == nullptr)
        return;
    // All three are hidden first so that the one ShowSpeed picks stands alone. In a hidden window
    // none is shown again, while the texts below are still brought up to date.
    for (const char* name : SPEED_ICONS)
        if (CIcon* icon = m_Window->FindIcon(name))
            icon->Hide();
    if (m_Window->IsVisible())
    {
        ShowSpeed(*construction);
        // With a zero duration the progress icon keeps the state it had.
        if (construction->GetDuration().GetRaw() > 0)
            if (CIcon* progress = m_Window->FindIcon(PROGRESS_ICON))
                progress->SetState(GetConstructionPercent(*construction));
        ShowKind(*construction);
    }
    const std::int32_t status = construction->GetStatus().GetRaw();
    // Status is in thousandths of full speed, so times 100 gives a percentage in thousandths: 750
    // becomes 75000 and reads "75%". The product is formed in 64 bits and then limited to 32.
    SetText("production_speed", ThousandthsToString(top_bar_figures::SaturatedInt32(std::int64_t{status} * 100), 0) + "%");
    SetText("ic_cost", ThousandthsToString(construction->GetCost().GetRaw(), 2) + GetLocalisedText("IC"));
    SetText("eta_date", GetCompletionDateText(*construction));
    SetText("series_info", GetSeriesText(*construction));
}

void CBuildQueueEntry::ShowSpeed(const CConstruction& construction)
{
    if (CIcon* counter = m_Window->FindIcon("counter_type"))
        counter->Show();
    const std::int32_t status = construction.GetStatus().GetRaw();
    // Above 990 is green, below 1 is red and the rest is orange, so 990 itself is still orange and
    // 0 is red.
    const char* shown = status > FULL_SPEED_SHOWN ? SPEED_ICONS[2] : (status < 1 ? SPEED_ICONS[0] : SPEED_ICONS[1]);
    if (CIcon* icon = m_Window->FindIcon(shown))
        icon->Show();
}

void CBuildQueueEntry::ShowKind(const CConstruction& construction)
{
    // Constructions of other kinds leave the kind icons as they are.
    if (!construction.IsMilitary())
        return;
    // The previous icon is cleared first, since a kind without an icon gives null and then none
    // may remain.
    for (const char* name : CONSTRUCTION_KIND_ICONS)
        if (CIcon* icon = m_Window->FindIcon(name))
            icon->Hide();
    if (const char* shown = GetConstructionKindIcon(construction))
        if (CIcon* icon = m_Window->FindIcon(shown))
            icon->Show();
}

void CBuildQueueEntry::PostPriority(int direction) const
{
    // The command carries the identity and not the pointer, so it does not depend on this row or
    // its construction still existing later. Negative directions come from the two raising
    // buttons, positive ones from the lowering pair. Without a session the click does nothing.
    if (CSession* session = m_Shell.GetSession())
        session->PostCommand(std::make_unique<CChangePriorityCommand>(m_Shell.GetPlayerTag(), m_Id, direction));
}

std::vector<CID> CBuildQueueEntry::CollectLike(const CCountry& country, const CConstruction& clicked)
{
    std::vector<CID> like;
    for (const std::unique_ptr<CConstruction>& other : country.GetConstructions())
        if (other->GetProgress().GetRaw() <= clicked.GetProgress().GetRaw() && IsAlike(clicked, *other))
            like.push_back(other->GetId());
    return like;
}

void CBuildQueueEntry::OnCancel()
{
    const CCountryTag player = m_Shell.GetPlayerTag();
    const CKeyboard* keyboard = m_Shell.GetGui() != nullptr ? m_Shell.GetGui()->GetKeyboard() : nullptr;
    // Resolved afresh and not taken from m_Resolved, which may be as old as the last refresh.
    const CConstruction* clicked = CRef<CConstruction>::Resolve(m_Id);
    const CCountry* country = player.GetCountry();
    if (keyboard != nullptr && keyboard->IsControlDown() && clicked != nullptr && country != nullptr)
    {
        std::vector<CID> like = CollectLike(*country, *clicked);
        // One entry is just the clicked construction, so Ctrl without any others like it falls
        // through to the ordinary single confirmation.
        if (like.size() > 1)
        {
            m_Shell.AddUpdateable(new CMultiCancelPrompt(m_Shell, std::move(like)));
            return;
        }
    }
    if (m_Shell.GetGui() == nullptr)
        return;
    // The cancel command is built now, with the identity, and handed to the dialog; nothing is
    // posted from here.
    m_Shell.AddUpdateable(new CStandardPostConfirm(
        m_Shell, *m_Shell.GetGui(), CMultiCancelPrompt::DIALOG_TYPE, GetLocalisedText("CONFIRM_CANCEL_CONSTRUCTION_TITLE"),
        GetLocalisedText("CONFIRM_CANCEL_CONSTRUCTION_DESC"),
        std::make_unique<CCancelUnitConstructionCommand>(player, m_Id)));
}

std::string CBuildQueueEntry::GetSpeedText(int status)
{
    // Full speed is named only from 1000, stricter than the green icon's limit: at 995 the icon is
    // green but the text still gives a percentage. A status of 500 becomes 50000 thousandths and
    // reads 50.
    if (status >= 1000)
        return GetLocalisedText("PEN_FULL_SPEED");
    if (status <= 0)
        return GetLocalisedText("PEN_NO_PROGRESS");
    CLocalisedText text("PEN_PARTIAL_PROGRESS");
    text.SetParameter("PERC", ThousandthsToString(status * 100, 0));
    return Render(text);
}

STooltip CBuildQueueEntry::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    // This method is const, so it looks the construction up without updating m_Resolved. A
    // construction that is gone gives an empty tooltip.
    const CConstruction* construction = CRef<CConstruction>::Resolve(m_Id);
    if (construction == nullptr || element == nullptr)
        return tooltip;
    const std::string& name = element->GetName();
    if (name == "original_country")
    {
        CLocalisedText text("PW_ORIGINAL");
        text.SetParameter("COUNTRY", construction->GetBuilder().GetName());
        tooltip.m_Texts[0] = Render(text);
    }
    else if (name == "cancel")
    {
        tooltip.m_Texts[0] = GetLocalisedText("PEN_CANCEL_PRODU");
        tooltip.m_Texts[1] =
            GetLocalisedText("PEN_CANCEL_PRODU_DRO") + "\n\n" + GetLocalisedText("CANCEL_MULTI_CONSTRUCTIONS_DESC");
    }
    else if (IsOneOf(name, PRIORITY_BUTTONS))
    {
        // The branch has already established that the name is in the array, so the search cannot
        // end past its last element. Element names matching no branch fall to the speed text at
        // the end.
        const auto at = std::find(std::begin(PRIORITY_BUTTONS), std::end(PRIORITY_BUTTONS), name);
        tooltip.m_Texts[0] = GetLocalisedText(PRIORITY_KEYS[at - std::begin(PRIORITY_BUTTONS)]);
    }
    else if (IsOneOf(name, UNIT_ELEMENTS))
        return GetUnitTooltip(*construction);
    else
        tooltip.m_Texts[0] = GetSpeedText(construction->GetStatus().GetRaw());
    return tooltip;
}

STooltip CBuildQueueEntry::GetUnitTooltip(const CConstruction& construction) const
{
    STooltip tooltip;
    const CMilitaryConstruction* military = construction.GetMilitary();
    if (military == nullptr || military->GetBrigades().empty())
        return tooltip;
    // The first item decides the form: an upgrade is described by that item alone, while anything
    // else lists all the items.
    const CBrigadeConstructionDefinition& first = *military->GetBrigades().front();
    if (first.GetUpgradingFrom() != nullptr)
    {
        CLocalisedText title("BRIGADE_UPGRADE_MIL_CON_INFO");
        title.SetParameter("FROM", first.GetUpgradingFrom()->GetName());
        title.SetParameter("TO", first.GetType().GetName());
        tooltip.m_Texts[0] = Render(title);
        if (first.GetExperience().GetRaw() > 0)
        {
            CLocalisedText kept("BRIGADE_UPGRADE_INHERITED_EXP");
            kept.SetParameter("EXP", ThousandthsToString(first.GetExperience().GetRaw(), 2));
            tooltip.m_Texts[1] = Render(kept);
        }
    }
    else
        for (const auto& item : military->GetBrigades())
        {
            if (!tooltip.m_Texts[0].empty())
                tooltip.m_Texts[0] += "\n";
            // The escaped byte is the pound sign in Latin-1, which marks the key after it as an
            // icon name; the space ends that name.
            tooltip.m_Texts[0] += "\xA3" + item->GetType().GetKey() + " " + item->GetName();
        }
    // The accumulated experience follows in both forms, even when it is zero.
    CLocalisedText gathered("BRIGADE_MIL_CON_CUMULATED_EXP");
    gathered.SetParameter("EXP", ThousandthsToString(military->GetAccumulatedExperience().GetRaw(), 2));
    tooltip.m_Texts[0] += "\n" + Render(gathered);
    return tooltip;
}

namespace
{
CBuildQueueEntry* AsQueueRow(CStandardlistboxItem* row)
{
    return dynamic_cast<CBuildQueueEntry*>(row);
}

// The later row that shows the construction, each row looking its own up
// again; null when none does.
CBuildQueueEntry* FindLaterRow(const CListBox::TRows& rows, std::size_t after, const CConstruction* construction)
{
    // The search starts after the current row, since the rows before it are already matched to
    // their constructions.
    for (std::size_t index = after + 1; index < rows.size(); ++index)
        if (CBuildQueueEntry* row = AsQueueRow(rows[index]); row != nullptr && row->Resolve() == construction)
            return row;
    return nullptr;
}
} // namespace

// The rows keep their windows while their constructions stay: the list is
// only moved, inserted into and cut at its end, never cleared.
void SyncBuildQueueRows(CListBox& list, const CCountry& country, const FMakeQueueRow& makeRow)
{
    const std::vector<std::unique_ptr<CConstruction>>& constructions = country.GetConstructions();
    // Two cursors walk the queue and the list together: rows before current already match the
    // constructions before next. For rows A, B, C and a queue of A, C, the row of C is moved
    // before B, and B is then cut off at the end.
    std::size_t next = 0;
    std::size_t current = 0;
    while (current < list.GetOptions().size() && next < constructions.size())
    {
        const CListBox::TRows& rows = list.GetOptions();
        CStandardlistboxItem* row = rows[current];
        const CConstruction* construction = constructions[next].get();
        CBuildQueueEntry* queueRow = AsQueueRow(row);
        // A row whose construction is gone resolves to null and never matches, so it is pushed
        // towards the end by the rows put before it.
        if (queueRow != nullptr && queueRow->Resolve() == construction)
        {
            ++current;
            ++next;
            continue;
        }
        CBuildQueueEntry* moved = FindLaterRow(rows, current, construction);
        // The row is taken out with false because it must survive to be inserted again below.
        if (moved != nullptr)
            list.RemoveRow(moved, false);
        else
            moved = makeRow(*construction);
        if (moved != nullptr)
        {
            // Inserting before the current row moves that row one place on, so current steps past
            // the new one and still points at the same row. If the factory returns null, only the
            // queue cursor advances.
            list.InsertRowBefore(moved, row);
            ++current;
        }
        ++next;
    }
    // Once the queue is used up, everything from current on is surplus. Otherwise the list ran out
    // first and the remaining constructions are appended; with 300 of them and an empty list, one
    // call adds 128 and later calls add the rest.
    if (next >= constructions.size())
    {
        if (current < list.GetOptions().size())
            list.DeleteRowsFrom(list.GetOptions()[current]);
    }
    else
        for (int appended = 0; next < constructions.size() && appended < MAX_APPENDED_ROWS; ++next, ++appended)
            if (CBuildQueueEntry* row = makeRow(*constructions[next]))
                list.AddRow(row, false);
    list.Relayout();
}
