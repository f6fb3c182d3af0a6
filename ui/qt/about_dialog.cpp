#include "ui/qt/about_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/messages.h"
#include "ui/qt/pictures.h"
#include "ui/qt/qt_text.h"

namespace abaquin {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("A propos du Abaquin"));
    auto* picture = new QLabel(this);
    picture->setPixmap(readPicture(QStringLiteral("142")));

    auto* name = new QLabel(toQt(message(MessageId::Version)), this);
    // This is a copy of the label's font; the bold shows only once it is set back.
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    auto* words = new QLabel(QStringLiteral("Calculatrice de bureau en français.\n"
                                            "Copyright © 2026 l'équipe Abaquin."),
                             this);

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(words);
    texts->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(picture, 0, Qt::AlignTop);
    body->addLayout(texts);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons);
    // Holds the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace abaquin
