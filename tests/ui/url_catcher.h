#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QString>
#include <QUrl>
#include <vector>

// Takes the place of the desktop's browser for one URL scheme while it lives, and keeps
// every address it was asked to open.
class UrlCatcher final : public QObject {
  Q_OBJECT

 public:
  explicit UrlCatcher(const QString& scheme) : m_scheme(scheme) {
    QDesktopServices::setUrlHandler(m_scheme, this, "Open");
  }
  ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(m_scheme); }

  std::vector<QUrl> urls;

 public slots:
  void Open(const QUrl& url) { urls.push_back(url); }

 private:
  QString m_scheme;
};
