// The choice over list rows.

#include "gui/choice.h"

#include "gui/listbox_item.h"
#include "platform/exception.h"

#include <algorithm>

namespace
{
// Choices are made and destroyed on the main thread only.
int s_LiveChoices = 0;
constexpr int SINGLE_CHOICE_EXCEPTION_LINE = 250;
} // namespace

// The watcher only stores the reference to this choice, so binding it before the row lists are
// constructed is harmless.
CChoice::CChoice() : m_Watcher(*this) { ++s_LiveChoices; }

CChoice::~CChoice()
{
    // The rows are not owned and may outlive the choice, so each must drop its pointer to
    // m_Watcher before that member is destroyed.
    for (CStandardlistboxItem* option : m_Options)
        Unwatch(option);
    --s_LiveChoices;
}

int CChoice::GetLiveCount() { return s_LiveChoices; }

bool CChoice::Holds(const CStandardlistboxItem* option) const
{
    return std::find(m_Options.begin(), m_Options.end(), option) != m_Options.end();
}

void CChoice::Watch(CStandardlistboxItem* option) { option->AddObserver(&m_Watcher); }

void CChoice::Unwatch(CStandardlistboxItem* option) { option->RemoveObserver(&m_Watcher); }

void CChoice::Append(CStandardlistboxItem* option)
{
    if (option == nullptr)
        return;
    m_Options.push_back(option);
    Watch(option);
}

void CChoice::Prepend(CStandardlistboxItem* option)
{
    if (option == nullptr)
        return;
    m_Options.insert(m_Options.begin(), option);
    Watch(option);
}

void CChoice::InsertBefore(CStandardlistboxItem* option, CStandardlistboxItem* position)
{
    if (option == nullptr)
        return;
    // With rows A, B, C, inserting X before B gives A, X, B, C. Null is never held, since each
    // insertion refuses it, so a null position also ends at the front.
    auto at = std::find(m_Options.begin(), m_Options.end(), position);
    if (at == m_Options.end())
        at = m_Options.begin();
    m_Options.insert(at, option);
    Watch(option);
}

void CChoice::InsertAfter(CStandardlistboxItem* option, CStandardlistboxItem* position)
{
    if (option == nullptr)
        return;
    auto at = std::find(m_Options.begin(), m_Options.end(), position);
    // The step past the found row is taken only when there is one, as end() + 1 is undefined. With
    // rows A, B, inserting X after A gives A, X, B.
    m_Options.insert(at == m_Options.end() ? at : at + 1, option);
    Watch(option);
}

void CChoice::Remove(CStandardlistboxItem* option)
{
    auto at = std::find(m_Options.begin(), m_Options.end(), option);
    if (at == m_Options.end())
        return;
    m_Options.erase(at);
    Unwatch(option);
}

void CChoice::Clear()
{
    // The observer lists mark the watcher's entry when the option is
    // notifying now, so a Clear from inside OnSelected is safe.
    for (CStandardlistboxItem* option : m_Options)
        Unwatch(option);
    m_Options.clear();
}

const CChoice::TOptions& CChoice::GetSelected()
{
    // The reference handed out is to this member, so the next call rewrites the list under an
    // earlier caller; copy it to keep it.
    m_Selected.clear();
    for (CStandardlistboxItem* option : m_Options)
        if (option->IsSelected())
            m_Selected.push_back(option);
    return m_Selected;
}

void CChoice::SetSingleChoice(bool single)
{
    // The check runs before the mode changes, so a throw leaves it as it was. One selected row
    // passes, two throw, and switching the mode off is not checked.
    if (single && GetSelected().size() >= 2)
        throw CChoiceException("choice", SINGLE_CHOICE_EXCEPTION_LINE,
                               "Error: Single Choice set while multiple choices selected.");
    m_SingleChoice = single;
}

void CChoice::RemoveFrom(CStandardlistboxItem* position)
{
    // For a position not held, at is the end, so the loop and the erase both cover nothing. With
    // A, B, C, D, removing from C leaves A, B.
    auto at = std::find(m_Options.begin(), m_Options.end(), position);
    for (auto it = at; it != m_Options.end(); ++it)
        Unwatch(*it);
    m_Options.erase(at, m_Options.end());
}

void CChoice::OnOptionSelected(COption* selected)
{
    if (m_SingleChoice)
    {
        // A copy: SetSelected of a derived row may change the list.
        const TOptions options = m_Options;
        for (CStandardlistboxItem* option : options)
            if (static_cast<COption*>(option) != selected)
                option->SetSelected(false);
        selected->SetSelected(true);
    }
    // Observers are told after the flags are settled, so one that calls GetSelected sees the new
    // selection.
    NotifyChanged();
}

void CChoice::NotifyChanged()
{
    Notify([this](CChoiceObserver& observer) { observer.OnChoiceChanged(this); });
}
