// The resources that Windows itself reads from the programs' files, read back from the built
// executables as Explorer and the loader read them, and held against the tables of res/.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "phrases/windows/wide_text.h"
#include "platform/resources.h"
#include "platform/win32/windows_api.h"
#include "res/resource_ids.h"
#include "res/tarnel_resources.h"
#include "tests/named_case.h"

namespace {

struct Program : NamedCase {
  const char* fileName;
  const char* path;
};

// The programs of the build, {{test name}, file name, path}, written by CMake.
constexpr Program kBuiltPrograms[] = {
#include "built_programs.inc"
};

// A resource type of the API, such as RT_ICON, for the W functions: the types are numbers in
// the place of a name, which the A and W functions take alike.
const wchar_t* WideType(const char* type) {
  return reinterpret_cast<const wchar_t*>(type);
}

class ProgramResources : public testing::TestWithParam<Program> {
 protected:
  void SetUp() override {
    m_module = LoadLibraryExW(Path().c_str(), nullptr,
                              LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(m_module, nullptr) << GetParam().path;
  }
  void TearDown() override {
    if (m_module != nullptr) FreeLibrary(m_module);
  }

  std::wstring Path() const { return WidePath(GetParam().path); }

  std::string_view Resource(const wchar_t* name, const wchar_t* type) const {
    const HRSRC found = FindResourceW(m_module, name, type);
    if (found == nullptr) return {};
    return {static_cast<const char*>(LockResource(LoadResource(m_module, found))),
            SizeofResource(m_module, found)};
  }

  HMODULE m_module = nullptr;
};

const platform::VersionResource& VersionBlock() {
  return TarnelResources().version;
}

std::string StringValue(const std::vector<char>& info, const wchar_t* block, const char* name) {
  void* value = nullptr;
  UINT length = 0;
  const std::wstring path =
      std::wstring(L"\\StringFileInfo\\") + block + L"\\" + WideFromUtf8(name);
  if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0) return {};
  // The length counts the closing NUL.
  return Utf8FromWide({static_cast<const wchar_t*>(value), length - 1});
}

TEST_P(ProgramResources, TheVersionResourceTellsTheVersionBlock) {
  const DWORD size = GetFileVersionInfoSizeW(Path().c_str(), nullptr);
  ASSERT_GT(size, 0u);
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(Path().c_str(), 0, size, info.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  const platform::VersionResource& version = VersionBlock();
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(version.minor, version.major));
  EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(version.build, version.patch));
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
  EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));

  // Explorer shows the strings of the language that the translation table names.
  struct Translation {
    WORD language;
    WORD codePage;
  }* translation = nullptr;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation",
                             reinterpret_cast<void**>(&translation), &length));
  ASSERT_EQ(length, sizeof(Translation));
  wchar_t block[9];
  swprintf(block, std::size(block), L"%04x%04x", translation->language, translation->codePage);
  const std::string number = std::to_string(version.major) + "." + std::to_string(version.minor) +
                             "." + std::to_string(version.patch) + "." +
                             std::to_string(version.build);
  EXPECT_EQ(StringValue(info, block, "ProductName"), version.productName);
  EXPECT_EQ(StringValue(info, block, "ProductVersion"), number);
  EXPECT_EQ(StringValue(info, block, "FileVersion"), number);
  EXPECT_EQ(StringValue(info, block, "OriginalFilename"), GetParam().fileName);
  EXPECT_FALSE(StringValue(info, block, "FileDescription").empty());
}

// The start tag of the element that `marker` stands in, such as an attribute's value.
std::string_view StartTag(std::string_view text, std::string_view marker) {
  const size_t at = text.find(marker);
  if (at == std::string_view::npos) return {};
  const size_t open = text.rfind('<', at);
  const size_t close = text.find('>', at);
  return text.substr(open, close - open + 1);
}

// The text of the first element named `name`, whatever its namespace declaration.
std::string_view ElementText(std::string_view text, std::string_view name) {
  const size_t open = text.find("<" + std::string(name));
  if (open == std::string_view::npos) return {};
  const size_t start = text.find('>', open) + 1;
  return text.substr(start, text.find("</" + std::string(name) + ">", start) - start);
}

