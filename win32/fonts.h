// The window's fonts: the first face of a list that the system has.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

namespace zce::win32 {

// Faces for the controls' texts, which are Chinese, and for the code pages.
inline constexpr std::initializer_list<const wchar_t*> kTextFaces = {
    L"Microsoft YaHei UI", L"Microsoft YaHei", L"SimSun", L"Noto Sans CJK SC", L"WenQuanYi Micro Hei"};
inline constexpr std::initializer_list<const wchar_t*> kCodeFaces = {
    L"Consolas", L"Noto Sans Mono CJK SC", L"NSimSun", L"WenQuanYi Micro Hei Mono", L"Courier New"};

// Whether the system has a font family of that name (EnumFontFamiliesExW).
bool HasFontFamily(const wchar_t* face);
// The first face the system has; the first of the list when it has none.
std::wstring ChooseFace(std::initializer_list<const wchar_t*> faces);

// A font of the face at points for the DPI; the caller deletes it.
HFONT MakeFont(const std::wstring& face, int points, UINT dpi);

}  // namespace zce::win32
