#include "platform/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/text_conversion.h"

namespace platform {

namespace {
// Named after their captions, so that a test or an accessibility tool can find them.
void NameButton(QMessageBox& box, QMessageBox::StandardButton which, const char* name) {
  if (QAbstractButton* button = box.button(which)) button->setObjectName(TextFromBytes(name));
}
}  // namespace

int ShowMessageBox(int stringId, MessageBoxStyle style) {
  const ResourceBundle& resources = Application::Current().Resources();
  const char* text = FindString(resources, stringId);
  QWidget* parent = QApplication::activeModalWidget();
  if (parent == nullptr) parent = QApplication::activeWindow();

  const bool question = style == MessageBoxStyle::kQuestionOkCancel;
  QMessageBox box(question ? QMessageBox::Question : QMessageBox::Warning,
                  TextFromBytes(resources.version.productName),
                  TextFromBytes(text != nullptr ? text : ""),
                  question ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Ok);
  NameButton(box, QMessageBox::Ok, "OK");
  NameButton(box, QMessageBox::Cancel, "Cancel");
  return box.exec() == QMessageBox::Ok ? kIdOk : kIdCancel;
}

}  // namespace platform
