// The UI Automation client interfaces the focused-element query calls, declared
// here because the MinGW headers have none. Each interface lists its methods in
// the platform's vtable order up to the last one the query calls; a slot out of
// place calls the wrong method on Windows. Methods the query never calls are
// declared without parameters: only their position counts.
#pragma once

#include <windows.h>

#include <oleauto.h>
#include <unknwn.h>

namespace pellix::uia {

// A method slot that is never called: it only keeps the following slots in place.
#define PELLIX_UIA_UNUSED_SLOT(name) virtual HRESULT STDMETHODCALLTYPE name() = 0;

// The class id names the object to create; the IID constants below name the interface wanted from
// an object. COM returns such interfaces through an untyped void**, so the IID passed must belong
// to the pointer type that receives the result, or calls go through the wrong vtable.
inline constexpr GUID CLSID_CUIAutomation = {
    0xff48dba4, 0x60ef, 0x4201, {0xaa, 0x87, 0x54, 0x10, 0x3e, 0xef, 0x59, 0x4e}};
inline constexpr GUID IID_IUIAutomation = {
    0x30cbe57d, 0xd9d0, 0x452a, {0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee}};
inline constexpr GUID IID_IUIAutomationElement = {
    0xd22108aa, 0x8ac5, 0x49a5, {0x83, 0x7b, 0x37, 0xbb, 0xb3, 0xd7, 0x59, 0x1e}};
inline constexpr GUID IID_IUIAutomationValuePattern = {
    0xa94cd8b1, 0x0844, 0x4cd6, {0x9d, 0x2d, 0x64, 0x05, 0x37, 0xab, 0x39, 0xe9}};
inline constexpr GUID IID_IUIAutomationTextPattern = {
    0x32eba289, 0x3583, 0x42c9, {0x9c, 0x59, 0x3b, 0x6d, 0x9a, 0x1e, 0x9b, 0x6a}};
inline constexpr GUID IID_IUIAutomationTextPattern2 = {
    0x506a921a, 0xfcc9, 0x409f, {0xb2, 0x3b, 0x37, 0xeb, 0x74, 0x10, 0x68, 0x72}};
inline constexpr GUID IID_IUIAutomationTextRangeArray = {
    0xce4ae76a, 0xe717, 0x4c98, {0x81, 0xea, 0x47, 0x37, 0x1d, 0x02, 0x8e, 0xb6}};
inline constexpr GUID IID_IUIAutomationTextRange = {
    0xa543cc6a, 0xf4ae, 0x494b, {0x82, 0x39, 0xc8, 0x14, 0x48, 0x11, 0x87, 0xa8}};

// Pattern ids go to GetCurrentPatternAs, the property id to GetCurrentPropertyValue and the
// attribute id to GetAttributeValue; control type ids are what get_CurrentControlType reports. All
// are plain ints, so the compiler does not notice one kind passed for another.
inline constexpr int UIA_ValuePatternId = 10002;
inline constexpr int UIA_TextPatternId = 10014;
inline constexpr int UIA_TextPattern2Id = 10024;
inline constexpr int UIA_ValueIsReadOnlyPropertyId = 30046;
inline constexpr int UIA_IsReadOnlyAttributeId = 40015;
inline constexpr int UIA_EditControlTypeId = 50004;
inline constexpr int UIA_DocumentControlTypeId = 50030;
inline constexpr int UIA_PaneControlTypeId = 50033;

// The fixed underlying type int keeps the argument the size the COM methods expect.
enum TextPatternRangeEndpoint : int {
    TextPatternRangeEndpoint_Start = 0,
    TextPatternRangeEndpoint_End = 1,
};
enum TextUnit : int {
    TextUnit_Character = 0,
};

struct IUIAutomationElement;

// IUnknown fills slots 0 to 2 (QueryInterface, AddRef, Release), so Clone is slot 3,
// GetAttributeValue slot 9 and MoveEndpointByRange slot 15. The move methods change this range
// itself, not a copy.
struct IUIAutomationTextRange : IUnknown {
    PELLIX_UIA_UNUSED_SLOT(Clone)
    PELLIX_UIA_UNUSED_SLOT(Compare)
    PELLIX_UIA_UNUSED_SLOT(CompareEndpoints)
    PELLIX_UIA_UNUSED_SLOT(ExpandToEnclosingUnit)
    PELLIX_UIA_UNUSED_SLOT(FindAttribute)
    PELLIX_UIA_UNUSED_SLOT(FindText)
    // A text attribute of the whole range: VT_BOOL for IsReadOnly, else the
    // reserved "not supported" or "mixed" object (VT_UNKNOWN).
    virtual HRESULT STDMETHODCALLTYPE GetAttributeValue(int attribute, VARIANT* value) = 0;
    PELLIX_UIA_UNUSED_SLOT(GetBoundingRectangles)
    PELLIX_UIA_UNUSED_SLOT(GetEnclosingElement)
    virtual HRESULT STDMETHODCALLTYPE GetText(int max_length, BSTR* text) = 0;
    PELLIX_UIA_UNUSED_SLOT(Move)
    virtual HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(TextPatternRangeEndpoint endpoint,
                                                         TextUnit unit, int count, int* moved) = 0;
    // Places one end of this range on one end of another: source End with target Start makes this
    // range stop where `range` begins.
    virtual HRESULT STDMETHODCALLTYPE
    MoveEndpointByRange(TextPatternRangeEndpoint source_endpoint, IUIAutomationTextRange* range,
                        TextPatternRangeEndpoint target_endpoint) = 0;
};

// Valid indexes run from 0 to the length minus 1. Each range handed out carries its own reference,
// which the caller releases separately from the array.
struct IUIAutomationTextRangeArray : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_Length(int* length) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetElement(int index, IUIAutomationTextRange** range) = 0;
};

