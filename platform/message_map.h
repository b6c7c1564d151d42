#pragma once

#include <type_traits>

#include "platform/list_notifications.h"

// A dialog's message map: a table of {event, control id, member handler}. An event goes to
// the first entry, in table order, whose event and control id match it.
//
//   std::span<const platform::MessageMapEntry> CMyDlg::GetMessageMap() const {
//     static constexpr platform::MessageMapEntry kEntries[] = {
//         platform::MapClicked<&CMyDlg::OnApply>(kIdApply),
//         platform::MapDrawItem<&CMyDlg::OnDrawItem>(),
//     };
//     return kEntries;
//   }
namespace platform {

class Dialog;

enum class Event {
  kClicked,         // a push button was pressed; handler: void()
  kCommand,         // a key of the dialog's accelerator table was pressed; void()
  kEditChanged,     // an edit box's text changed, by the user or the program; void()
  kItemChanged,     // a list row's state changed; void(ItemChangedNotification&)
  kGetDisplayInfo,  // a list needs a cell's text; void(DisplayInfoRequest&)
  kDrawItem,        // an owner-drawn control needs a row painted; void(DrawItemInfo&)
  kMeasureItem,     // an owner-drawn control asks for its row height; void(MeasureItemInfo&)
};

// Matches every control, for the events that the dialog handles once for all its children.
inline constexpr int kAnyControl = 0;

struct MessageMapEntry {
  Event event;
  int controlId;
  void (*invoke)(Dialog& dialog, void* arguments);
};

namespace internal {

template <typename Handler>
struct HandlerTraits;

template <typename Owner_>
struct HandlerTraits<void (Owner_::*)()> {
  using Owner = Owner_;
  using Arguments = void;
};

template <typename Owner_, typename Arguments_>
struct HandlerTraits<void (Owner_::*)(Arguments_&)> {
  using Owner = Owner_;
  using Arguments = Arguments_;
};

template <auto handler>
void Invoke(Dialog& dialog, void* arguments) {
  using Traits = HandlerTraits<decltype(handler)>;
  auto& owner = static_cast<typename Traits::Owner&>(dialog);
  if constexpr (std::is_void_v<typename Traits::Arguments>) {
    (owner.*handler)();
  } else {
    (owner.*handler)(*static_cast<typename Traits::Arguments*>(arguments));
  }
}

// The entry for `event`, after checking that the handler takes what the event carries.
template <auto handler, typename Expected>
constexpr MessageMapEntry MakeEntry(Event event, int controlId) {
  static_assert(std::is_same_v<typename HandlerTraits<decltype(handler)>::Arguments, Expected>,
                "the handler's parameter does not match the event");
  return {event, controlId, &Invoke<handler>};
}

}  // namespace internal

template <auto handler>
constexpr MessageMapEntry MapClicked(int controlId) {
  return internal::MakeEntry<handler, void>(Event::kClicked, controlId);
}

// `commandId` is the command of an accelerator table entry.
template <auto handler>
constexpr MessageMapEntry MapCommand(int commandId) {
  return internal::MakeEntry<handler, void>(Event::kCommand, commandId);
}

template <auto handler>
constexpr MessageMapEntry MapEditChanged(int controlId) {
  return internal::MakeEntry<handler, void>(Event::kEditChanged, controlId);
}

template <auto handler>
constexpr MessageMapEntry MapItemChanged(int controlId) {
  return internal::MakeEntry<handler, ItemChangedNotification>(Event::kItemChanged, controlId);
}

template <auto handler>
constexpr MessageMapEntry MapGetDisplayInfo(int controlId) {
  return internal::MakeEntry<handler, DisplayInfoRequest>(Event::kGetDisplayInfo, controlId);
}

template <auto handler>
constexpr MessageMapEntry MapDrawItem() {
  return internal::MakeEntry<handler, DrawItemInfo>(Event::kDrawItem, kAnyControl);
}

template <auto handler>
constexpr MessageMapEntry MapMeasureItem() {
  return internal::MakeEntry<handler, MeasureItemInfo>(Event::kMeasureItem, kAnyControl);
}

}  // namespace platform
