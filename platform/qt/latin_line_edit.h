#pragma once

#include <QLineEdit>

namespace platform {

// An edit box for codes typed in Latin letters: it tells the desktop's input method that it
// takes no composed text, so keys arrive as typed instead of being turned into other
// characters, and hints Latin lowercase to on-screen keyboards.
class LatinLineEdit final : public QLineEdit {
 public:
  LatinLineEdit(const QString& text, QWidget* parent);

  // The input method asks this before it composes: QLineEdit answers "enabled" whatever
  // WA_InputMethodEnabled says, so the answer is given here.
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
};

}  // namespace platform
