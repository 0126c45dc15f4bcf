/*
 * Shows a local page and its links in a text browser: Follow picks scrolling or loading, and
 * loadResource refuses whatever does not resolve to a local file.
 */
#include "frontend/manual_window.h"

#include <QUrl>

namespace {
bool IsLocal(const QUrl& url) {
    return url.isLocalFile() || url.scheme().isEmpty();
}
} // namespace

TManualWindow::TManualWindow(const QString& file) {
    setObjectName("ManualWindow");
    // Closing deletes the object, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Vantor manual");
    setOpenLinks(false); // every link goes through Follow
    connect(this, &QTextBrowser::anchorClicked, this, &TManualWindow::Follow);
    resize(720, 600);
    setSource(QUrl::fromLocalFile(file));
}

QVariant TManualWindow::loadResource(int type, const QUrl& name) {
    QUrl resolved = source().resolved(name);
    // A relative name passes IsLocal, but with no local page to resolve against it is still
    // refused.
    if (!IsLocal(name) || !resolved.isLocalFile())
        return {};
    return QTextBrowser::loadResource(type, resolved);
}

void TManualWindow::Follow(const QUrl& link) {
    if (!link.scheme().isEmpty() && !link.isLocalFile())
        return; // a link off the machine: the manual is all there is
    QUrl target = source().resolved(link);
    // Fragments are dropped on both sides: from page.html#a, a link to "#b" only scrolls, without
    // loading the page again.
    if (target.adjusted(QUrl::RemoveFragment) == source().adjusted(QUrl::RemoveFragment)) {
        if (!target.fragment().isEmpty())
            scrollToAnchor(target.fragment());
        return;
    }
    setSource(target);
}
