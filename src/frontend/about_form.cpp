/*
 * Builds the About dialog: a column of labels and a button, its size and place settled once in the
 * constructor. The credits label takes its text from AboutText, which prefers the file on disk and
 * falls back to the text compiled in, so there is something to show whatever the file holds. The
 * button hides the dialog without destroying it, so the same one can be shown again.
 */
#include "frontend/about_form.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <string>

#include "frontend/dialog_flags.h"
#include "platform/file_paths.h"

namespace {
// Enough for any credits a person would read; a damaged or huge file is cut.
constexpr size_t AboutTextLimit = 8192;

const char* const BuiltInText = "Credits\n"
                                "  The Vantor team: engine, game rules, screens, sound,\n"
                                "  the data that makes every picture, model and sound,\n"
                                "  and the desktop front end.\n"
                                "\n"
                                "Distribution\n"
                                "  This program may be copied and given away freely,\n"
                                "  unchanged and complete, for no charge beyond the cost\n"
                                "  of the copy. It comes with no warranty of any kind.";
} // namespace

QString AboutText() {
    std::string text;
    if (!ReadWholeFile("doc\\about.txt", text))
        return BuiltInText;
    // The cut counts bytes and can fall inside a UTF-8 sequence; fromUtf8 then puts a replacement
    // character there and does not fail.
    if (text.size() > AboutTextLimit)
        text.resize(AboutTextLimit);
    QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed();
    // Trimming took the white space at the two ends only; this turns the CR LF line ends in
    // between into plain LF.
    s.remove(QChar('\r'));
    // A file of nothing but white space is empty by now and counts as no file.
    return s.isEmpty() ? QString(BuiltInText) : s;
}

TAboutForm::TAboutForm(QWidget* owner) : QDialog(owner, DialogFlags | Qt::WindowStaysOnTopHint) {
    setWindowTitle("About Vantor");
    setObjectName("AboutForm");
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    VersionLabel = new QLabel("Vantor for Win95/98 V1.09", this);
    DateLabel = new QLabel("14/12/1999", this);
    CreditsLabel = new QLabel(AboutText(), this);
    // Without this QLabel guesses the format, and a file with tags in it could be shown as rich
    // text.
    CreditsLabel->setTextFormat(Qt::PlainText);
    QFont big = VersionLabel->font();
    big.setBold(true);
    VersionLabel->setFont(big);
    for (QLabel* l : {VersionLabel, DateLabel})
        l->setAlignment(Qt::AlignHCenter);
    OKButton = new QPushButton("O&K", this);
    OKButton->setObjectName("OKButton");
    connect(OKButton, &QPushButton::clicked, this, &QDialog::hide);
    layout->addWidget(VersionLabel);
    layout->addWidget(DateLabel);
    layout->addSpacing(8);
    layout->addWidget(CreditsLabel);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    // Fixed before it is first shown: a window manager decides the buttons
    // when it takes the window on, and a size that cannot change has no
    // maximise button.
    setFixedSize(size());
    // With neither screen the dialog is left where the toolkit puts it.
    QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}
