// The stand-in server loaded straight from its DLL, asked by the program's own
// focused-element query about edit controls of a window of this process.
#include "base/win32_resource.hpp"
#include "context/focus_query_win32.hpp"
#include "context/uia_client_win32.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace pellix {
namespace {

using DllGetClassObjectFunction = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);

std::string this_process_name() {
    return process_image_name(GetCurrentProcessId());
}

// One top-level window for the whole suite: destroying a shown window takes
// Wine a moment, so each test only creates and destroys its control.
class StandIn : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        top_ = CreateWindowExW(0, L"STATIC", L"standin test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                               0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    }
    static void TearDownTestSuite() { DestroyWindow(std::exchange(top_, nullptr)); }

    void SetUp() override {
        ASSERT_NE(top_, nullptr);
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        module_ = LoadLibraryW(L"pellix-uia-standin.dll");
        ASSERT_NE(module_, nullptr);
        const auto get_class_object = reinterpret_cast<DllGetClassObjectFunction>(
            reinterpret_cast<void*>(GetProcAddress(module_, "DllGetClassObject")));
        ASSERT_NE(get_class_object, nullptr);
        com_ptr<IClassFactory> factory;
        ASSERT_EQ(get_class_object(uia::CLSID_CUIAutomation, IID_IClassFactory, factory.put_void()),
                  S_OK);
        ASSERT_EQ(factory->CreateInstance(nullptr, uia::IID_IUIAutomation, automation_.put_void()),
                  S_OK);
    }
    void TearDown() override {
        automation_.reset();
        if (control_ != nullptr) {
            DestroyWindow(control_);
        }
        if (module_ != nullptr) {
            FreeLibrary(module_);
        }
        CoUninitialize();
    }

    // A child control of the test window, focused, with its text and caret set.
    void focus_control(const wchar_t* window_class, DWORD style, const wchar_t* text,
                       int selection_start, int selection_end) {
        control_ = CreateWindowExW(0, window_class, text, WS_CHILD | WS_VISIBLE | style, 10, 10,
                                   300, 30, top_, nullptr, nullptr, nullptr);
        SetForegroundWindow(top_);
        SetFocus(control_);
        SendMessageW(control_, EM_SETSEL, static_cast<WPARAM>(selection_start),
                     static_cast<LPARAM>(selection_end));
    }

    static inline HWND top_ = nullptr;
    HWND control_ = nullptr;
    HMODULE module_ = nullptr;
    com_ptr<uia::IUIAutomation> automation_;
};

TEST_F(StandIn, AnEditControlGivesTheTextBeforeTheCaretAndItsProcess) {
    focus_control(L"EDIT", 0, L"see teh later", 7, 7);

    const auto context = query_focus_context(automation_.get());

    ASSERT_TRUE(context.has_value());
    EXPECT_FALSE(context->blocked);
    EXPECT_EQ(context->text_before_caret, "see teh");
    EXPECT_EQ(context->process_name, this_process_name());
    EXPECT_TRUE(context->process_name.ends_with(".exe"));
}

struct BlockedCase {
    const char* name;
    const wchar_t* window_class;
    DWORD style;
    bool blocked;
};

void PrintTo(const BlockedCase& c, std::ostream* out) {
    *out << c.name;
}

class StandInControls : public StandIn, public ::testing::WithParamInterface<BlockedCase> {};

// None of these give text: the password and read-only fields and a button are
// blocked, an editable field with a selection is allowed without text.
TEST_P(StandInControls, ControlsWithoutTextAreJudgedByTheirKind) {
    const BlockedCase& c = GetParam();
    focus_control(c.window_class, c.style, L"some text", 0, 4);

    const auto context = query_focus_context(automation_.get());

    ASSERT_TRUE(context.has_value());
    EXPECT_EQ(context->blocked, c.blocked);
    EXPECT_FALSE(context->text_before_caret.has_value());
}

INSTANTIATE_TEST_SUITE_P(Kinds, StandInControls,
                         ::testing::Values(BlockedCase{"password", L"EDIT", ES_PASSWORD, true},
                                           BlockedCase{"read_only", L"EDIT", ES_READONLY, true},
                                           BlockedCase{"button", L"BUTTON", 0, true},
                                           BlockedCase{"selection", L"EDIT", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ProviderCase {
    const char* name;
    int provider;      // the window property the test applications set
    bool names_window; // the element names the control's window
    bool blocked;
    const char* text; // nullptr: no text
    DWORD style = 0;  // of the control
};

void PrintTo(const ProviderCase& c, std::ostream* out) {
    *out << c.name;
}

class StandInProviders : public StandIn, public ::testing::WithParamInterface<ProviderCase> {};

// The other kinds of provider, chosen by a window property, as the program's
// query meets them; objects of the failing one are released as well.
TEST_P(StandInProviders, AnswerTheQueryTheirOwnWay) {
    const ProviderCase& c = GetParam();
    focus_control(L"EDIT", c.style, L"see teh later", 7, 7);
    SetPropW(control_, L"PellixStandinProvider",
             reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(c.provider)));

    const auto context = query_focus_context(automation_.get());
    RemovePropW(control_, L"PellixStandinProvider");

    ASSERT_TRUE(context.has_value());
    EXPECT_EQ(context->blocked, c.blocked);
    EXPECT_EQ(context->text_before_caret,
              c.text ? std::optional<std::string>(c.text) : std::nullopt);
    EXPECT_EQ(context->element_window != 0, c.names_window);
}

INSTANTIATE_TEST_SUITE_P(Kinds, StandInProviders,
                         ::testing::Values(ProviderCase{"caret_range", 1, false, false, "see teh"},
                                           ProviderCase{"selection", 2, true, false, "see teh"},
                                           ProviderCase{"no_text", 3, true, false, nullptr},
                                           ProviderCase{"slow", 4, true, false, "see teh"},
                                           ProviderCase{"failing", 5, false, true, nullptr},
                                           ProviderCase{"document", 6, true, false, "see teh"},
                                           ProviderCase{"read_only_document", 6, true, true,
                                                        "see teh", ES_READONLY}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StandIn, AnElementNamedForAPasswordIsBlocked) {
    focus_control(L"EDIT", 0, L"see teh", 7, 7);
    const ATOM name = GlobalAddAtomW(L"Show password");
    SetPropW(control_, L"PellixStandinName",
             reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(name)));
    const auto context = query_focus_context(automation_.get());
    RemovePropW(control_, L"PellixStandinName");
    GlobalDeleteAtom(name);
    ASSERT_TRUE(context.has_value());
    EXPECT_TRUE(context->blocked);
}

TEST_F(StandIn, EveryObjectIsReleasedAfterAQuery) {
    focus_control(L"EDIT", 0, L"see teh", 7, 7);
    ASSERT_TRUE(query_focus_context(automation_.get()).has_value());

    const auto can_unload = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
        reinterpret_cast<void*>(GetProcAddress(module_, "DllCanUnloadNow")));
    ASSERT_NE(can_unload, nullptr);
    EXPECT_EQ(can_unload(), S_FALSE); // the automation object itself is still held
    automation_.reset();
    EXPECT_EQ(can_unload(), S_OK);
}

} // namespace
} // namespace pellix
