/*
 * Converts between UTF-8 and UTF-16 with two Windows API calls each way. The first call measures
 * the output length and the second writes into a string of exactly that size.
 */
#include "core/utf16.hpp"

#include <windows.h>

namespace vorlune::core {

std::wstring Widen(const std::string& utf8) {
    // A length of 0 makes the conversion call fail, so empty input returns early. Explicit lengths
    // also mean no terminating null is counted or written.
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), n);
    return wide;
}

std::string Narrow(const std::wstring& utf16) {
    if (utf16.empty()) return {};
    const int size = static_cast<int>(utf16.size());
    const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, narrow.data(), n, nullptr, nullptr);
    return narrow;
}

}  // namespace vorlune::core
