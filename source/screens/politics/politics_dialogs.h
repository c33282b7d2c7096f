#pragma once
// The politics screen's confirmations: taking a law, releasing a puppet and
// restoring a government in exile. Each asks on the "DefaultDialog" window,
// stands 150 pixels right of and below its type's place, and posts its
// command only when the player agrees; it goes by itself once what it asks
// about no longer holds.

#include "application/orv_dialog.h"
#include "persistence/country_tag.h"

class CInGameIdler;
class CLaw;
class CPoliticsView;

class CPoliticsDialog : public COrvDialog
{
public:
    static constexpr const char* DIALOG_TYPE = "DefaultDialog";
    static constexpr int OFFSET = 150;

protected:
    // Both shields show the country; the title and the description as given.
    CPoliticsDialog(CInGameIdler& shell, CPoliticsView& view, const CCountryTag& shields, const std::string& title,
                    const std::string& description);
    CInGameIdler& GetShell() const { return m_Shell; }
    CPoliticsView& GetView() const { return m_View; }

private:
    CInGameIdler& m_Shell;
    CPoliticsView& m_View;
};

class CLawChangeConfirmDialog : public CPoliticsDialog
{
public:
    CLawChangeConfirmDialog(CInGameIdler& shell, CPoliticsView& view, const CLaw& law);
    // Posts the change (costing, with its message) and closes the chooser.
    void Agree() override;
    // The law's allow still holds for the player.
    bool IsStillValid() const override;

private:
    const CLaw& m_Law;
};

class CPuppetCreationDialogDialogue : public CPoliticsDialog
{
public:
    CPuppetCreationDialogDialogue(CInGameIdler& shell, CPoliticsView& view, const CCountryTag& target);
    void Agree() override;
    // The target owns no province yet.
    bool IsStillValid() const override;

private:
    CCountryTag m_Target;
};

class CLiberateCreationDialogDialogue : public CPoliticsDialog
{
public:
    CLiberateCreationDialogDialogue(CInGameIdler& shell, CPoliticsView& view, const CCountryTag& target);
    void Agree() override;
    // The target is still a government in exile.
    bool IsStillValid() const override;

private:
    CCountryTag m_Target;
};
