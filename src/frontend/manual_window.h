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

// Shows the manual in its window, made at the first use.
void ShowManualWindow(const QString& file);
// Opens the manual, a file that is there: in the desktop's own viewer when it
// has one, and where it has none, or it fails, in the window of ours rather
// than not at all (unless `owner` is gone by then).
void OpenManual(const QString& file, QObject* owner);
TManualWindow* CurrentManualWindow();
