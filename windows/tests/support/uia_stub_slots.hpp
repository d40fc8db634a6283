// Implementations of UI Automation objects in tests: a method slot that the
// program never calls answers E_NOTIMPL.
#pragma once

#include "context/uia_client_win32.hpp"

// Defines one method slot of a fake COM object; the lists below are built from it. The slot takes
// no parameters, and override makes the compiler refuse a name that the base interface does not
// declare as a virtual method with the same empty parameter list. A slot that a fake has to answer
// must therefore leave its list and be written out in the class, since one method cannot be
// defined twice there. E_NOTIMPL is a failure code, so a caller that tests the result with FAILED
// takes its error path.
#define PELLIX_UIA_STUB(name)                                                                      \
    HRESULT STDMETHODCALLTYPE name() override {                                                    \
        return E_NOTIMPL;                                                                          \
    }

// For fakes of an element. The order of the entries is free, because a method's place in the
// vtable comes from the interface and not from the overriding class. GetRuntimeId,
// GetCurrentPropertyValue, GetCurrentPatternAs and getters such as get_CurrentName are not in the
// list, so a fake writes them itself where its interface declares them. When an entry is added at
// the end, the line before it needs a backslash, or the macro stops there.
#define PELLIX_UIA_ELEMENT_STUBS                                                                   \
    PELLIX_UIA_STUB(SetFocus)                                                                      \
    PELLIX_UIA_STUB(FindFirst)                                                                     \
    PELLIX_UIA_STUB(FindAll)                                                                       \
    PELLIX_UIA_STUB(FindFirstBuildCache)                                                           \
    PELLIX_UIA_STUB(FindAllBuildCache)                                                             \
    PELLIX_UIA_STUB(BuildUpdatedCache)                                                             \
    PELLIX_UIA_STUB(GetCurrentPropertyValueEx)                                                     \
    PELLIX_UIA_STUB(GetCachedPropertyValue)                                                        \
    PELLIX_UIA_STUB(GetCachedPropertyValueEx)                                                      \
    PELLIX_UIA_STUB(GetCachedPatternAs)                                                            \
    PELLIX_UIA_STUB(GetCurrentPattern)                                                             \
    PELLIX_UIA_STUB(GetCachedPattern)                                                              \
    PELLIX_UIA_STUB(GetCachedParent)                                                               \
    PELLIX_UIA_STUB(GetCachedChildren)                                                             \
    PELLIX_UIA_STUB(get_CurrentLocalizedControlType)                                               \
    PELLIX_UIA_STUB(get_CurrentAcceleratorKey)                                                     \
    PELLIX_UIA_STUB(get_CurrentAccessKey)                                                          \
    PELLIX_UIA_STUB(get_CurrentHasKeyboardFocus)                                                   \
    PELLIX_UIA_STUB(get_CurrentIsKeyboardFocusable)                                                \
    PELLIX_UIA_STUB(get_CurrentIsEnabled)                                                          \
    PELLIX_UIA_STUB(get_CurrentHelpText)                                                           \
    PELLIX_UIA_STUB(get_CurrentCulture)                                                            \
    PELLIX_UIA_STUB(get_CurrentIsControlElement)                                                   \
    PELLIX_UIA_STUB(get_CurrentIsContentElement)

// GetFocusedElement is not among these, so it is left for the fake to answer. Reaching an element
// by window handle, by point or from the root fails.
#define PELLIX_UIA_AUTOMATION_STUBS                                                                \
    PELLIX_UIA_STUB(CompareElements)                                                               \
    PELLIX_UIA_STUB(CompareRuntimeIds)                                                             \
    PELLIX_UIA_STUB(GetRootElement)                                                                \
    PELLIX_UIA_STUB(ElementFromHandle)                                                             \
    PELLIX_UIA_STUB(ElementFromPoint)

// A fake with this slot refuses writes: SetValue fails and changes nothing. Reading the value is
// left to the fake.
#define PELLIX_UIA_VALUE_PATTERN_STUBS PELLIX_UIA_STUB(SetValue)

// GetSelection is left for the fake to answer, while asking for the visible ranges or the whole
// document fails.
#define PELLIX_UIA_TEXT_PATTERN_STUBS                                                              \
    PELLIX_UIA_STUB(RangeFromPoint)                                                                \
    PELLIX_UIA_STUB(RangeFromChild)                                                                \
    PELLIX_UIA_STUB(GetVisibleRanges)                                                              \
    PELLIX_UIA_STUB(get_DocumentRange)                                                             \
    PELLIX_UIA_STUB(get_SupportedTextSelection)

// Holds only a slot that the second text pattern adds to the first. IUIAutomationTextPattern2
// inherits the first interface, so a fake of it needs the list above as well. GetCaretRange is
// left to the fake.
#define PELLIX_UIA_TEXT_PATTERN2_STUBS PELLIX_UIA_STUB(RangeFromAnnotation)

// GetText, GetAttributeValue and the MoveEndpoint methods are left to the fake. Clone fails here,
// so a caller that wants a copy of the range gets none.
#define PELLIX_UIA_TEXT_RANGE_STUBS                                                                \
    PELLIX_UIA_STUB(Clone)                                                                         \
    PELLIX_UIA_STUB(Compare)                                                                       \
    PELLIX_UIA_STUB(CompareEndpoints)                                                              \
    PELLIX_UIA_STUB(ExpandToEnclosingUnit)                                                         \
    PELLIX_UIA_STUB(FindAttribute)                                                                 \
    PELLIX_UIA_STUB(FindText)                                                                      \
    PELLIX_UIA_STUB(GetBoundingRectangles)                                                         \
    PELLIX_UIA_STUB(GetEnclosingElement)                                                           \
    PELLIX_UIA_STUB(Move)
