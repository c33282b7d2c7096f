#pragma once
// COption: something that can be selected and that observers watch, the
// selectable half of every list row. A choice (gui/choice.h) keeps options
// and hears of their selection through COptionObserver.

#include "gui/observable.h"

#include <string>

class COption;

class COptionObserver
{
public:
    virtual ~COptionObserver() = default;
    virtual void OnSelected(COption* option) = 0;
    virtual void OnDeselected(COption* option) = 0;
};

class COptionObservable : public CObservable<COptionObserver>
{
};

class COption : public COptionObservable
{
public:
    COption();
    // Notifies nobody.
    ~COption() override;

    // The options alive now.
    static int GetLiveCount();

    // Sets the flag, then tells every observer (again when already selected).
    virtual void Select();
    virtual void Deselect();
    virtual bool IsSelected() const { return m_Selected; }
    // Stores the flag and tells nobody: the choice moves the selection with it.
    virtual void SetSelected(bool selected) { m_Selected = selected; }
    // Refreshes what the option shows from the game state; nothing here.
    virtual void Update() {}
    virtual void SetWindowName(const std::string&) {}
    virtual bool QueryOption() const { return false; }
    virtual void OptionHook() {}

private:
    bool m_Selected = false;
};
