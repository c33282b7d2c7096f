#pragma once
// CChoice: the selection model behind list boxes: the rows in display order,
// one or any number of them selected, and observers told whenever the
// selection changes. It watches every row it holds, so a row selected
// through its own Select updates the choice too. Rows are not owned.

#include "gui/observable.h"
#include "gui/option.h"

#include <vector>

class CChoice;
class CStandardlistboxItem;

class CChoiceObserver
{
public:
    virtual ~CChoiceObserver() = default;
    virtual void OnChoiceChanged(CChoice* choice) = 0;
};

class CChoice : public CObservable<CChoiceObserver>
{
public:
    using TOptions = std::vector<CStandardlistboxItem*>;

    CChoice();
    // Leaves every row it holds, notifies nobody and deletes no row.
    ~CChoice() override;

    // The choices alive now.
    static int GetLiveCount();

    virtual void Append(CStandardlistboxItem* option);
    virtual void Prepend(CStandardlistboxItem* option);
    // Before the option at the position (at the front when it is not held).
    virtual void InsertBefore(CStandardlistboxItem* option, CStandardlistboxItem* position);
    // After the option at the position (at the end when it is null or not held).
    virtual void InsertAfter(CStandardlistboxItem* option, CStandardlistboxItem* position);
    // An option the choice does not hold changes nothing.
    virtual void Remove(CStandardlistboxItem* option);
    virtual void Clear();
    virtual int Count() const { return static_cast<int>(m_Options.size()); }
    virtual const TOptions& GetOptions() const { return m_Options; }
    // The selected options in display order, rebuilt from their flags.
    virtual const TOptions& GetSelected();
    // Throws CChoiceException, keeping the old mode, when the flag is set
    // while two or more options are selected.
    virtual void SetSingleChoice(bool single);
    virtual bool IsSingleChoice() const { return m_SingleChoice; }
    // The option at the position and every later one leave the choice.
    virtual void RemoveFrom(CStandardlistboxItem* position);

    bool Holds(const CStandardlistboxItem* option) const;

private:
    class COptionWatcher : public COptionObserver
    {
    public:
        explicit COptionWatcher(CChoice& choice) : m_Choice(choice) {}
        void OnSelected(COption* option) override { m_Choice.OnOptionSelected(option); }
        void OnDeselected(COption*) override { m_Choice.NotifyChanged(); }

    private:
        CChoice& m_Choice;
    };

    void Watch(CStandardlistboxItem* option);
    void Unwatch(CStandardlistboxItem* option);
    void OnOptionSelected(COption* option);
    void NotifyChanged();

    COptionWatcher m_Watcher;
    TOptions m_Options;
    TOptions m_Selected;
    bool m_SingleChoice = false;
};
