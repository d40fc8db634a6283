// The focused-element query against fake UI Automation objects of our own: the
// three ways of reading text and their order, the password and read-only
// rules, a failure at each call, and every object released by the end.
#include "base/win32_resource.hpp"
#include "context/focus_query_win32.hpp"
#include "support/uia_stub_slots.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace pellix {
namespace {

using namespace uia;

// What the fake element and its patterns answer, and the calls they saw.
struct Script {
    // The defaults describe a plain editable Edit control with a value pattern, no text pattern
    // and no password flag. A test changes only what its case is about.
    bool password = false;
    int process_id = 0;
    std::wstring class_name = L"Edit";
    int control_type = UIA_EditControlTypeId;
    bool value_pattern = true;
    bool read_only = false;
    // What get_CurrentValue gives. The edit window holds a text of its own, so a test that relies
    // on the caret has to keep the two in agreement.
    std::wstring value;
    // Borrowed: the fixture or the test owns the window and must keep it alive during the query.
    HWND window = nullptr;
    bool text_pattern = false;  // offers TextPattern
    bool text_pattern2 = false; // offers TextPattern2 (and TextPattern)
    // When false, GetCaretRange still succeeds but hands over a null range, which is a different
    // answer from a failed call.
    bool caret_range = true;    // GetCaretRange gives a range
    int selection_length = 1;
    std::wstring range_text;
    // Typed into the edit window right after its value was read, as a key
    // that arrives between the query's calls.
    std::wstring typed_after_value;
    std::wstring automation_id;
    std::wstring name;
    // The range's IsReadOnly attribute and the element's IsReadOnly property;
    // nothing: the provider answers that it does not support them.
    std::optional<bool> range_read_only;
    std::optional<bool> property_read_only;
    // Compared with the whole recorded name, arguments included, such as "GetText -1". An empty
    // string matches no call, so nothing fails.
    std::string failing; // the one call that fails
    std::vector<std::string> calls;

