#pragma once
// The base of every element type read from an interface definition file, and
// the factory face of the GUI manager and of the kinds that hold child types.
// An element type keeps the values of its keys and later builds any number of
// live elements from them.

#include "persistence/factory.h"
#include "persistence/persistent.h"
#include "text/localised_text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CGraphics;
class CGui;
class CGuiTypeTable;

class CGuiType : public CPersistent
{
public:
    CGuiType();
    ~CGuiType() override;
    CGuiType(const CGuiType&) = delete;
    CGuiType& operator=(const CGuiType&) = delete;

    // The keys every kind shares (name, dontRender, the tooltips, scope); a
    // kind's own ReadMember hands every key it does not know to this one,
    // which logs any other key as an unknown gui statement and skips its
    // whole value.
    bool ReadMember(CReader& reader, int token) override;

    const std::string& GetName() const { return m_Name; }
    const std::string& GetSourceFile() const { return m_SourceFile; }
    void SetSourceFile(std::string path) { m_SourceFile = std::move(path); }
    const std::string& GetScope() const { return m_Scope; }
    // The looked-up tooltip texts; none when the key was not in the text database.
    const CLocalisedText* GetTooltip() const { return m_Tooltip ? &*m_Tooltip : nullptr; }
    const CLocalisedText* GetDelayedTooltip() const { return m_DelayedTooltip ? &*m_DelayedTooltip : nullptr; }

    // The step after every type of a load was read: containers resolve their
    // children with their own tables, kinds with a parent take the keys they
    // leave unset from it. Running it again changes nothing.
    virtual void Resolve(const CGuiTypeTable& table);
    // Empty for kinds without a parent key.
    virtual std::string GetParentName() const;
    // The click script text; empty but for button types.
    virtual std::string GetClickScript() const;
    virtual bool IsIcon() const;

    // What the parent walk (type_inheritance.h) keeps of this type: the
    // table revision it was last resolved against, whether that resolve took
    // from an ancestor, and whether the type is on the chain being resolved.
    struct SInheritanceMark
    {
        std::uint64_t m_Revision = 0;
        bool m_Copied = false;
        bool m_OnPath = false;
    };
    SInheritanceMark& GetInheritanceMark() { return m_InheritanceMark; }
    const SInheritanceMark& GetInheritanceMark() const { return m_InheritanceMark; }

protected:
    void SetName(std::string name) { m_Name = std::move(name); }

private:
    std::string m_Name;
    std::string m_SourceFile;
    std::string m_Scope;
    std::optional<CLocalisedText> m_Tooltip;
    std::optional<CLocalisedText> m_DelayedTooltip;
    SInheritanceMark m_InheritanceMark;
};

// The factory face of whatever makes element types while reading a block of
// them: the GUI manager for the guitypes block, a window type and the
// container kinds for their nested kinds.
class CGuiTypeFactory : public CFactory
{
public:
    // A new, empty type for the kind keyword, owned by the caller, with the
    // source file set; null, reporting the key as unexpected, for a keyword the
    // factory does not make.
    virtual CGuiType* CreateType(CReader& reader, int token);
    CPersistent* Create(CReader& reader, int token) final { return CreateType(reader, token); }
};

// The keyword of the current member's key. A word that starts with a digit
// reads as a number (3dButtonType, 3dposition): such a key is looked up in the
// keyword table; any other token is returned as it is.
int GuiKeyToken(const CReader& reader, int token);
// The text of a localisation key as the player reads it; the empty key gives
// the empty text without a look-up.
std::string LocaliseGuiText(const std::string& key);
// Whether two type names are the same, compared as the type tables compare them.
bool IsSameGuiTypeName(std::string_view first, std::string_view second);
// Reads the member's value as a keyword of left (0), right (1) and centre (2);
// any other value, a quoted word included, leaves the format as it was.
// centerIs is the code the word center gives, or -1 when that word is no
// format of the kind.
void ReadGuiFormat(CReader& reader, int& format, int centerIs = -1);
