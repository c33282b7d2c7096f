#pragma once
// The observer interfaces through which widgets tell their owners what
// happened, and the glue objects through which a controller binds one
// member function per event of one widget. A glue whose member function
// for an event is null ignores that event.

#include "gui/observable.h"

class CButton;
class CCheckBox;
class CScrollbar;

class CButtonObserver
{
public:
    virtual ~CButtonObserver() = default;
    virtual void OnButtonClicked(CButton*) {}
    // A left click completed over the button, or its shortcut key.
    virtual void OnClick() = 0;
    virtual void OnRepeat() = 0;
    // The left button went down over the button (again each frame it is held there).
    virtual void OnPress() = 0;
    // The button went back to idle after a click or when the mouse left it.
    virtual void OnRelease() = 0;
    virtual void OnMouseOver() = 0;
    virtual void OnDoubleClicked(CButton*) {}
    virtual void OnDoubleClick() {}
    // The right button went down and up over the button.
    virtual void OnRightClicked(CButton*) {}
};

class CCheckBoxObserver
{
public:
    virtual ~CCheckBoxObserver() = default;
    virtual void OnCheckBoxEvent() = 0;
    virtual void OnCheck() = 0;
    virtual void OnUncheck() = 0;
    virtual void OnChecked(CCheckBox* box) = 0;
    virtual void OnRightClicked(CCheckBox* box) = 0;
    virtual void OnChanged(CCheckBox* box) = 0;
};

class CScrollbarObserver
{
public:
    virtual ~CScrollbarObserver() = default;
    virtual void OnScroll() = 0;
    // Values and amounts in thousandths.
    virtual void OnValueChanged(CScrollbar*, int) {}
    virtual void OnRaise(CScrollbar*, int) {}
    virtual void OnLower(CScrollbar*, int) {}
};

class CTextBufferObserver
{
public:
    virtual ~CTextBufferObserver() = default;
    virtual void OnTextEvent() = 0;
    virtual void OnTextChanged() = 0;
    virtual void OnEnter() = 0;
    // Text was typed or pasted that the buffer's length or height did not
    // let in, whole or in part.
    virtual void OnTextCut() {}
};

class CRadioButtonGroupObserver
{
public:
    virtual ~CRadioButtonGroupObserver() = default;
    virtual void OnSelectionChanged() = 0;
};

class CWindowObserver
{
public:
    virtual ~CWindowObserver() = default;
    // The wheel turned over the window.
    virtual void OnWheel(float) {}
    virtual void OnWindowHidden() {}
};

using CWindowObservable = CObservable<CWindowObserver>;
using CButtonObservable = CObservable<CButtonObserver>;
using CCheckBoxObservable = CObservable<CCheckBoxObserver>;
using CScrollbarObservable = CObservable<CScrollbarObserver>;
using CTextBufferObservable = CObservable<CTextBufferObserver>;
using CRadioButtonGroupObservable = CObservable<CRadioButtonGroupObserver>;

template <typename T>
class CButtonObserverGlue : public CButtonObserver
{
public:
    using FEvent = void (T::*)();
    using FButtonEvent = void (T::*)(CButton*);

    explicit CButtonObserverGlue(T* owner) : m_Owner(owner) {}

    void OnClick() override { Call(m_OnClick); }
    void OnPress() override { Call(m_OnPress); }
    void OnRelease() override { Call(m_OnRelease); }
    void OnRepeat() override { Call(m_OnRepeat); }
    void OnMouseOver() override { Call(m_OnMouseOver); }
    void OnDoubleClick() override { Call(m_OnDoubleClick); }
    void OnButtonClicked(CButton* button) override { Call(m_OnButtonClicked, button); }
    void OnRightClicked(CButton* button) override { Call(m_OnRightClicked, button); }
    void OnDoubleClicked(CButton* button) override { Call(m_OnDoubleClicked, button); }

    T* m_Owner;
    FEvent m_OnClick = nullptr;
    FEvent m_OnPress = nullptr;
    FEvent m_OnRelease = nullptr;
    FEvent m_OnRepeat = nullptr;
    FEvent m_OnMouseOver = nullptr;
    FEvent m_OnDoubleClick = nullptr;
    FButtonEvent m_OnButtonClicked = nullptr;
    FButtonEvent m_OnRightClicked = nullptr;
    FButtonEvent m_OnDoubleClicked = nullptr;

private:
    template <typename F, typename... A>
    void Call(F member, A... arguments)
    {
        if (member != nullptr && m_Owner != nullptr)
            (m_Owner->*member)(arguments...);
    }
};

