#pragma once

// The flight simulator's setup entry in the registry, for tests on Windows (under Wine, the
// test's own prefix).

#include "platform/system/wide_text_windows.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <string>

namespace velmora::testing {

// Writes the "EXE Path" value of the setup's key as its 32-bit setup does (by default), and
// removes the key again at the end.
class SetupEntry {
public:
    static constexpr wchar_t kKey[] = L"SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\8.0";

    explicit SetupEntry(const std::string& folder, HKEY root = HKEY_LOCAL_MACHINE,
                        REGSAM view = KEY_WOW64_32KEY, DWORD type = REG_SZ)
        : root_(root), view_(view) {
        HKEY key = nullptr;
        EXPECT_EQ(::RegCreateKeyExW(root, kKey, 0, nullptr, 0, KEY_SET_VALUE | view, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        const std::wstring text = windows::toWide(folder).value_or(L"");
        EXPECT_EQ(::RegSetValueExW(key, L"EXE Path", 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
        ::RegCloseKey(key);
    }
    ~SetupEntry() { ::RegDeleteKeyExW(root_, kKey, view_, 0); }
    SetupEntry(const SetupEntry&) = delete;
    SetupEntry& operator=(const SetupEntry&) = delete;

private:
    HKEY root_;
    REGSAM view_;
};

} // namespace velmora::testing
