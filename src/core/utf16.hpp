// UTF-8 names to the UTF-16 names of the Windows API and back. Only the
// Windows implementations of the platform modules use it.
#pragma once

#include <string>

namespace vorlune::core {

std::wstring Widen(const std::string& utf8);    // UTF-8 to UTF-16; malformed bytes become U+FFFD
std::string Narrow(const std::wstring& utf16);  // UTF-16 to UTF-8

}  // namespace vorlune::core