TEST_P(ProgramResources, TheOneManifestAsksForCommonControls6AndPerMonitorDpiAwareness) {
  std::vector<ULONG_PTR> manifests;
  EnumResourceNamesW(
      m_module, WideType(RT_MANIFEST),
      [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) -> BOOL {
        reinterpret_cast<std::vector<ULONG_PTR>*>(found)->push_back(
            reinterpret_cast<ULONG_PTR>(name));
        return TRUE;
      },
      reinterpret_cast<LONG_PTR>(&manifests));
  // The loader reads the program's manifest as id 1 and no other; a second one, such as a
  // default that a tool chain adds, would be a manifest the loader never reads.
  ASSERT_EQ(manifests, std::vector<ULONG_PTR>{1});

  const std::string_view manifest = Resource(MAKEINTRESOURCEW(1), WideType(RT_MANIFEST));
  const std::string_view controls = StartTag(manifest, "\"Microsoft.Windows.Common-Controls\"");
  EXPECT_NE(controls.find("version=\"6.0.0.0\""), std::string_view::npos) << controls;
  EXPECT_NE(controls.find("publicKeyToken=\"6595b64144ccf1df\""), std::string_view::npos);
  EXPECT_EQ(ElementText(manifest, "dpiAwareness"), "PerMonitorV2");
  EXPECT_EQ(ElementText(manifest, "dpiAware"), "true/pm");
  // The program converts its text itself; a UTF-8 ANSI code page would change what the
  // system's A functions and the C library make of it.
  EXPECT_EQ(manifest.find("<activeCodePage"), std::string_view::npos);
}

// A 32-bit picture of `icon` drawn at `size` over a background no icon pixel has.
std::vector<DWORD> Drawn(HICON icon, int size) {
  constexpr DWORD kBackground = 0x00FF00FF;
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  format.bmiHeader.biWidth = size;
  format.bmiHeader.biHeight = -size;  // top row first
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HDC screen = GetDC(nullptr);
  const HDC canvas = CreateCompatibleDC(screen);
  const HBITMAP picture = CreateDIBSection(canvas, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ previous = SelectObject(canvas, picture);
  std::fill_n(static_cast<DWORD*>(bits), size * size, kBackground);
  DrawIconEx(canvas, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
  GdiFlush();
  // The colours alone: drawing leaves alpha as it was or sets it, depending on the picture's
  // own form.
  std::vector<DWORD> pixels(static_cast<DWORD*>(bits), static_cast<DWORD*>(bits) + size * size);
  for (DWORD& pixel : pixels) pixel &= 0x00FFFFFF;
  SelectObject(canvas, previous);
  DeleteObject(picture);
  DeleteDC(canvas);
  ReleaseDC(nullptr, screen);
  return pixels;
}

HICON IconFromBits(const void* bits, size_t length, int size) {
  return CreateIconFromResourceEx(static_cast<BYTE*>(const_cast<void*>(bits)),
                                  static_cast<DWORD>(length), TRUE, 0x00030000, size, size,
                                  LR_DEFAULTCOLOR);
}

TEST_P(ProgramResources, TheIconGroupHoldsTheIconTablesPicturesAt16Colours) {
  const platform::IconResource* table = FindIcon(TarnelResources(), kIdApplicationIcon);
  ASSERT_NE(table, nullptr);
  const std::string_view group =
      Resource(MAKEINTRESOURCEW(kIdApplicationIcon), WideType(RT_GROUP_ICON));
  ASSERT_GE(group.size(), 6u);
  // The group's header: reserved, type 1 (icon), number of pictures.
  EXPECT_EQ(reinterpret_cast<const WORD*>(group.data())[2], table->images.size());

  for (const platform::IconImage& image : table->images) {
    SCOPED_TRACE(image.size);
    const int id =
        LookupIconIdFromDirectoryEx(reinterpret_cast<BYTE*>(const_cast<char*>(group.data())), TRUE,
                                    image.size, image.size, LR_DEFAULTCOLOR);
    const std::string_view picture = Resource(MAKEINTRESOURCEW(id), WideType(RT_ICON));
    ASSERT_GE(picture.size(), sizeof(BITMAPINFOHEADER));
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(picture.data());
    EXPECT_EQ(header->biWidth, image.size);
    EXPECT_EQ(header->biBitCount, 4);

    // Drawn, the resource's picture and the table's PNG show the same pixels: same colours,
    // same way up, transparent in the same places.
    const HICON fromResource = IconFromBits(picture.data(), picture.size(), image.size);
    const HICON fromTable = IconFromBits(image.png.data(), image.png.size(), image.size);
    ASSERT_NE(fromResource, nullptr);
    ASSERT_NE(fromTable, nullptr);
    EXPECT_EQ(Drawn(fromResource, image.size), Drawn(fromTable, image.size));
    DestroyIcon(fromResource);
    DestroyIcon(fromTable);
  }
}

INSTANTIATE_TEST_SUITE_P(Built, ProgramResources, testing::ValuesIn(kBuiltPrograms), CaseName());

}  // namespace
