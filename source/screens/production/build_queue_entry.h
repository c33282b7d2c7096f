#pragma once
// CBuildQueueEntry: a row of the production screen's build queue, one per
// construction of the player's country in queue order: what is built, for
// whom, how fast, until when and how many follow, with the buttons that
// move the construction in the queue or cancel it (with Ctrl, every like
// construction that is no further along). The row finds its construction
// again by identity on every refresh and changes it only by posting
// commands.

#include "gui/listbox_item.h"
#include "gui/observers.h"
#include "screens/named_button_glues.h"
#include "persistence/id.h"

#include <functional>
#include <string>
#include <vector>

class CConstruction;
class CCountry;
class CInGameIdler;
class CListBox;
struct STooltip;

class CBuildQueueEntry : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "queue_entry";
    static constexpr const char* PROGRESS_ICON = "prodqueue_progress";
    // Above this status (thousandths) the speed shows green.
    static constexpr int FULL_SPEED_SHOWN = 990;

    CBuildQueueEntry(CInGameIdler& shell, const CConstruction& construction);
    ~CBuildQueueEntry() override;
    CBuildQueueEntry(const CBuildQueueEntry&) = delete;
    CBuildQueueEntry& operator=(const CBuildQueueEntry&) = delete;
    void DestroyWindow() override;

    void Refresh() override;
    STooltip GetTooltip(const CGuiObject* element) const;

    void OnCancel();
    void OnMaxPriority() { PostPriority(-2); }
    void OnRaisePriority() { PostPriority(-1); }
    void OnLowerPriority() { PostPriority(1); }
    void OnMinPriority() { PostPriority(2); }

    const CID& GetConstructionId() const { return m_Id; }
    // The construction of the identity, when it still exists; it is kept
    // as the one last found.
    const CConstruction* Resolve();

    // The speed text of a status (thousandths).
    static std::string GetSpeedText(int status);
    // The constructions of the country a Ctrl-cancel of the clicked one
    // collects: alike and no further along, in queue order.
    static std::vector<CID> CollectLike(const CCountry& country, const CConstruction& clicked);

private:
    void BindButtons(bool attach);
    void FillFixedElements(const CConstruction& construction);
    void ShowSpeed(const CConstruction& construction);
    void ShowKind(const CConstruction& construction);
    void SetText(const char* name, const std::string& text) const;
    void PostPriority(int direction) const;
    STooltip GetUnitTooltip(const CConstruction& construction) const;

    std::vector<SNamedButtonGlue<CBuildQueueEntry>> m_Buttons;
    CID m_Id;
    const CConstruction* m_Resolved = nullptr;
    CInGameIdler& m_Shell;
};

// Brings the rows of the list into step with the country's queue: rows of
// constructions that stay are kept and moved into place, new ones made by
// the factory, rows left over at the end removed; at most
// MAX_APPENDED_ROWS are appended in one call.
inline constexpr int MAX_APPENDED_ROWS = 128;
using FMakeQueueRow = std::function<CBuildQueueEntry*(const CConstruction&)>;
void SyncBuildQueueRows(CListBox& list, const CCountry& country, const FMakeQueueRow& makeRow);
