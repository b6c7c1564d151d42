#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// While it lives, answers every message box that opens by clicking the next button queued
// with Answer ("OK" when none is queued), and keeps each box's text in `messages` and the
// window it belongs to in `owners`, so that no box is ever left open.
class MessageBoxWatcher {
 public:
  MessageBoxWatcher() {
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { AnswerOpenBox(); });
    m_timer.start();
  }

  // The name of a button is its caption.
  void Answer(const char* buttonName) { m_answers.push_back({QString::fromUtf8(buttonName), {}}); }
  // Answers the next box by pressing `key` in it, as Enter or Escape.
  void AnswerByKey(Qt::Key key) { m_answers.push_back({{}, key}); }
  // Runs `action` once the next box shows, before it is answered.
  void WhileAsking(std::function<void()> action) { m_whileAsking = std::move(action); }

  std::vector<QString> messages;
  std::vector<const QWidget*> owners;

 private:
  void AnswerOpenBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    messages.push_back(box->text());
    owners.push_back(box->parentWidget());
    if (m_whileAsking) std::exchange(m_whileAsking, {})();
    BoxAnswer answer{QStringLiteral("OK"), {}};
    if (!m_answers.empty()) {
      answer = m_answers.front();
      m_answers.pop_front();
    }
    if (answer.key) {
      QTest::keyClick(box, *answer.key);
      return;
    }
    const QString& name = answer.buttonName;
    auto* button = box->findChild<QAbstractButton*>(name);
    if (button == nullptr) {
      ADD_FAILURE() << "the box has no button " << name.toStdString();
      box->reject();
      return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
  }

  struct BoxAnswer {
    QString buttonName;
    std::optional<Qt::Key> key;  // when set, pressed instead of clicking a button
  };

  QTimer m_timer;
  std::deque<BoxAnswer> m_answers;
  std::function<void()> m_whileAsking;
};
