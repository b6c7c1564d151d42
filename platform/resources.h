#pragma once

#include <cstdint>
#include <span>

// The resources an application carries as data: dialog templates, the string table, icons
// and the version block. They are plain constant tables, so that a layout or a text can be
// read and changed without touching code.
namespace platform {

// What a control is; the kind alone decides the widget behind it.
enum class ControlKind {
  kPushButton,
  kEdit,
  kStaticText,
  kStaticIcon,   // shows the icon whose resource id is the control's text, as a number
  kVirtualList,  // a report list that holds no text: rows are asked for and painted by the dialog
  kCheckBox,     // a box the user ticks and clears; its text stands beside it
};

// Styles of a control that change how it looks or behaves; combine with |.
enum ControlStyle : uint32_t {
  kStyleNone = 0,
  kStyleTabStop = 1u << 0,        // reached with Tab
  kStyleDefaultButton = 1u << 1,  // pressed by Enter unless another push button has the focus
  kStyleBorder = 1u << 2,
  kStyleCenter = 1u << 3,            // text centred horizontally
  kStyleCenterVertically = 1u << 4,  // text centred vertically
  kStyleSunken = 1u << 5,            // sunken frame
  kStyleNotify = 1u << 6,            // a static text hears the pointer moving over it
  kStyleDecorative = 1u << 7,        // a static text that only shows the layout: not read out
  // An edit box for codes of Latin letters (LatinLineEdit): the keys arrive as typed, with the
  // desktop's input method switched off, which would otherwise turn them into other characters.
  kStyleNoInputMethod = 1u << 8,
};

// One control of a dialog template. Position and size are in dialog units.
struct ControlTemplate {
  int id;  // kNoControlId for controls the code never addresses
  ControlKind kind;
  const char* text;  // UTF-8
  int x;
  int y;
  int width;
  int height;
  uint32_t styles;
  // What assistive technology calls a control that shows no text of its own, such as an edit
  // box; UTF-8, or null for none.
  const char* accessibleName = nullptr;
};

inline constexpr int kNoControlId = -1;

// A dialog: its size in dialog units, caption and font, and its controls in tab order.
struct DialogTemplate {
  int id;
  int width;
  int height;
  const char* caption;  // UTF-8
  const char* fontFamily;
  int fontPoints;
  std::span<const ControlTemplate> controls;
};

struct StringResource {
  int id;
  const char* text;  // UTF-8; "\n" breaks a line
};

// One picture of an icon, as the bytes of a PNG file.
struct IconImage {
  int size;  // width and height in pixels
  std::span<const unsigned char> png;
};

struct IconResource {
  int id;
  std::span<const IconImage> images;
};

struct VersionResource {
  const char* productName;
  int major;
  int minor;
  int patch;
  int build;
};

// Keys an accelerator names: a letter is its capital ('A' to 'Z'), a digit its character
// ('0' to '9'); the other keys have these codes.
enum AcceleratorKey : int {
  kKeyDelete = 0x100,
  kKeyF1 = 0x101,  // F2 to F12 follow in order
  kKeyF3 = kKeyF1 + 2,
  kKeyF12 = kKeyF1 + 11,
};

// The modifier keys held with an accelerator's key, combined with |; they must match exactly,
// so Ctrl+Shift+Z is not Ctrl+Z.
enum AcceleratorModifier : uint32_t {
  kModifierNone = 0,
  kModifierCtrl = 1u << 0,
  kModifierShift = 1u << 1,
  kModifierAlt = 1u << 2,
};

// Where the focus must be for an accelerator to act. In every case a key that the focused
// control handles itself stays the control's own.
enum class AcceleratorScope {
  kDialog,            // anywhere in the dialog
  kOutsideEditBoxes,  // anywhere but in an edit box, where the key edits the box's own text
  kControl,           // only in the control `controlId`
};

// One key of an accelerator table: pressing it sends the command `commandId` to the dialog's
// message map.
struct AcceleratorEntry {
  int key;  // an AcceleratorKey or a letter or digit
  uint32_t modifiers;
  int commandId;
  AcceleratorScope scope;
  int controlId;  // for kControl; kNoControlId otherwise
};

// The keys of a dialog; the first entry that matches a key press wins.
struct AcceleratorTable {
  int id;
  std::span<const AcceleratorEntry> entries;
};

// How a dialog that the user may resize and maximise shares out a change of its size, in the
// dialog units of its template: a control that lies wholly right of `stretchX` moves with the
// right edge, one that crosses it grows with it, one left of it stays; `stretchY` does the
// same for the bottom edge. The template's size is the least the dialog takes, unless the
// screen has less room. A dialog without a layout keeps the template's size.
struct DialogLayout {
  int id;  // the dialog template's
  int stretchX;
  int stretchY;
};

struct ResourceBundle {
  std::span<const DialogTemplate> dialogs;
  std::span<const StringResource> strings;
  std::span<const IconResource> icons;
  VersionResource version;
  std::span<const AcceleratorTable> accelerators;
  std::span<const DialogLayout> layouts;
};

// Look-ups in a bundle; null when the id is not there.
const DialogTemplate* FindDialogTemplate(const ResourceBundle& bundle, int id);
const char* FindString(const ResourceBundle& bundle, int id);
const IconResource* FindIcon(const ResourceBundle& bundle, int id);
const AcceleratorTable* FindAcceleratorTable(const ResourceBundle& bundle, int id);
const DialogLayout* FindDialogLayout(const ResourceBundle& bundle, int id);

}  // namespace platform
