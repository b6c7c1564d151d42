#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "phrases/windows/wide_text.h"
#include "platform/resources.h"
#include "platform/win32/dialog_template_builder.h"
#include "platform/win32/windows_api.h"
#include "res/resource_ids.h"
#include "res/tarnel_resources.h"
#include "tests/named_case.h"

namespace {

struct TemplateCase : NamedCase {
  int templateId;
};

const TemplateCase kTemplates[] = {
    {{"MainDialog"}, kIdMainDialog},
    {{"AboutBox"}, kIdAboutDialog},
    {{"FindWindow"}, kIdFindDialog},
};

INT_PTR CALLBACK AcceptEverything(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG;
}

std::wstring ClassName(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

const wchar_t* ExpectedClass(platform::ControlKind kind) {
  switch (kind) {
    case platform::ControlKind::kPushButton:
    case platform::ControlKind::kCheckBox:
      return L"Button";
    case platform::ControlKind::kEdit:
      return L"Edit";
    case platform::ControlKind::kStaticText:
    case platform::ControlKind::kStaticIcon:
      return L"Static";
    case platform::ControlKind::kVirtualList:
      return WC_LISTVIEWW;
  }
  return L"";
}

// Each dialog made, as a window, from the in-memory template of one of the application's
// templates; destroyed at the end of the test.
class DialogTemplateTest : public testing::TestWithParam<TemplateCase> {
 protected:
  static void SetUpTestSuite() {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
  }

  void SetUp() override {
    dialogTemplate = platform::FindDialogTemplate(TarnelResources(), GetParam().templateId);
    ASSERT_NE(dialogTemplate, nullptr);
    const bool resizable = platform::FindDialogLayout(TarnelResources(), GetParam().templateId);
    built = std::make_unique<platform::DialogTemplateBuilder>(*dialogTemplate, resizable);
    dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), built->Get(), nullptr,
                                        AcceptEverything, 0);
    ASSERT_NE(dialog, nullptr) << "error " << GetLastError();
  }

  void TearDown() override {
    if (dialog != nullptr) DestroyWindow(dialog);
  }

  // Calls `check` with each child window and the template control it was made from. The
  // children are taken in creation order, which is also the order Tab visits them in.
  template <typename Check>
  void ForEachControl(Check check) const {
    std::vector<HWND> children;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      children.push_back(child);
    }
    ASSERT_EQ(children.size(), dialogTemplate->controls.size());
    for (size_t index = 0; index < children.size(); ++index) {
      const platform::ControlTemplate& control = dialogTemplate->controls[index];
      SCOPED_TRACE(testing::Message() << "control " << index << " (id " << control.id << ")");
      check(children[index], control);
    }
  }

  // A rectangle of the template in the dialog's pixels. Origin and size are converted each on
  // its own, as the Linux backend converts them, so a control's right edge is its converted
  // left plus its converted width.
  RECT Pixels(int x, int y, int width, int height) const {
    RECT units{x, y, width, height};
    MapDialogRect(dialog, &units);
    return RECT{units.left, units.top, units.left + units.right, units.top + units.bottom};
  }

  const platform::DialogTemplate* dialogTemplate = nullptr;
  std::unique_ptr<platform::DialogTemplateBuilder> built;
  HWND dialog = nullptr;
};

TEST_P(DialogTemplateTest, EachControlStandsAtItsDialogUnitRectangleInTemplateOrder) {
  ForEachControl([this](HWND child, const platform::ControlTemplate& control) {
    EXPECT_EQ(GetDlgCtrlID(child), control.id);
    EXPECT_EQ(ClassName(child), ExpectedClass(control.kind));
    RECT shown;
    GetWindowRect(child, &shown);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&shown), 2);
    const RECT expected = Pixels(control.x, control.y, control.width, control.height);
    EXPECT_EQ(shown.left, expected.left);
    EXPECT_EQ(shown.top, expected.top);
    EXPECT_EQ(shown.right, expected.right);
    EXPECT_EQ(shown.bottom, expected.bottom);
  });
}

