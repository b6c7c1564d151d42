#include "platform/dialog.h"
#include "platform/resources.h"
#include "res/resource_ids.h"
#include "res/resource_tables.h"

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;
using platform::kIdOk;
using platform::kNoControlId;
using platform::kStyleBorder;
using platform::kStyleCenter;
using platform::kStyleCenterVertically;
using platform::kStyleDefaultButton;
using platform::kStyleNone;
using platform::kStyleSunken;
using platform::kStyleTabStop;

namespace {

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
    {kIdCompEdit, ControlKind::kEdit, "", 7, 267, 53, 17, kStyleBorder | kStyleTabStop},
    {kIdPhraseEdit, ControlKind::kEdit, "", 74, 267, 275, 17, kStyleBorder | kStyleTabStop},
    {kNoControlId, ControlKind::kStaticText, "=", 61, 267, 13, 17,
     kStyleCenter | kStyleCenterVertically | kStyleSunken},
    {kIdAbout, ControlKind::kPushButton, "About", 358, 83, 66, 18, kStyleTabStop},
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

constexpr DialogTemplate kTemplates[] = {
    {kIdAboutDialog, 235, 95, "About tarnelDemo", "宋体", 9, kAboutDialogControls},
    {kIdMainDialog, 431, 291, "TarnelDemo", "Arial", 10, kMainDialogControls},
};

}  // namespace

const std::span<const DialogTemplate> kDialogTemplates = kTemplates;
