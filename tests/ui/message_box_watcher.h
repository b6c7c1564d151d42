#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <deque>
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
  void Answer(const char* buttonName) { m_answers.push_back(buttonName); }

  std::vector<QString> messages;
  std::vector<const QWidget*> owners;

 private:
  void AnswerOpenBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    messages.push_back(box->text());
    owners.push_back(box->parentWidget());
    QString name = QStringLiteral("OK");
    if (!m_answers.empty()) {
      name = QString::fromUtf8(m_answers.front());
      m_answers.pop_front();
    }
    auto* button = box->findChild<QAbstractButton*>(name);
    if (button == nullptr) {
      ADD_FAILURE() << "the box has no button " << name.toStdString();
      box->reject();
      return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
  }

  QTimer m_timer;
  std::deque<const char*> m_answers;
};
