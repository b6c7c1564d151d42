#include "platform/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include "platform/qt/accessible_list.h"
#include "platform/qt/virtual_list_view.h"

namespace platform {

namespace {

constexpr char kDecorativeProperty[] = "tarnelDecorative";

// Asked before the toolkit's own factory, which would make a plain scroll area of the list
// and a static text of a decorative one.
QAccessibleInterface* DialogControlFactory(const QString&, QObject* object) {
  if (auto* view = dynamic_cast<VirtualListView*>(object)) return new AccessibleList(view);
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget != nullptr && widget->property(kDecorativeProperty).toBool()) {
    return new QAccessibleWidget(widget, QAccessible::Whitespace);
  }
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(&DialogControlFactory);
    return true;
  }();
  (void)installed;
}

void MarkDecorative(QWidget* widget) {
  widget->setProperty(kDecorativeProperty, true);
}

}  // namespace platform
