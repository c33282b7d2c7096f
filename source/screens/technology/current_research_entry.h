#pragma once
// CCurrentResearchEntry: a row of the technology screen's research queue:
// the technology with the level under research, its progress, the date it
// completes and a background coloured by how fast it goes; its buttons
// move it in the queue or stop it, by commands.

#include "gui/listbox_item.h"
#include "gui/observers.h"
#include "screens/named_button_glues.h"

#include <vector>

class CInGameIdler;
class CTechnology;
class CTechnologyView;
struct STooltip;

class CCurrentResearchEntry : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "current_research_entry";
    static constexpr const char* BACKGROUNDS[] = {"bg_current_green", "bg_current_orange", "bg_current_red"};

    CCurrentResearchEntry(CInGameIdler& shell, const CTechnology& technology, CTechnologyView& view);
    ~CCurrentResearchEntry() override;
    CCurrentResearchEntry(const CCurrentResearchEntry&) = delete;
    CCurrentResearchEntry& operator=(const CCurrentResearchEntry&) = delete;
    void DestroyWindow() override;

    void Refresh() override;
    STooltip GetTooltip(const CGuiObject* element) const;

    void OnShowDetails();
    void OnCancel();
    void OnPriorityTop() { PostPriority(-2); }
    void OnPriorityUp() { PostPriority(-1); }
    void OnPriorityDown() { PostPriority(1); }
    void OnPriorityBottom() { PostPriority(2); }

    const CTechnology& GetTechnology() const { return m_Technology; }

private:
    void BindButtons(bool attach);
    void PostPriority(int step) const;

    std::vector<SNamedButtonGlue<CCurrentResearchEntry>> m_Buttons;
    const CTechnology& m_Technology;
    CInGameIdler& m_Shell;
    CTechnologyView& m_View;
};
