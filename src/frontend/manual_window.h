#pragma once
#include <QString>
#include <QTextBrowser>

// The manual in a window of the game's own, for a desktop that cannot open
// it: the local page and the pages and pictures it links to beside it;
// nothing is ever fetched from elsewhere.
class TManualWindow : public QTextBrowser {
  public:
    explicit TManualWindow(const QString& file);
    QVariant loadResource(int type, const QUrl& name) override;

  private:
    void Follow(const QUrl& link);
};