template <typename T>
class CCheckBoxObserverGlue : public CCheckBoxObserver
{
public:
    using FEvent = void (T::*)();
    using FBoxEvent = void (T::*)(CCheckBox*);

    explicit CCheckBoxObserverGlue(T* owner) : m_Owner(owner) {}

    void OnCheckBoxEvent() override { Call(m_OnCheckBoxEvent); }
    void OnCheck() override { Call(m_OnCheck); }
    void OnUncheck() override { Call(m_OnUncheck); }
    void OnChecked(CCheckBox* box) override { Call(m_OnChecked, box); }
    void OnRightClicked(CCheckBox* box) override { Call(m_OnRightClicked, box); }
    void OnChanged(CCheckBox* box) override { Call(m_OnChanged, box); }

    T* m_Owner;
    FEvent m_OnCheckBoxEvent = nullptr;
    FEvent m_OnCheck = nullptr;
    FEvent m_OnUncheck = nullptr;
    FBoxEvent m_OnChecked = nullptr;
    FBoxEvent m_OnRightClicked = nullptr;
    FBoxEvent m_OnChanged = nullptr;

private:
    template <typename F, typename... A>
    void Call(F member, A... arguments)
    {
        if (member != nullptr && m_Owner != nullptr)
            (m_Owner->*member)(arguments...);
    }
};

template <typename T>
class CTextBufferObserverGlue : public CTextBufferObserver
{
public:
    using FEvent = void (T::*)();

    explicit CTextBufferObserverGlue(T* owner) : m_Owner(owner) {}

    void OnTextEvent() override { Call(m_OnTextEvent); }
    void OnTextChanged() override { Call(m_OnTextChanged); }
    void OnEnter() override { Call(m_OnEnter); }
    void OnTextCut() override { Call(m_OnTextCut); }

    T* m_Owner;
    FEvent m_OnTextEvent = nullptr;
    FEvent m_OnTextChanged = nullptr;
    FEvent m_OnEnter = nullptr;
    FEvent m_OnTextCut = nullptr;

private:
    void Call(FEvent member)
    {
        if (member != nullptr && m_Owner != nullptr)
            (m_Owner->*member)();
    }
};

// OnScroll is always bound: the glue is made with it.
template <typename T>
class CScrollbarObserverGlue : public CScrollbarObserver
{
public:
    using FScroll = void (T::*)();
    using FValueEvent = void (T::*)(CScrollbar*, int);

    CScrollbarObserverGlue(T* owner, FScroll onScroll) : m_Owner(owner), m_OnScroll(onScroll) {}

    void OnScroll() override { (m_Owner->*m_OnScroll)(); }
    void OnRaise(CScrollbar* bar, int amount) override { Call(m_OnRaise, bar, amount); }
    void OnLower(CScrollbar* bar, int amount) override { Call(m_OnLower, bar, amount); }
    void OnValueChanged(CScrollbar* bar, int value) override { Call(m_OnValueChanged, bar, value); }

    T* m_Owner;
    FScroll m_OnScroll;
    FValueEvent m_OnRaise = nullptr;
    FValueEvent m_OnLower = nullptr;
    FValueEvent m_OnValueChanged = nullptr;

private:
    void Call(FValueEvent member, CScrollbar* bar, int value)
    {
        if (member != nullptr && m_Owner != nullptr)
            (m_Owner->*member)(bar, value);
    }
};

template <typename T>
class CRadioButtonGroupObserverGlue : public CRadioButtonGroupObserver
{
public:
    using FEvent = void (T::*)();

    CRadioButtonGroupObserverGlue(T* owner, FEvent onSelectionChanged)
        : m_Owner(owner), m_OnSelectionChanged(onSelectionChanged)
    {
    }

    void OnSelectionChanged() override
    {
        if (m_OnSelectionChanged != nullptr && m_Owner != nullptr)
            (m_Owner->*m_OnSelectionChanged)();
    }

    T* m_Owner;
    FEvent m_OnSelectionChanged;
};