TEST_P(DialogTemplateTest, TabStopsDefaultButtonAndTextsAreTheTemplates) {
  ForEachControl([](HWND child, const platform::ControlTemplate& control) {
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    EXPECT_EQ((style & WS_TABSTOP) != 0, (control.styles & platform::kStyleTabStop) != 0);
    if (control.kind == platform::ControlKind::kPushButton) {
      EXPECT_EQ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON,
                (control.styles & platform::kStyleDefaultButton) != 0);
    }
    if (control.kind != platform::ControlKind::kStaticIcon &&
        control.kind != platform::ControlKind::kVirtualList) {
      wchar_t text[256] = {};
      GetWindowTextW(child, text, 256);
      EXPECT_EQ(std::wstring(text), WideFromUtf8(control.text));
    }
  });
}

TEST_P(DialogTemplateTest, CaptionFontAndSizeAreTheTemplates) {
  wchar_t caption[256] = {};
  GetWindowTextW(dialog, caption, 256);
  EXPECT_EQ(std::wstring(caption), WideFromUtf8(dialogTemplate->caption));

  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)), sizeof font, &font);
  EXPECT_EQ(std::wstring(font.lfFaceName), WideFromUtf8(dialogTemplate->fontFamily));

  RECT client;
  GetClientRect(dialog, &client);
  const RECT expected = Pixels(0, 0, dialogTemplate->width, dialogTemplate->height);
  EXPECT_EQ(client.right, expected.right);
  EXPECT_EQ(client.bottom, expected.bottom);

  const bool resizable = platform::FindDialogLayout(TarnelResources(), GetParam().templateId);
  EXPECT_EQ((GetWindowLongW(dialog, GWL_STYLE) & WS_THICKFRAME) != 0, resizable);
}

INSTANTIATE_TEST_SUITE_P(Templates, DialogTemplateTest, testing::ValuesIn(kTemplates), CaseName());

// The figures that the Linux tests assert for the template, in the same fonts (the prefix, as
// the Linux machine, has Liberation Sans for "Arial" and WenQuanYi Micro Hei for 宋体): the
// dialog's base units and its client size in pixels.
struct LinuxFigures : NamedCase {
  int templateId;
  POINT baseUnits;
  SIZE client;
};

const LinuxFigures kLinuxFigures[] = {
    {{"MainDialog"}, kIdMainDialog, {8, 15}, {862, 546}},
    {{"AboutBox"}, kIdAboutDialog, {7, 14}, {411, 166}},
};

class DialogUnitsTest : public testing::TestWithParam<LinuxFigures> {};

TEST_P(DialogUnitsTest, TheTemplateFontGivesTheUnitsAndSizeItGivesOnLinux) {
  const platform::DialogTemplate* dialogTemplate =
      platform::FindDialogTemplate(TarnelResources(), GetParam().templateId);
  ASSERT_NE(dialogTemplate, nullptr);
  const platform::DialogTemplateBuilder built(
      *dialogTemplate, platform::FindDialogLayout(TarnelResources(), GetParam().templateId));
  const HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), built.Get(), nullptr,
                                                 AcceptEverything, 0);
  ASSERT_NE(dialog, nullptr);
  // Four horizontal and eight vertical dialog units make one base unit each way.
  RECT units{0, 0, 4, 8};
  MapDialogRect(dialog, &units);
  RECT client;
  GetClientRect(dialog, &client);
  DestroyWindow(dialog);
  EXPECT_EQ(units.right, GetParam().baseUnits.x);
  EXPECT_EQ(units.bottom, GetParam().baseUnits.y);
  EXPECT_EQ(client.right, GetParam().client.cx);
  EXPECT_EQ(client.bottom, GetParam().client.cy);
}

INSTANTIATE_TEST_SUITE_P(Templates, DialogUnitsTest, testing::ValuesIn(kLinuxFigures), CaseName());

}  // namespace