    // Records the call first and then tells the fake whether to fail it, so a failing call appears
    // in the list too. Tests rely on that to prove that the failure was reached.
    bool call(const std::string& name) {
        calls.push_back(name);
        return name == failing;
    }
    bool called(const std::string& name) const {
        return std::find(calls.begin(), calls.end(), name) != calls.end();
    }
};

constexpr HRESULT FAILED_CALL = E_FAIL;

// Counts the fakes now alive. The fixture compares it at the end of a test to find a reference
// that was not released.
std::atomic<int> fake_objects{0};

// The reference count that every fake carries as a member. It starts at 1, the reference of
// whoever created the object, and its construction and destruction keep fake_objects in step with
// the fake's own lifetime.
struct Counted {
    std::atomic<ULONG> references{1};
    Counted() { ++fake_objects; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    ~Counted() { --fake_objects; }
};

// The new count is kept in a local because the object may be gone by the time it is returned. The
// decrement is atomic, so exactly one caller sees 0 and deletes.
template <typename Self> ULONG release(Self* self) {
    const ULONG left = --self->count.references;
    if (left == 0) {
        delete self;
    }
    return left;
}

// Shared QueryInterface: it succeeds for IUnknown and the ids listed by the fake, and otherwise
// leaves a null pointer and E_NOINTERFACE, as COM requires.
template <typename Self>
HRESULT query(Self* self, REFIID riid, std::initializer_list<GUID> own, void** out) {
    *out = nullptr;
    const bool known = IsEqualGUID(riid, IID_IUnknown) ||
                       std::any_of(own.begin(), own.end(),
                                   [&](const GUID& iid) { return IsEqualGUID(riid, iid); });
    if (!known) {
        return E_NOINTERFACE;
    }
    // The caller receives a reference of its own. Every fake derives from a single chain of
    // interfaces, so its own address serves for each interface it offers; a fake with two
    // interface bases would need a cast chosen by the id.
    self->AddRef();
    *out = self;
    return S_OK;
}

// The three IUnknown methods for a fake that has a member named count. The arguments are the
// interface ids it answers to; they are variadic because the text pattern answers to two.
#define FAKE_UNKNOWN(...)                                                                          \
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {                   \
        return query(this, riid, {__VA_ARGS__}, out);                                              \
    }                                                                                              \
    ULONG STDMETHODCALLTYPE AddRef() override {                                                    \
        return ++count.references;                                                                 \
    }                                                                                              \
    ULONG STDMETHODCALLTYPE Release() override {                                                   \
        return release(this);                                                                      \
    }

// Copies by length, so an empty text becomes an empty BSTR and not a null one. The receiver of the
// string has to free it.
BSTR make_bstr(const std::wstring& text) {
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// A boolean VARIANT, or without a value an answer of another type (the
// platform's "not supported" is an object).
HRESULT answer_bool(const std::string& call, Script& script, std::optional<bool> answer,
                    VARIANT* value) {
    // The VARIANT is initialised before the call may fail, so the caller can clear it on either
    // path.
    VariantInit(value);
    if (script.call(call)) {
        return FAILED_CALL;
    }
    // Without an answer the type stays VT_EMPTY while the call succeeds. A query must therefore
    // look at the type and not only at the HRESULT.
    if (answer) {
        value->vt = VT_BOOL;
        // VARIANT_TRUE is -1, not 1, so a C++ bool cannot be stored here directly.
        value->boolVal = *answer ? VARIANT_TRUE : VARIANT_FALSE;
    }
    return S_OK;
}

// A text range whose text is fixed by the script. Moving its ends changes nothing in the answer;
// the moves show only in the recorded calls, which is why the tests compare their arguments.
struct FakeRange final : IUIAutomationTextRange {
    Counted count;
    Script& script;
    explicit FakeRange(Script& s) : script(s) {}
    FAKE_UNKNOWN(IID_IUIAutomationTextRange)
    PELLIX_UIA_TEXT_RANGE_STUBS

    HRESULT STDMETHODCALLTYPE GetAttributeValue(int attribute, VARIANT* value) override {
        // The attribute's number is part of the recorded name, so a case can fail one attribute by
        // writing "GetAttributeValue 40015".
        return answer_bool("GetAttributeValue " + std::to_string(attribute), script,
                           script.range_read_only, value);
    }
    HRESULT STDMETHODCALLTYPE GetText(int max_length, BSTR* text) override {
        *text = nullptr;
        // The limit is recorded but not applied: the fake returns its whole text whatever
        // max_length says. In UI Automation -1 asks for text without a limit.
        if (script.call("GetText " + std::to_string(max_length))) {
            return FAILED_CALL;
        }
        *text = make_bstr(script.range_text);
        return S_OK;
    }
    // Claims that the full distance was moved. The name holds endpoint, unit and distance: "0 0
    // -200" moves the start back by 200 characters.
    HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(TextPatternRangeEndpoint endpoint, TextUnit unit,
                                                 int units, int* moved) override {
        *moved = units;
        return script.call("MoveEndpointByUnit " + std::to_string(endpoint) + " " +
                           std::to_string(unit) + " " + std::to_string(units))
                   ? FAILED_CALL
                   : S_OK;
    }
    // Records whether a range is aligned with itself or with another. "0 self 1" moves the start
    // onto the range's own end, which collapses it there.
    HRESULT STDMETHODCALLTYPE MoveEndpointByRange(TextPatternRangeEndpoint source,
                                                  IUIAutomationTextRange* range,
                                                  TextPatternRangeEndpoint target) override {
        return script.call("MoveEndpointByRange " + std::to_string(source) +
                           (range == this ? " self " : " other ") + std::to_string(target))
                   ? FAILED_CALL
                   : S_OK;
    }
};

// The selection as a list of ranges. Its length comes from the script alone.
struct FakeRangeArray final : IUIAutomationTextRangeArray {
    Counted count;
    Script& script;
    explicit FakeRangeArray(Script& s) : script(s) {}
    FAKE_UNKNOWN(IID_IUIAutomationTextRangeArray)

    HRESULT STDMETHODCALLTYPE get_Length(int* length) override {
        *length = script.selection_length;
        // The length is filled in even when the call fails, so a query that overlooked the HRESULT
        // would go on to GetElement with a believable count.
        return script.call("get_Length") ? FAILED_CALL : S_OK;
    }
    // Any index yields a new range, so the index shows only in the recorded name. The creator's
    // reference passes to the caller, who must release it.
    HRESULT STDMETHODCALLTYPE GetElement(int index, IUIAutomationTextRange** range) override {
        *range = nullptr;
        if (script.call("GetElement " + std::to_string(index))) {
            return FAILED_CALL;
        }
        *range = new FakeRange(script);
        return S_OK;
    }
};

// Serves as TextPattern and, when the script offers it, TextPattern2.
struct FakeTextPattern final : IUIAutomationTextPattern2 {
    Counted count;
    Script& script;
    explicit FakeTextPattern(Script& s) : script(s) {}
    FAKE_UNKNOWN(IID_IUIAutomationTextPattern, IID_IUIAutomationTextPattern2)
    PELLIX_UIA_TEXT_PATTERN_STUBS
    PELLIX_UIA_TEXT_PATTERN2_STUBS

    HRESULT STDMETHODCALLTYPE GetSelection(IUIAutomationTextRangeArray** ranges) override {
        *ranges = nullptr;
        if (script.call("GetSelection")) {
            return FAILED_CALL;
        }
        *ranges = new FakeRangeArray(script);
        return S_OK;
    }
    // Three outcomes are possible: a failure, a success with a null range, and a success with a
    // range. The active flag is TRUE in each of them and so carries no information here.
    HRESULT STDMETHODCALLTYPE GetCaretRange(BOOL* active, IUIAutomationTextRange** range) override {
        *active = TRUE;
        *range = nullptr;
        if (script.call("GetCaretRange")) {
            return FAILED_CALL;
        }
        if (script.caret_range) {
            *range = new FakeRange(script);
        }
        return S_OK;
    }
};

// The value pattern of an edit control, with its text and its read-only flag. It can also change
// the window during the query to imitate a user who goes on typing.
struct FakeValuePattern final : IUIAutomationValuePattern {
    Counted count;
    Script& script;
    explicit FakeValuePattern(Script& s) : script(s) {}
    FAKE_UNKNOWN(IID_IUIAutomationValuePattern)
    PELLIX_UIA_VALUE_PATTERN_STUBS

    HRESULT STDMETHODCALLTYPE get_CurrentValue(BSTR* value) override {
        *value = nullptr;
        if (script.call("get_CurrentValue")) {
            return FAILED_CALL;
        }
        *value = make_bstr(script.value);
        // The value has already been copied, so the window now holds more than the query was
        // given.
        if (!script.typed_after_value.empty()) {
            // An empty selection at the end of the text makes EM_REPLACESEL insert there instead
            // of replacing, and leaves the caret behind the inserted text.
            const auto end = static_cast<WPARAM>(GetWindowTextLengthW(script.window));
            SendMessageW(script.window, EM_SETSEL, end, static_cast<LPARAM>(end));
            SendMessageW(script.window, EM_REPLACESEL, FALSE,
                         reinterpret_cast<LPARAM>(script.typed_after_value.c_str()));
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_CurrentIsReadOnly(BOOL* read_only) override {
        *read_only = script.read_only;
        // The flag is written before the failure is reported. With the default script it reads as
        // writable, so only the HRESULT can lead to the cautious answer.
        return script.call("get_CurrentIsReadOnly") ? FAILED_CALL : S_OK;
    }
};

// The focused element, where each answer comes from the script and each call is recorded. The
// patterns it hands out are new objects that share the same script, so one list holds the calls of
// a whole query in order.
struct FakeElement final : IUIAutomationElement {
    Counted count;
    Script& script;
    explicit FakeElement(Script& s) : script(s) {}
    FAKE_UNKNOWN(IID_IUIAutomationElement)
    PELLIX_UIA_ELEMENT_STUBS

    HRESULT STDMETHODCALLTYPE GetCurrentPropertyValue(int property, VARIANT* value) override {
        // The property's number is part of the recorded name, as with the range's attributes. An
        // unset answer succeeds without a boolean.
        return answer_bool("GetCurrentPropertyValue " + std::to_string(property), script,
                           script.property_read_only, value);
    }
    HRESULT STDMETHODCALLTYPE GetCurrentPatternAs(int id, REFIID riid, void** pattern) override {
        *pattern = nullptr;
        // The id and the interface must both match. A mixed pair is recorded as "?" and gets no
        // pattern, so it shows up in the list of calls.
        const bool text2 =
            id == UIA_TextPattern2Id && IsEqualGUID(riid, IID_IUIAutomationTextPattern2);
        const bool text =
            id == UIA_TextPatternId && IsEqualGUID(riid, IID_IUIAutomationTextPattern);
        const bool value =
            id == UIA_ValuePatternId && IsEqualGUID(riid, IID_IUIAutomationValuePattern);
        const char* name = text2   ? "TextPattern2"
                           : text  ? "TextPattern"
                           : value ? "ValuePattern"
                                   : "?";
        if (script.call(std::string("GetCurrentPatternAs ") + name)) {
            return FAILED_CALL;
        }
        // A pattern that is not offered is a success with a null pointer, as in UI Automation, so
        // a query has to test both. An element with TextPattern2 offers TextPattern as well. The
        // casts fix the interface before the type is lost in the void pointer.
        if (text2 && script.text_pattern2) {
            *pattern = static_cast<IUIAutomationTextPattern2*>(new FakeTextPattern(script));
        } else if (text && (script.text_pattern || script.text_pattern2)) {
            *pattern = static_cast<IUIAutomationTextPattern*>(new FakeTextPattern(script));
        } else if (value && script.value_pattern) {
            *pattern = new FakeValuePattern(script);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_CurrentProcessId(int* process_id) override {
        *process_id = script.process_id;
        return script.call("get_CurrentProcessId") ? FAILED_CALL : S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_CurrentControlType(int* control_type) override {
        *control_type = script.control_type;
        return script.call("get_CurrentControlType") ? FAILED_CALL : S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_CurrentClassName(BSTR* class_name) override {
        *class_name = nullptr;
        if (script.call("get_CurrentClassName")) {
            return FAILED_CALL;
        }
        *class_name = make_bstr(script.class_name);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_CurrentAutomationId(BSTR* automation_id) override {
        *automation_id = nullptr;
        if (script.call("get_CurrentAutomationId")) {
            return FAILED_CALL;
        }
        *automation_id = make_bstr(script.automation_id);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_CurrentName(BSTR* name) override {
        *name = nullptr;
        if (script.call("get_CurrentName")) {
            return FAILED_CALL;
        }
        *name = make_bstr(script.name);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_CurrentIsPassword(BOOL* is_password) override {
        *is_password = script.password;
        return script.call("get_CurrentIsPassword") ? FAILED_CALL : S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_CurrentNativeWindowHandle(void** window) override {
        *window = script.window;
        return script.call("get_CurrentNativeWindowHandle") ? FAILED_CALL : S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** id) override {
        *id = nullptr;
        if (script.call("GetRuntimeId")) {
            return FAILED_CALL;
        }
        *id = SafeArrayCreateVector(VT_I4, 0, 2);
        // Fills the two slots with 42 and 43, the runtime id that the query test expects. The
        // caller owns the array and must destroy it.
        for (LONG index : {0L, 1L}) {
            LONG part = 42 + index;
            SafeArrayPutElement(*id, &index, &part);
        }
        return S_OK;
    }
};

// The root object handed to the query. It outlives the single query, unlike the element, patterns
// and ranges reached through it.
struct FakeAutomation final : IUIAutomation {
    Counted count;
    Script& script;
    // When false, GetFocusedElement succeeds without an element, the answer for nothing being
    // focused.
    bool element = true;
    explicit FakeAutomation(Script& s) : script(s) {}
    FAKE_UNKNOWN(IID_IUIAutomation)
    PELLIX_UIA_AUTOMATION_STUBS

    HRESULT STDMETHODCALLTYPE GetFocusedElement(IUIAutomationElement** focused) override {
        *focused = nullptr;
        if (script.call("GetFocusedElement")) {
            return FAILED_CALL;
        }
        if (element) {
            *focused = new FakeElement(script);
        }
        return S_OK;
    }
};

// A classic edit control holding the value, with the caret after its first
// `caret` units (or a selection up to `selection_end`).
unique_hwnd edit_window(const std::wstring& text, int caret, int selection_end = -1) {
    // The window is never made visible. It belongs to the thread that calls this function, and
    // only that thread can answer messages sent to it, a fact that one test below depends on.
    unique_hwnd window(CreateWindowExW(0, L"EDIT", text.c_str(), WS_POPUP, 0, 0, 200, 30, nullptr,
                                       nullptr, nullptr, nullptr));
    // Without a selection end both positions are equal, which is a bare caret: edit_window(text,
    // 7) selects from 7 to 7.
    SendMessageW(window.get(), EM_SETSEL, static_cast<WPARAM>(caret),
                 static_cast<LPARAM>(selection_end < 0 ? caret : selection_end));
    return window;
}

// Sets up one editable control for each test: a real edit window, a script that agrees with it and
// the automation object in front. After the test it checks that the query released what it
// obtained.
class FocusQuery : public ::testing::Test {
protected:
    void SetUp() override {
        // The new object already holds one reference, which the pointer takes over. A reference
        // added here would leave the object alive after the reset in TearDown.
        automation_ = com_ptr<IUIAutomation>::adopt(new FakeAutomation(script_));
        // The text is 15 units long, so the caret stands at its end and all of it lies before the
        // caret.
        edit_ = edit_window(L"see tah and teh", 15);
        script_.value = L"see tah and teh";
        script_.window = edit_.get();
        // The test's own process can be opened, so its image name can be compared with what the
        // query reports.
        script_.process_id = static_cast<int>(GetCurrentProcessId());
    }
    // Every object a query obtained has been released: only the automation
    // object is left.
    void TearDown() override {
        EXPECT_EQ(fake_objects, 1);
        automation_.reset();
        EXPECT_EQ(fake_objects, 0);
    }
    // Inside the fixture this name hides the template of the same name that serves QueryInterface.
    std::optional<FocusContext> query() { return query_focus_context(automation_.get()); }

    // Members are destroyed in reverse order, so the script outlives the automation object, which
    // keeps a reference to it.
    Script script_;
    unique_hwnd edit_;
    com_ptr<IUIAutomation> automation_;
};

// Each call of the query is a round trip into the focused application's
// process, made for every word typed: the most each kind of element may
// cost.
constexpr std::size_t TEXT_PATTERN2_CALLS = 15; // the caret range, then the value pattern
constexpr std::size_t TEXT_PATTERN_CALLS = 18;  // the selection's first range
constexpr std::size_t EDIT_CONTROL_CALLS = 15;  // the value, cut at the caret

// The calls that hand over text the user typed.
bool reads_text(const std::string& call) {
    return call.starts_with("GetText") || call == "get_CurrentValue" ||
           call.starts_with("GetSelection") || call == "GetCaretRange";
}

// The password flag is asked before any call that could read the text, so
// a password is never read, not even once.
void expect_password_checked_before_any_text(const std::vector<std::string>& calls) {
    const auto password = std::find(calls.begin(), calls.end(), "get_CurrentIsPassword");
    // If no text is read this is the end of the list, and any position of the password call lies
    // before it, so the check still holds.
    const auto first_read = std::find_if(calls.begin(), calls.end(), reads_text);
    // Ends only this helper and not the calling test, but the failure is still counted for that
    // test.
    ASSERT_NE(password, calls.end()) << "the password flag is never asked";
    EXPECT_LT(password, first_read) << "text is read before the password flag is asked";
}

// The exact list shows the query of today; the two properties after it are
// what the list guards. A harmless reordering changes the list alone (mend
// the list); a harmful one breaks a property as well.
TEST_F(FocusQuery, TextPattern2Query_NeverReadsTextBeforeThePasswordCheckOrCallsTooOften) {
    script_.text_pattern2 = true;
    // Differs from the fixture's value, so the result tells whether the text came from the range
    // or from the value pattern.
    script_.range_text = L"see teh";

    const auto context = query();

    ASSERT_TRUE(context.has_value());
    EXPECT_EQ(context->text_before_caret, "see teh");
    // The range gives no answer about being read-only, so the value pattern's flag decides, and it
    // says writable.
    EXPECT_FALSE(context->blocked);
    EXPECT_EQ(context->process_name, process_image_name(GetCurrentProcessId()));
    // The handle goes through uintptr_t so that it is widened to 64 bits without a sign, whatever
    // the size of a pointer.
    EXPECT_EQ(context->element_window,
              static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(edit_.get())));
    EXPECT_EQ(context->runtime_id, (std::vector<std::int32_t>{42, 43}));
    // The middle of the list is how the text is obtained: the caret range is collapsed onto its
    // end, its start is moved back by up to 200 characters, and then it is read. Widening before
    // collapsing could include text behind the caret.
    const std::vector<std::string> expected = {
        "GetFocusedElement",
        "get_CurrentIsPassword",
        "get_CurrentAutomationId",
        "get_CurrentName",
        "get_CurrentProcessId",
        "get_CurrentNativeWindowHandle",
        "GetRuntimeId",
        "GetCurrentPatternAs TextPattern2",
        "GetCaretRange",
        "MoveEndpointByRange 0 self 1",
        "MoveEndpointByUnit 0 0 -200",
        "GetText -1",
        "GetAttributeValue 40015",
        "GetCurrentPatternAs ValuePattern",
        "get_CurrentIsReadOnly",
    };
    EXPECT_EQ(script_.calls, expected);
    expect_password_checked_before_any_text(script_.calls);
    // The list above has exactly 15 entries, so the limit leaves no room: one more round trip
    // fails here as well.
    EXPECT_LE(script_.calls.size(), TEXT_PATTERN2_CALLS);
}

// A document or a browser's page: text through a text pattern and no value
// pattern. Its range says whether it is read-only, else the element's
// property; when neither can say, the element is judged as one without text.
TEST_F(FocusQuery, TextWithoutValuePatternIsReadOnlyAsItsRangeOrPropertySays) {
    // The range and property fields are the two answers to the read-only question, with nullopt
    // for not supported. An empty failing name lets every call succeed.
    struct Case {
        const char* what;
        std::optional<bool> range;
        std::optional<bool> property;
        const char* failing;
        bool blocked;
    };
    const Case cases[] = {
        {"range read-only", true, std::nullopt, "", true},
        {"range writable", false, true, "", false},
        {"property read-only", std::nullopt, true, "", true},
        {"property writable", std::nullopt, false, "", false},
        {"neither can say", std::nullopt, std::nullopt, "", true},
        {"range fails", true, std::nullopt, "GetAttributeValue 40015", true},
        {"property fails", std::nullopt, false, "GetCurrentPropertyValue 30046", true},
    };
    for (const Case& c : cases) {
        // One fixture serves all the rows, so the call list is emptied and the fields that vary
        // are set again for each. Otherwise the check on the property call could see a call from
        // an earlier row.
        script_.calls.clear();
        script_.text_pattern = true;
        script_.value_pattern = false;
        script_.class_name = L"PellixDocument";
        script_.range_text = L"see becuase";
        script_.range_read_only = c.range;
        script_.property_read_only = c.property;
        script_.failing = c.failing;

        const auto context = query();

        ASSERT_TRUE(context.has_value()) << c.what;
        EXPECT_EQ(context->blocked, c.blocked) << c.what;
        // The property is asked only when the range gave no usable answer. In "range writable" it
        // is left alone although it would say read-only, and the element stays open. In "range
        // fails" it is asked, has no answer either, and the element is blocked.
        EXPECT_EQ(script_.called("GetCurrentPropertyValue 30046"),
                  !c.range.has_value() || *c.failing != '\0')
            << c.what;
    }
}

// A "show password" box shows the password as plain text, and its application
// may not flag it: its name says what it holds.
TEST_F(FocusQuery, FieldNamedForAPasswordIsBlockedAndNoTextIsRead) {
    // The password flag stays false, so the name alone has to cause the block.
    script_.name = L"Show password";
    const auto context = query();
    ASSERT_TRUE(context.has_value());
    EXPECT_TRUE(context->blocked);
    EXPECT_FALSE(context->text_before_caret.has_value());
    // Checking this one call is enough: the script offers no text pattern, so the value is the
    // only text to be had.
    EXPECT_FALSE(script_.called("get_CurrentValue"));
}

// Without text, the blind path is never taken while an IME composition may be
// open; a window of this thread has none.
TEST_F(FocusQuery, ElementWithoutTextReportsWhetherACompositionIsOpen) {
    // With another class name the text is not taken from the value at the window's caret. The
    // control type and the writable value pattern remain, so the element is allowed but has no
    // text.
    script_.class_name = L"PellixBlindBox";
    // SetFocus works only for windows of the calling thread's message queue, which this one is
    // because the fixture created it here.
    SetFocus(edit_.get());
    const auto context = query();
    ASSERT_TRUE(context.has_value());
    EXPECT_FALSE(context->blocked);
    EXPECT_FALSE(context->text_before_caret.has_value());
    EXPECT_FALSE(context->composition_open);
}

TEST_F(FocusQuery, SelectionOfTextPatternIsReadWhenThereIsNoTextPattern2) {
    script_.text_pattern = true;
    // The letter outside ASCII makes the comparison cover the conversion from wide text to the
    // narrow string, which plain letters would not.
    script_.range_text = L"n\u00e4h teh";

    const auto context = query();

    ASSERT_TRUE(context.has_value());
    EXPECT_EQ(context->text_before_caret, "n\u00e4h teh");
    EXPECT_TRUE(script_.called("GetSelection"));
    EXPECT_TRUE(script_.called("GetElement 0"));
    // The value pattern is still asked whether the element is read-only, but its text is not
    // needed once the selection has given some.
    EXPECT_FALSE(script_.called("get_CurrentValue"));
    expect_password_checked_before_any_text(script_.calls);
    EXPECT_LE(script_.calls.size(), TEXT_PATTERN_CALLS);
}

TEST_F(FocusQuery, ClassicEditControlIsCutAtTheCaretWithoutTextPatterns) {
    // The assignment destroys the fixture's window, so the script has to be given the new handle
    // at once. The caret at 7 cuts the 15 units down to "see tah".
    edit_ = edit_window(script_.value, 7);
    script_.window = edit_.get();

    const auto context = query();

    ASSERT_TRUE(context.has_value());
    EXPECT_EQ(context->text_before_caret, "see tah");
    EXPECT_FALSE(context->blocked);
    expect_password_checked_before_any_text(script_.calls);
    EXPECT_LE(script_.calls.size(), EDIT_CONTROL_CALLS);
}

// A rich edit control's EM_GETSEL counts a line break as one character, while
// its text gives CR LF: the cut falls at the caret all the same.
TEST_F(FocusQuery, RichEditControlIsCutAtTheCaretAfterLineBreaks) {
    // Loading the library registers the RichEdit20W window class, so it must come before the
    // window is created.
    const HMODULE rich_edit = LoadLibraryW(L"riched20.dll");
    ASSERT_NE(rich_edit, nullptr);
    unique_hwnd window(CreateWindowExW(0, L"RichEdit20W", L"", WS_POPUP | ES_MULTILINE, 0, 0, 200,
                                       90, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(window);
    SetWindowTextW(window.get(), L"one\r\ntwo\r\nsee teh");
    SendMessageW(window.get(), EM_SETSEL, static_cast<WPARAM>(-1), -1);
    std::wstring value(64, L'\0');
    // GetWindowTextW returns the length without the terminator, and the buffer is trimmed to it:
    // 17 units of the 64.
    value.resize(static_cast<std::size_t>(
        GetWindowTextW(window.get(), value.data(), static_cast<int>(value.size()))));
    // A precondition of the case: if the control gave single line ends, its positions and the text
    // would agree and nothing would be tested.
    ASSERT_EQ(value, L"one\r\ntwo\r\nsee teh") << "the text gives CR LF";
    script_.value = value;
    script_.window = window.get();
    script_.class_name = L"RichEdit20W";

    const auto context = query();

    ASSERT_TRUE(context.has_value());
    // The control counts 3 + 1 + 3 + 1 + 7 = 15 up to the caret, while the text has 17 units. A
    // cut at 15 would give "see t" in the last line and lose two letters.
    EXPECT_EQ(context->text_before_caret, "one\r\ntwo\r\nsee teh");
    // The window goes first because its window procedure lies in the library that is unloaded
    // next.
    window.reset();
    FreeLibrary(rich_edit);
}

// The separator the user typed lands in the control while the query runs:
// the caret is read before the value, so it can never lie beyond the text read.
TEST_F(FocusQuery, KeyArrivingDuringTheQueryStillGivesTheText) {
    // The window grows to 16 units and its caret moves to 16, while the value handed over has 15.
    // A caret read after the value would point one unit past its end.
    script_.typed_after_value = L" ";

    const auto context = query();

    ASSERT_TRUE(context.has_value());
    EXPECT_EQ(context->text_before_caret, "see tah and teh");
    EXPECT_FALSE(context->blocked);
}

TEST_F(FocusQuery, PasswordFieldIsBlockedAndNoTextIsRead) {
    script_.password = true;
    // Both sources of text are on offer, the caret range and the value, so the two checks on calls
    // below would notice either being used.
    script_.text_pattern2 = true;
    script_.range_text = L"secret";

    const auto context = query();

    ASSERT_TRUE(context.has_value());
    EXPECT_TRUE(context->blocked);
    EXPECT_FALSE(context->text_before_caret.has_value());
    EXPECT_FALSE(script_.called("GetCaretRange"));
    EXPECT_FALSE(script_.called("get_CurrentValue"));
}

TEST_F(FocusQuery, NoFocusedElementIsNothing) {
    // The cast is valid because SetUp put a FakeAutomation behind this pointer.
    static_cast<FakeAutomation*>(automation_.get())->element = false;
    EXPECT_FALSE(query().has_value());
    // Nothing focused, a failed call and a missing automation object must all end in the same
    // empty answer, and not in a blocked context.
    script_.failing = "GetFocusedElement";
    EXPECT_FALSE(query().has_value());
    EXPECT_FALSE(query_focus_context(nullptr).has_value());
}

TEST_F(FocusQuery, ProcessThatCannotBeOpenedHasAnEmptyName) {
    // Process id 0 cannot be opened. Only the name is lost by that; the text is still read.
    script_.process_id = 0;
    const auto context = query();
    ASSERT_TRUE(context.has_value());
    EXPECT_EQ(context->process_name, "");
    EXPECT_EQ(context->text_before_caret, "see tah and teh");
}

// The focused control's thread stops answering messages: EM_GETSEL gives up
// instead of waiting, and reads as a caret at 0.
TEST_F(FocusQuery, HungEditControlDoesNotHoldTheQuery) {
    // Both events are manual-reset, so one that is set before the other side starts to wait is not
    // missed. The owners below close the handles, while the thread uses the plain values.
    HANDLE created = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE resume = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const unique_handle created_owner(created);
    const unique_handle resume_owner(resume);
    HWND hung = nullptr;
    std::thread owner([&] {
        // The window is created on this thread, which then waits without a message loop. Messages
        // sent from the test's thread therefore stay unanswered.
        const unique_hwnd window = edit_window(script_.value, 15);
        hung = window.get();
        // The handle is written before the event is set and read after the wait, so the two
        // threads do not touch it at the same time.
        SetEvent(created);
        WaitForSingleObject(resume, INFINITE);
    });
    WaitForSingleObject(created, INFINITE);
    script_.window = hung;

    const auto context = query();

    // The thread is released and joined before the first assertion, as an early return with a
    // joinable thread would end the process. The window is destroyed on the thread that created
    // it, which Windows requires.
    SetEvent(resume);
    owner.join();
    ASSERT_TRUE(context.has_value());
    // A caret at 0 leaves an empty text before it, which is not the same as having no text.
    EXPECT_EQ(context->text_before_caret, "");
}

// One row of the table below: how the script is prepared, which call fails and what the query must
// then answer. The name becomes part of the test's name, so it may hold only letters, digits and
// underscores and must be unique.
struct FailureCase {
    const char* name;
    std::function<void(Script&)> arrange;
    std::string failing;
    bool blocked;
    std::optional<std::string> text;
    std::string not_called; // a later step the failure must skip; empty for none
};

// GoogleTest finds this function by its name and prints the row's name instead of the bytes of the
// struct.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class FocusQueryFailure : public FocusQuery, public ::testing::WithParamInterface<FailureCase> {};

// A failed call takes the cautious answer at that point, or moves on to the
// next way of reading the text.
TEST_P(FocusQueryFailure, FailedCallFallsToTheCautiousAnswer) {
    const FailureCase& c = GetParam();
    // A row without an arrangement holds an empty function, and calling that would throw.
    if (c.arrange) {
        c.arrange(script_);
    }
    script_.failing = c.failing;

    const auto context = query();

    ASSERT_TRUE(context.has_value());
    // Guards the row itself: with a misspelt or unreached call nothing would fail, and the
    // expectations below might hold for the wrong reason.
    if (!c.failing.empty()) {
        EXPECT_TRUE(script_.called(c.failing)) << "the failing call was never made";
    }
    EXPECT_EQ(context->blocked, c.blocked);
    EXPECT_EQ(context->text_before_caret, c.text);
    if (!c.not_called.empty()) {
        EXPECT_FALSE(script_.called(c.not_called));
    }
}

// The range text differs from the fixture's value, so "from range" or the whole value in the
// result tells which source was used.
const auto with_text2 = [](Script& s) {
    s.text_pattern2 = true;
    s.range_text = L"from range";
};
const auto with_text = [](Script& s) {
    s.text_pattern = true;
    s.range_text = L"from range";
};
// Units 0 to 3 are selected in the window, so there is no bare caret to cut at and the query
// reports no text. Other rows use this to examine the decision on an element without text.
const auto with_selection = [](Script& s) {
    s.value = L"see teh";
    SendMessageW(s.window, EM_SETSEL, 0, 3);
};
// The result of falling back to the value, which is cut at the caret at 15 and so keeps its full
// length.
const std::string whole = "see tah and teh";

// The rows follow the order of the query. In "caret_range" the failure leads to the value pattern,
// so the text is the whole value, and GetSelection is not tried although the fake offers
// TextPattern too. In "text_pattern2" the failure is in getting the pattern itself, and there
// TextPattern is tried next and yields "from range".
INSTANTIATE_TEST_SUITE_P(
    Calls, FocusQueryFailure,
    ::testing::Values(
        FailureCase{"password", nullptr, "get_CurrentIsPassword", true, std::nullopt,
                    "GetCurrentPatternAs TextPattern2"},
        FailureCase{"caret_range", with_text2, "GetCaretRange", false, whole, "GetSelection"},
        FailureCase{"no_caret_range",
                    [](Script& s) {
                        with_text2(s);
                        s.caret_range = false;
                    },
                    "GetCaretRange", false, whole, "GetSelection"},
        FailureCase{"collapse", with_text2, "MoveEndpointByRange 0 self 1", false, whole,
                    "GetText -1"},
        FailureCase{"widen", with_text2, "MoveEndpointByUnit 0 0 -200", false, whole, "GetText -1"},
        FailureCase{"range_text", with_text2, "GetText -1", false, whole, ""},
        FailureCase{"text_pattern2", with_text, "GetCurrentPatternAs TextPattern2", false,
                    "from range", ""},
        FailureCase{"selection", with_text, "GetSelection", false, whole, "GetElement 0"},
        FailureCase{"selection_length", with_text, "get_Length", false, whole, "GetElement 0"},
        FailureCase{"empty_selection",
                    [](Script& s) {
                        with_text(s);
                        s.selection_length = 0;
                    },
                    "get_Length", false, whole, "GetElement 0"},
        FailureCase{"selected_range", with_text, "GetElement 0", false, whole, ""},
        // Without text, an editable Edit control with a value pattern is allowed.
        FailureCase{"class_name", nullptr, "get_CurrentClassName", false, std::nullopt,
                    "get_CurrentValue"},
        FailureCase{"value", nullptr, "get_CurrentValue", false, std::nullopt, ""},
        FailureCase{"window", nullptr, "get_CurrentNativeWindowHandle", false, std::nullopt, ""},
        FailureCase{"selected_text", with_selection, "", false, std::nullopt, ""},
        // ... and anything else without text is blocked.
        FailureCase{"control_type", with_selection, "get_CurrentControlType", true, std::nullopt,
                    ""},
        FailureCase{"value_pattern", [](Script& s) { s.class_name = L"Button"; },
                    "GetCurrentPatternAs ValuePattern", true, std::nullopt, ""},
        FailureCase{"read_only_query", with_selection, "get_CurrentIsReadOnly", true, std::nullopt,
                    ""},
        FailureCase{"read_only",
                    [](Script& s) {
                        // The selection takes the text away, so this row shows that the read-only
                        // flag blocks an element without text.
                        with_selection(s);
                        s.read_only = true;
                    },
                    "", true, std::nullopt, ""},
        FailureCase{"not_an_edit_control",
                    [](Script& s) {
                        // The value pattern stays offered and writable, so the control type alone
                        // makes the difference from "selected_text", which is allowed.
                        with_selection(s);
                        s.control_type = UIA_PaneControlTypeId;
                    },
                    "", true, std::nullopt, ""},
        // Text that can be read does not make a read-only element writable.
        FailureCase{"read_only_with_text", [](Script& s) { s.read_only = true; }, "", true, whole,
                    ""},
        FailureCase{"read_only_query_with_text", nullptr, "get_CurrentIsReadOnly", true, whole, ""},
        FailureCase{"name", nullptr, "get_CurrentName", false, whole, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pellix
