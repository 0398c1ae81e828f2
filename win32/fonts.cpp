/*
 * Looks up installed font families through GDI, picks the first one present from a list and makes
 * fonts sized for a given DPI.
 */
#include "win32/fonts.h"

#include <cwchar>

namespace zce::win32 {
namespace {

// Called for a matching font; one is enough, so returning 0 ends the enumeration.
int CALLBACK Found(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

}  // namespace

bool HasFontFamily(const wchar_t* face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
  bool found = false;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExW(dc, &wanted, Found, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

std::wstring ChooseFace(std::initializer_list<const wchar_t*> faces) {
  for (const wchar_t* face : faces) {
    if (HasFontFamily(face)) return face;
  }
  // The list must not be empty, as its first entry is read here.
  return *faces.begin();
}

HFONT MakeFont(const std::wstring& face, int points, UINT dpi) {
  LOGFONTW font{};
  // A negative height asks for the character height without internal leading: 10 points at 96 DPI
  // give -13.
  font.lfHeight = -MulDiv(points, static_cast<int>(dpi), 72);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = CLEARTYPE_QUALITY;
  wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  return CreateFontIndirectW(&font);
}

}  // namespace zce::win32
