#include "platform/dialog.h"
#include "platform/resources.h"
#include "res/resource_ids.h"
#include "res/resource_tables.h"

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;
using platform::kIdCancel;
using platform::kIdOk;
using platform::kNoControlId;
using platform::kStyleBorder;
using platform::kStyleCenter;
using platform::kStyleCenterVertically;
using platform::kStyleDecorative;
using platform::kStyleDefaultButton;
using platform::kStyleNoInputMethod;
using platform::kStyleNone;
using platform::kStyleSunken;
using platform::kStyleTabStop;

namespace {

// The main dialog and the About box came with their captions, which are kept as they are, the
// About box's rights notice aside; the Find window is ours.
//
// The main dialog. The buttons on the right stand Del, Modify, RemoveAll, Save, About from
// top to bottom, while Tab visits Save before RemoveAll.
constexpr ControlTemplate kMainDialogControls[] = {
    {kIdPhraseList, ControlKind::kVirtualList, "List1", 7, 7, 341, 255,
     kStyleBorder | kStyleTabStop},
    {kIdAdd, ControlKind::kPushButton, "Add", 357, 267, 67, 17,
     kStyleDefaultButton | kStyleTabStop},
    {kIdDel, ControlKind::kPushButton, "Del", 358, 7, 66, 18, kStyleTabStop},
    {kIdModify, ControlKind::kPushButton, "Modify", 358, 26, 66, 18, kStyleTabStop},
    {kIdSave, ControlKind::kPushButton, "Save", 358, 64, 66, 18, kStyleTabStop},
    {kIdRemoveAll, ControlKind::kPushButton, "RemoveAll", 358, 45, 66, 18, kStyleTabStop},
    // A comp is typed in letters, never through an input method.
    {kIdCompEdit, ControlKind::kEdit, "", 7, 267, 53, 17,
     kStyleBorder | kStyleTabStop | kStyleNoInputMethod, "comp"},
    {kIdPhraseEdit, ControlKind::kEdit, "", 74, 267, 275, 17, kStyleBorder | kStyleTabStop,
     "phrase"},
    {kNoControlId, ControlKind::kStaticText, "=", 61, 267, 13, 17,
     kStyleCenter | kStyleCenterVertically | kStyleSunken | kStyleDecorative},
    {kIdAbout, ControlKind::kPushButton, "About", 358, 83, 66, 18, kStyleTabStop},
    // The button's caption is the encoding the file is read in.
    {kNoControlId, ControlKind::kStaticText, "Encoding:", 358, 108, 66, 8, kStyleNone},
    {kIdEncoding, ControlKind::kPushButton, "UTF-8", 358, 117, 66, 18, kStyleTabStop},
};

// The About box. The label's text is also the address it opens and the text of its tip.
constexpr ControlTemplate kAboutDialogControls[] = {
    {kNoControlId, ControlKind::kStaticIcon, "128", 11, 17, 21, 21, kStyleNone},
    {kNoControlId, ControlKind::kStaticText, "tarnelDemo version: 1.0", 40, 10, 119, 8, kStyleNone},
    {kNoControlId, ControlKind::kStaticText, "Copyright (C) 2026 Tarnel", 40, 25, 119, 8,
     kStyleNone},
    {kIdOk, ControlKind::kPushButton, "OK", 178, 7, 50, 14, kStyleDefaultButton | kStyleTabStop},
    {kIdAboutLink, ControlKind::kStaticText, "https://www.tarnel.org/", 37, 46, 97, 8, kStyleNone},
};

// The Find window: Enter looks for the next entry, Escape closes the window.
constexpr ControlTemplate kFindDialogControls[] = {
    {kNoControlId, ControlKind::kStaticText, "Find what:", 7, 9, 40, 8, kStyleNone},
    {kIdFindText, ControlKind::kEdit, "", 48, 7, 120, 13, kStyleBorder | kStyleTabStop,
     "Find what"},
    {kIdFindMatchCase, ControlKind::kCheckBox, "Match case", 7, 26, 80, 10, kStyleTabStop},
    {kIdFindNext, ControlKind::kPushButton, "Next", 176, 7, 52, 14,
     kStyleDefaultButton | kStyleTabStop},
    {kIdFindPrevious, ControlKind::kPushButton, "Previous", 176, 24, 52, 14, kStyleTabStop},
    {kIdCancel, ControlKind::kPushButton, "Close", 176, 41, 52, 14, kStyleTabStop},
};

constexpr DialogTemplate kTemplates[] = {
    {kIdAboutDialog, 235, 95, "About tarnelDemo", "宋体", 9, kAboutDialogControls},
    {kIdMainDialog, 431, 291, "TarnelDemo", "Arial", 10, kMainDialogControls},
    {kIdFindDialog, 235, 62, "Find", "Arial", 10, kFindDialogControls},
};

}  // namespace

const std::span<const DialogTemplate> kDialogTemplates = kTemplates;
