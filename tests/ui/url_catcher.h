#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QString>
#include <QUrl>
#include <vector>

// Takes the place of the desktop's browser for one URL scheme while it lives, and keeps
// every address it was asked to open. A refusing catcher stands for a desktop that has no
// program for the scheme: Qt takes a handler's failure from its slot not being callable, as
// a handler cannot return one, so it names a slot that does not take the address.
class UrlCatcher final : public QObject {
  Q_OBJECT

 public:
  enum class Answer { kOpen, kRefuse };

  explicit UrlCatcher(const QString& scheme, Answer answer = Answer::kOpen) : m_scheme(scheme) {
    QDesktopServices::setUrlHandler(m_scheme, this, answer == Answer::kOpen ? "Open" : "Refuse");
  }
  ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(m_scheme); }

  std::vector<QUrl> urls;

 public slots:
  void Open(const QUrl& url) { urls.push_back(url); }
  void Refuse() {}

 private:
  QString m_scheme;
};