// Reached from an element through GetCurrentPatternAs. GetSelection, in slot 5, returns an array
// because a control may have several selected stretches, or none.
struct IUIAutomationTextPattern : IUnknown {
    PELLIX_UIA_UNUSED_SLOT(RangeFromPoint)
    PELLIX_UIA_UNUSED_SLOT(RangeFromChild)
    virtual HRESULT STDMETHODCALLTYPE GetSelection(IUIAutomationTextRangeArray** ranges) = 0;
    // These three are needed although nothing after them in this interface is called:
    // IUIAutomationTextPattern2 continues this table, and without them its methods would move up
    // three slots.
    PELLIX_UIA_UNUSED_SLOT(GetVisibleRanges)
    PELLIX_UIA_UNUSED_SLOT(get_DocumentRange)
    PELLIX_UIA_UNUSED_SLOT(get_SupportedTextSelection)
};

// Single inheritance appends to the base table, which ends at slot 8, so RangeFromAnnotation is
// slot 9 and GetCaretRange slot 10. An element may offer the older pattern without this one, so
// asking for it can come back empty.
struct IUIAutomationTextPattern2 : IUIAutomationTextPattern {
    PELLIX_UIA_UNUSED_SLOT(RangeFromAnnotation)
    virtual HRESULT STDMETHODCALLTYPE GetCaretRange(BOOL* is_active,
                                                    IUIAutomationTextRange** range) = 0;
};

// The string from get_CurrentValue belongs to the caller, who frees it with SysFreeString.
struct IUIAutomationValuePattern : IUnknown {
    PELLIX_UIA_UNUSED_SLOT(SetValue)
    virtual HRESULT STDMETHODCALLTYPE get_CurrentValue(BSTR* value) = 0;
    // BOOL is an int where any nonzero value means true, unlike the VT_BOOL inside a VARIANT,
    // whose true is -1.
    virtual HRESULT STDMETHODCALLTYPE get_CurrentIsReadOnly(BOOL* read_only) = 0;
};

