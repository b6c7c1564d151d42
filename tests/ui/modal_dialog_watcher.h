#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>
#include <utility>

#include "platform/qt/dialog_window.h"

// Hands each dialog window that runs modally while the watcher lives to `answer`, which is to
// end it: a dialog left open would keep its test waiting.
class ModalDialogWatcher {
 public:
  explicit ModalDialogWatcher(std::function<void(platform::DialogWindow&)> answer)
      : m_answer(std::move(answer)) {
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
      auto* window = dynamic_cast<platform::DialogWindow*>(QApplication::activeModalWidget());
      if (window != nullptr && window->isVisible()) m_answer(*window);
    });
    m_timer.start();
  }

 private:
  std::function<void(platform::DialogWindow&)> m_answer;
  QTimer m_timer;
};
