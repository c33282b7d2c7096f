#pragma once
// A button a row or a screen binds by name, with its glue; BindNamedButtons
// (named_button_binding.h) binds a list of them to a window's buttons.

#include "gui/observers.h"

template <class T>
struct SNamedButtonGlue
{
    const char* m_Name;
    CButtonObserverGlue<T> m_Glue;
};
