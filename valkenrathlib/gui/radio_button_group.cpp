// The radio button group.

#include "gui/radio_button_group.h"

#include "gui/button_type.h"
#include "gui/check_box.h"
#include "gui/gui.h"
#include "gui/radio_button_group_type.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/system.h"

// The group's own observer on every member: a member checked by the user
// becomes the selection.
class CRadioButtonGroup::CMemberObserver : public CCheckBoxObserver
{
public:
    explicit CMemberObserver(CRadioButtonGroup& group) : m_Group(group) {}

    void OnCheckBoxEvent() override { m_Group.ClearUnlockedChecks(); }
    void OnChecked(CCheckBox* box) override { m_Group.OnMemberChecked(box); }
    void OnCheck() override {}
    void OnUncheck() override {}
    void OnRightClicked(CCheckBox*) override {}
    void OnChanged(CCheckBox*) override {}

private:
    CRadioButtonGroup& m_Group;
};

CRadioButtonGroup::CRadioButtonGroup(CGui* gui, CGraphics* graphics)
    : CGuiObject(nullptr, gui), m_Observer(std::make_unique<CMemberObserver>(*this)), m_Graphics(graphics)
{
}

CRadioButtonGroup::CRadioButtonGroup(CGui* gui, const CRadioButtonGroupType* type, CGraphics* graphics)
    : CGuiObject(type, gui), m_Observer(std::make_unique<CMemberObserver>(*this)), m_Graphics(graphics)
{
    // AddMember hands out m_Observer, which the initialiser list has already made at this point.
    if (type != nullptr)
        for (const std::string& name : type->m_Buttons)
            AddMember(type->CreateMember(name), name);
    // Only this constructor makes a clock; a group built without a type keeps m_Timer null.
    m_Timer = CSystem::GetInstance()->CreateClock();
}

// Defaulted here, where CMemberObserver and CClock are complete types, as destroying the
// unique_ptr members requires.
CRadioButtonGroup::~CRadioButtonGroup() = default;

template <class F>
void CRadioButtonGroup::ForEachMember(F visit) const
{
    // Copied first: a visit may check or uncheck members, whose observers may
    // in turn change the group.
    std::vector<CCheckBox*> members;
    m_Members.ForEach([&members](CCheckBox* box) { members.push_back(box); });
    for (CCheckBox* box : members)
        visit(box);
}

void CRadioButtonGroup::AddMember(CCheckBox* box, const std::string& name)
{
    if (box == nullptr)
        return;
    // Done before the observer is attached, so that unchecking a new box does not call back into
    // the group.
    box->Uncheck();
    box->SetLocked(true);
    box->AddObserver(m_Observer.get());
    m_Members.Insert(name, box);
}

void CRadioButtonGroup::Clear()
{
    // The observer has to come off while the table still lists the boxes; after Clear there would
    // be none to visit.
    ForEachMember([this](CCheckBox* box) { box->RemoveObserver(m_Observer.get()); });
    m_Members.Clear();
    m_Selected = nullptr;
}

CCheckBox* CRadioButtonGroup::FindMember(const std::string& name) const { return m_Members.Find(name); }

int CRadioButtonGroup::GetMemberCount() const
{
    int count = 0;
    m_Members.ForEach([&count](CCheckBox*) { ++count; });
    return count;
}

void CRadioButtonGroup::Select(const std::string& name)
{
    // All members are reset first, so the named box ends up as the only checked one.
    ForEachMember([](CCheckBox* box) { box->ResetSilently(); });
    CCheckBox* box = FindMember(name);
    if (box == nullptr)
        return;
    box->SetCheckedSilently();
    m_Selected = box;
}

void CRadioButtonGroup::OnMemberChecked(CCheckBox* box)
{
    // Stored before anything is announced, so observers that ask GetSelected during Check or
    // Notify get the new box.
    m_Selected = box;
    // The reset also covers the box just checked, which is why it is checked again afterwards. If
    // A was selected and B is clicked, both are cleared and then B alone is set.
    ForEachMember([](CCheckBox* member) { member->ResetSilently(); });
    box->Check();
    Notify([](CRadioButtonGroupObserver& observer) { observer.OnSelectionChanged(); });
}

void CRadioButtonGroup::ClearUnlockedChecks()
{
    ForEachMember([](CCheckBox* member) {
        // A member keeps its check only if it was checked while locked. The mark is then cleared
        // on every member, so it counts for one event only.
        if (!member->WasCheckedWhileLocked())
            member->Uncheck();
        member->ClearCheckedWhileLocked();
    });
}

CRadioButtonGroup* CRadioButtonGroupType::CreateGroup(CGraphics* graphics, CGui* gui) const
{
    return new CRadioButtonGroup(gui, this, graphics);
}

CCheckBox* CRadioButtonGroupType::CreateMember(const std::string& name) const
{
    // The cast also gives null for a child that exists but is not a button type, and this is
    // logged like a missing one.
    const auto* type = dynamic_cast<const CButtonType*>(FindChildType(name));
    if (type == nullptr)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Radio button " << name << " of " << GetName() << " has no button type"
                                           << std::endl;
        return nullptr;
    }
    CGui* gui = GetGui();
    // Without a GUI manager the box is created for a 0 by 0 screen and is not added to any
    // manager, so the caller holds the only pointer returned here.
    const int width = gui != nullptr ? gui->GetScreenWidth() : 0;
    const int height = gui != nullptr ? gui->GetScreenHeight() : 0;
    CCheckBox* box = type->CreateCheckBox(nullptr, width, height);
    if (gui != nullptr)
        gui->AddElement(box);
    return box;
}
