// Our UI Automation declarations against an independent description: the
// slot of every method the query calls, and the GUIDs, compared with Wine's
// UIAutomationClient IDL. Interfaces that IDL does not describe are held to
// their documented slot numbers.
#include "context/uia_client_win32.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace pellix::uia {
namespace {

// Compares two sources of the same facts: vtable slots and GUIDs as our declarations compile them,
// and as the IDL text gives them. The IDL is parsed once with regular expressions into uuids, base
// names and method names in order, and idl_slot turns a position in that order into a slot by
// adding the slots of the bases. Each row of the table reads its compiled slot through slot_of and
// is checked against the IDL, or against the number written in the row when the IDL lacks the
// interface. The constant covers QueryInterface, AddRef and Release, which head every COM vtable.
constexpr std::size_t IUNKNOWN_SLOTS = 3;

// The vtable slot a pointer to a virtual member function names. GCC's ABI
// stores one plus the slot's byte offset in the pointer's first word.
template <typename Member> std::optional<std::size_t> slot_of(Member member) {
    // The two words of a member function pointer in that ABI; the assertion below stops the build
    // where the pointer has another size.
    struct Raw {
        std::uintptr_t pointer;
        std::ptrdiff_t adjustment;
    };
    static_assert(sizeof(Member) == sizeof(Raw));
    Raw raw{};
    std::memcpy(&raw, &member, sizeof(raw));
    // The low bit marks a virtual function; a plain function's address has it clear.
    if ((raw.pointer & 1U) == 0) {
        return std::nullopt; // not a virtual function
    }
    // With 8-byte pointers, slot 8 is stored as 8 * 8 + 1 = 65, and (65 - 1) / 8 gives 8 back.
    return (raw.pointer - 1) / sizeof(void*);
}

struct IdlInterface {
    std::string uuid;
    // Empty when the declaration names no base; idl_slot then finds no such interface and gives no
    // slot.
    std::string base;
    // Kept in the order of declaration, since a method's index here decides its slot.
    std::vector<std::string> methods; // property getters as get_Name
};

// Uuids are compared as strings, and guid_text prints lower-case hex, so the IDL's are brought to
// the same case.
std::string lowercase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// The interfaces and coclasses of the IDL, each with the uuid of the attribute
// block in front of it.
struct Idl {
    std::map<std::string, IdlInterface> interfaces;
    std::map<std::string, std::string> coclasses;
};

Idl parse_idl(const std::string& text) {
    Idl idl;
    // Groups: 1 the uuid, 2 the keyword, 3 the name, 5 the base. Requiring the opening brace
    // passes over forward declarations, and barring a closing bracket after the uuid keeps the
    // match inside one attribute block.
    const std::regex head(
        R"(uuid\(([0-9a-fA-F-]+)\)[^\]]*\]\s*(interface|coclass)\s+(\w+)\s*(:\s*(\w+))?\s*\{)");
    // Group 2 holds the attributes directly in front of the method, group 3 its name. Only methods
    // returning HRESULT are counted.
    const std::regex method(R"((\[([^\]]*)\]\s*)?HRESULT\s+(\w+)\s*\()");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), head);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        if (m[2] == "coclass") {
            idl.coclasses[m[3]] = lowercase(m[1]);
            continue;
        }
        // The body runs from just after the opening brace to the first closing one, so methods of
        // the next interface are not counted here.
        const std::size_t open = static_cast<std::size_t>(m.position(0) + m.length(0));
        const std::size_t close = text.find('}', open);
        const std::string body = text.substr(open, close - open);
        IdlInterface& found = idl.interfaces[m[3]];
        found.uuid = lowercase(m[1]);
        found.base = m[5];
        for (auto mm = std::sregex_iterator(body.begin(), body.end(), method);
             mm != std::sregex_iterator(); ++mm) {
            const std::string attributes = (*mm)[2];
            const std::string name = (*mm)[3];
            const bool getter = attributes.find("propget") != std::string::npos;
            // A propget CurrentProcessId becomes get_CurrentProcessId, the name the C++
            // declaration and the table below use.
            found.methods.push_back(getter ? "get_" + name : name);
        }
    }
    return idl;
}