// The "Current" methods ask for the value at the time of the call, while the "Cached" ones read
// what an earlier cache request stored. The caller owns what comes back: SafeArrayDestroy for the
// runtime id, VariantClear for a VARIANT, SysFreeString for a BSTR and Release for a pattern.
struct IUIAutomationElement : IUnknown {
    PELLIX_UIA_UNUSED_SLOT(SetFocus)
    virtual HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** runtime_id) = 0;
    PELLIX_UIA_UNUSED_SLOT(FindFirst)
    PELLIX_UIA_UNUSED_SLOT(FindAll)
    PELLIX_UIA_UNUSED_SLOT(FindFirstBuildCache)
    PELLIX_UIA_UNUSED_SLOT(FindAllBuildCache)
    PELLIX_UIA_UNUSED_SLOT(BuildUpdatedCache)
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValue(int property, VARIANT* value) = 0;
    // Keeps GetCurrentPatternAs at slot 14; its position follows from GetCurrentPropertyValue at
    // slot 10 and these three.
    PELLIX_UIA_UNUSED_SLOT(GetCurrentPropertyValueEx)
    PELLIX_UIA_UNUSED_SLOT(GetCachedPropertyValue)
    PELLIX_UIA_UNUSED_SLOT(GetCachedPropertyValueEx)
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPatternAs(int pattern_id, REFIID riid,
                                                          void** pattern) = 0;
    PELLIX_UIA_UNUSED_SLOT(GetCachedPatternAs)
    PELLIX_UIA_UNUSED_SLOT(GetCurrentPattern)
    PELLIX_UIA_UNUSED_SLOT(GetCachedPattern)
    PELLIX_UIA_UNUSED_SLOT(GetCachedParent)
    PELLIX_UIA_UNUSED_SLOT(GetCachedChildren)
    virtual HRESULT STDMETHODCALLTYPE get_CurrentProcessId(int* process_id) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentControlType(int* control_type) = 0;
    PELLIX_UIA_UNUSED_SLOT(get_CurrentLocalizedControlType)
    virtual HRESULT STDMETHODCALLTYPE get_CurrentName(BSTR* name) = 0;
    PELLIX_UIA_UNUSED_SLOT(get_CurrentAcceleratorKey)
    PELLIX_UIA_UNUSED_SLOT(get_CurrentAccessKey)
    PELLIX_UIA_UNUSED_SLOT(get_CurrentHasKeyboardFocus)
    PELLIX_UIA_UNUSED_SLOT(get_CurrentIsKeyboardFocusable)
    PELLIX_UIA_UNUSED_SLOT(get_CurrentIsEnabled)
    virtual HRESULT STDMETHODCALLTYPE get_CurrentAutomationId(BSTR* automation_id) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentClassName(BSTR* class_name) = 0;
    PELLIX_UIA_UNUSED_SLOT(get_CurrentHelpText)
    PELLIX_UIA_UNUSED_SLOT(get_CurrentCulture)
    PELLIX_UIA_UNUSED_SLOT(get_CurrentIsControlElement)
    PELLIX_UIA_UNUSED_SLOT(get_CurrentIsContentElement)
    virtual HRESULT STDMETHODCALLTYPE get_CurrentIsPassword(BOOL* is_password) = 0;
    // Slot 36, the last one declared. Leaving out the platform's later methods is harmless while
    // these structs are only called through; a class implementing them would have too short a
    // table.
    virtual HRESULT STDMETHODCALLTYPE get_CurrentNativeWindowHandle(void** window) = 0;
};

// The starting point of the chain: GetFocusedElement, in slot 8, gives an element, the element
// gives patterns, and the text patterns give ranges. Each step returns a separate reference to
// release.
struct IUIAutomation : IUnknown {
    PELLIX_UIA_UNUSED_SLOT(CompareElements)
    PELLIX_UIA_UNUSED_SLOT(CompareRuntimeIds)
    PELLIX_UIA_UNUSED_SLOT(GetRootElement)
    PELLIX_UIA_UNUSED_SLOT(ElementFromHandle)
    PELLIX_UIA_UNUSED_SLOT(ElementFromPoint)
    virtual HRESULT STDMETHODCALLTYPE GetFocusedElement(IUIAutomationElement** element) = 0;
};

#undef PELLIX_UIA_UNUSED_SLOT

} // namespace pellix::uia
