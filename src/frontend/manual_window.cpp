#include "frontend/manual_window.h"

#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {
// The manual's one window.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
QPointer<TManualWindow> Manual;

bool IsLocal(const QUrl& url) {
    return url.isLocalFile() || url.scheme().isEmpty();
}
} // namespace

TManualWindow::TManualWindow(const QString& file) {
    setObjectName("ManualWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Vantor manual");
    setOpenLinks(false); // every link goes through Follow
    connect(this, &QTextBrowser::anchorClicked, this, &TManualWindow::Follow);
    resize(720, 600);
    setSource(QUrl::fromLocalFile(file));
}

QVariant TManualWindow::loadResource(int type, const QUrl& name) {
    QUrl resolved = source().resolved(name);
    if (!IsLocal(name) || !resolved.isLocalFile())
        return {};
    return QTextBrowser::loadResource(type, resolved);
}

void TManualWindow::Follow(const QUrl& link) {
    if (!link.scheme().isEmpty() && !link.isLocalFile())
        return; // a link off the machine: the manual is all there is
    QUrl target = source().resolved(link);
    if (target.adjusted(QUrl::RemoveFragment) == source().adjusted(QUrl::RemoveFragment)) {
        if (!target.fragment().isEmpty())
            scrollToAnchor(target.fragment());
        return;
    }
    setSource(target);
}

void ShowManualWindow(const QString& file) {
    if (!Manual)
        Manual = new TManualWindow(file);
    else
        Manual->setSource(QUrl::fromLocalFile(file));
    Manual->show();
    Manual->raise();
    Manual->activateWindow();
}

TManualWindow* CurrentManualWindow() {
    return Manual;
}

void OpenManual(const QString& file, QObject* owner) {
    QString opener = QStandardPaths::findExecutable("xdg-open");
    if (opener.isEmpty())
        return ShowManualWindow(file);
    auto* process = new QProcess; // not the window's: closing the game must not close the viewer
    QPointer<QObject> self(owner);
    auto fallBack = [self, file, process](bool failed) {
        process->deleteLater();
        if (failed && self)
            ShowManualWindow(file);
    };
    QObject::connect(process, &QProcess::finished, process,
                     [fallBack](int code, QProcess::ExitStatus status) {
                         fallBack(status != QProcess::NormalExit || code != 0);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [fallBack](QProcess::ProcessError e) {
                         if (e == QProcess::FailedToStart)
                             fallBack(true);
                     });
    process->start(opener, {QUrl::fromLocalFile(file).toString()});
}