const Idl& wine_idl() {
    // Parsed on the first call and shared by all tests. A file that cannot be opened yields an
    // empty Idl, which IsReadable reports.
    static const Idl idl = [] {
        std::ifstream file(PELLIX_UIA_CLIENT_IDL, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return parse_idl(text.str());
    }();
    return idl;
}

// The slot of a method by the IDL: the slots of the bases first.
std::optional<std::size_t> idl_slot(const std::string& interface_name, const std::string& method) {
    const auto& interfaces = wine_idl().interfaces;
    const auto found = interfaces.find(interface_name);
    if (found == interfaces.end()) {
        return std::nullopt;
    }
    std::size_t base_slots = IUNKNOWN_SLOTS;
    // Walks up to IUnknown, adding the methods of each base: a direct base with 6 methods makes
    // the interface's own start at 3 + 6 = 9. A base missing from the IDL gives no slot rather
    // than one too low.
    for (std::string base = found->second.base; base != "IUnknown";) {
        const auto b = interfaces.find(base);
        if (b == interfaces.end()) {
            return std::nullopt;
        }
        base_slots += b->second.methods.size();
        base = b->second.base;
    }
    const auto& methods = found->second.methods;
    for (std::size_t i = 0; i < methods.size(); ++i) {
        if (methods[i] == method) {
            // GetFocusedElement, sixth in an interface directly on IUnknown, has index 5 and so
            // slot 3 + 5 = 8.
            return base_slots + i;
        }
    }
    return std::nullopt;
}

std::string guid_text(const GUID& g) {
    // Room for the 36 characters of a GUID without braces and the terminator.
    char text[40];
    std::snprintf(text, sizeof(text), "%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  static_cast<unsigned long>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
                  g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

// Without this test an unreadable IDL would go unnoticed by the slot tests, which would all fall
// back to the documented numbers.
TEST(UiaClientIdl, IsReadable) {
    ASSERT_STRNE(PELLIX_UIA_CLIENT_IDL, "") << "uiautomationclient.idl of libwine-dev was not "
                                               "found when configuring (scripts/setup installs it)";
    for (const char* name :
         {"IUIAutomation", "IUIAutomationElement", "IUIAutomationValuePattern"}) {
        EXPECT_TRUE(wine_idl().interfaces.contains(name)) << name << " missing in the IDL";
    }
}

struct Slot {
    const char* interface_name;
    const char* method;
    std::optional<std::size_t> declared;
    std::size_t documented; // used where the IDL does not describe the interface
};

class UiaClientSlots : public ::testing::TestWithParam<Slot> {};

TEST_P(UiaClientSlots, MethodSitsInItsPlatformSlot) {
    const Slot& s = GetParam();
    ASSERT_TRUE(s.declared.has_value()) << "not a virtual function";
    if (wine_idl().interfaces.contains(s.interface_name)) {
        // If the IDL has the interface but not the method, idl_slot is empty and differs from the
        // declared slot, so the test fails instead of falling back.
        EXPECT_EQ(s.declared, idl_slot(s.interface_name, s.method));
    } else {
        EXPECT_EQ(s.declared, s.documented);
    }
}

// Slots count from zero and include those of IUnknown, so 3 is the first method of an interface
// directly on it.
INSTANTIATE_TEST_SUITE_P(
    Called, UiaClientSlots,
    ::testing::Values(
        Slot{"IUIAutomation", "GetFocusedElement", slot_of(&IUIAutomation::GetFocusedElement), 8},
        Slot{"IUIAutomationElement", "GetCurrentPropertyValue",
             slot_of(&IUIAutomationElement::GetCurrentPropertyValue), 10},
        Slot{"IUIAutomationElement", "GetCurrentPatternAs",
             slot_of(&IUIAutomationElement::GetCurrentPatternAs), 14},
        Slot{"IUIAutomationElement", "get_CurrentProcessId",
             slot_of(&IUIAutomationElement::get_CurrentProcessId), 20},
        Slot{"IUIAutomationElement", "get_CurrentControlType",
             slot_of(&IUIAutomationElement::get_CurrentControlType), 21},
        Slot{"IUIAutomationElement", "get_CurrentClassName",
             slot_of(&IUIAutomationElement::get_CurrentClassName), 30},
        Slot{"IUIAutomationElement", "get_CurrentIsPassword",
             slot_of(&IUIAutomationElement::get_CurrentIsPassword), 35},
        Slot{"IUIAutomationElement", "get_CurrentNativeWindowHandle",
             slot_of(&IUIAutomationElement::get_CurrentNativeWindowHandle), 36},
        Slot{"IUIAutomationValuePattern", "get_CurrentValue",
             slot_of(&IUIAutomationValuePattern::get_CurrentValue), 4},
        Slot{"IUIAutomationValuePattern", "get_CurrentIsReadOnly",
             slot_of(&IUIAutomationValuePattern::get_CurrentIsReadOnly), 5},
        Slot{"IUIAutomationTextPattern", "GetSelection",
             slot_of(&IUIAutomationTextPattern::GetSelection), 5},
        Slot{"IUIAutomationTextPattern2", "GetCaretRange",
             slot_of(&IUIAutomationTextPattern2::GetCaretRange), 10},
        Slot{"IUIAutomationTextRangeArray", "get_Length",
             slot_of(&IUIAutomationTextRangeArray::get_Length), 3},
        Slot{"IUIAutomationTextRangeArray", "GetElement",
             slot_of(&IUIAutomationTextRangeArray::GetElement), 4},
        Slot{"IUIAutomationTextRange", "GetAttributeValue",
             slot_of(&IUIAutomationTextRange::GetAttributeValue), 9},
        Slot{"IUIAutomationTextRange", "GetText", slot_of(&IUIAutomationTextRange::GetText), 12},
        Slot{"IUIAutomationTextRange", "MoveEndpointByUnit",
             slot_of(&IUIAutomationTextRange::MoveEndpointByUnit), 14},
        Slot{"IUIAutomationTextRange", "MoveEndpointByRange",
             slot_of(&IUIAutomationTextRange::MoveEndpointByRange), 15}),
    [](const auto& info) {
        // Interface and method together keep the test names unique, using only the letters, digits
        // and underscores GoogleTest accepts.
        return std::string(info.param.interface_name) + "_" + info.param.method;
    });

TEST(UiaClientGuids, MatchTheIdl) {
    const Idl& idl = wine_idl();
    // Must hold before the lookup with at, which throws for a missing key.
    ASSERT_TRUE(idl.coclasses.contains("CUIAutomation"));
    EXPECT_EQ(guid_text(CLSID_CUIAutomation), idl.coclasses.at("CUIAutomation"));
    const std::map<std::string, GUID> ours = {
        {"IUIAutomation", IID_IUIAutomation},
        {"IUIAutomationElement", IID_IUIAutomationElement},
        {"IUIAutomationValuePattern", IID_IUIAutomationValuePattern},
        {"IUIAutomationTextPattern", IID_IUIAutomationTextPattern},
        {"IUIAutomationTextPattern2", IID_IUIAutomationTextPattern2},
        {"IUIAutomationTextRangeArray", IID_IUIAutomationTextRangeArray},
        {"IUIAutomationTextRange", IID_IUIAutomationTextRange},
    };
    // Interfaces the IDL does not describe are passed over here, as there is no uuid to compare
    // with.
    for (const auto& [name, iid] : ours) {
        if (const auto found = idl.interfaces.find(name); found != idl.interfaces.end()) {
            EXPECT_EQ(guid_text(iid), found->second.uuid) << name;
        }
    }
}

} // namespace
} // namespace pellix::uia
