#pragma once
// CTechTreeEntry: one technology of the selected folder's tree: its state
// as a coloured background (researchable again, once, finished, or not
// now), its name with the level reached, progress over the levels, the
// difficulty, the year its next level is due and the small icons of the
// categories it draws on. A click shows its details; a double click starts
// or stops its research.

#include "gui/observers.h"

#include <memory>
#include <vector>

class CCountry;
class CEntryForTechCategory;
class CGuiObject;
class CInGameIdler;
class CTechnology;
class CTechnologyView;
class CWindow;
struct STooltip;

class CTechTreeEntry
{
public:
    static constexpr const char* WINDOW_TYPE = "tech_entry";
    static constexpr const char* BONUS_LIST = "input_box";

    CTechTreeEntry(CTechnologyView& view, CInGameIdler& shell, const CTechnology& technology);
    ~CTechTreeEntry();
    CTechTreeEntry(const CTechTreeEntry&) = delete;
    CTechTreeEntry& operator=(const CTechTreeEntry&) = delete;

    void Update();
    bool IsOwnElement(const CGuiObject* element) const;
    STooltip GetTooltip() const;
    void OnClick();
    void OnDoubleClick();

    CWindow* GetWindow() const { return m_Window; }
    const CTechnology& GetTechnology() const { return m_Technology; }
    // The background shown: "bg_endless", "bg_oneshot", "bg_finnished" or
    // "bg_cant".
    const char* GetShownBackground() const { return m_Background; }

private:
    void BindBackgrounds(bool attach);
    void FillBonusIcons();
    const char* ChooseBackground() const;
    // The lowest level the staged setup's template allows; 0 without one.
    int GetLowestStagedLevel() const;

    CButtonObserverGlue<CTechTreeEntry> m_Glue;
    const CTechnology& m_Technology;
    CInGameIdler& m_Shell;
    CTechnologyView& m_View;
    CWindow* m_Window = nullptr;
    const char* m_Background = nullptr;
};

// Whether the country has the technology in its queue (entries marked
// removed do not count).
bool IsQueued(const CCountry& country, const CTechnology& technology);
// The staged setup runs and the local player has confirmed its stage.
bool HasConfirmedStagedStage();
// The live entries of the country's queue.
int CountQueued(const CCountry& country);
