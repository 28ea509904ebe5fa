#include "dialogs/tform2.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>

#include "common/program_version.h"
#include "shared/window_text.h"

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("About"));
    line_ = new QLabel(QStringLiteral("LED VARNEL SOFTWARE VERSION 6.00"), this);
    auto* text = line_;
    text->setObjectName(QStringLiteral("Label1"));
    text->setAlignment(Qt::AlignCenter);
    text->setGeometry(10, 30, 300, 24);
    // Which build it is, under which licence, and where the manual is.
    details_ = new QLabel(this);
    details_->setObjectName(QStringLiteral("Label2"));
    details_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    details_->setWordWrap(true);
    details_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("Button1"));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    layOut();
}

void TForm2::showEvent(QShowEvent* e) {
    // The window's language may have changed since the box was made.
    layOut();
    QDialog::showEvent(e);
}

void TForm2::layOut() {
    setWindowTitle(windowText("about.title"));
    // One version in one form: the line names it, the details do not repeat it.
    line_->setText(windowText("about.line").arg(QString::fromStdString(varnel::aboutVersion())));
    ok_->setText(windowText("common.ok-plain"));
    details_->setText(windowText("about.details"));
    const int width = 320;
    const int detailsHeight = details_->heightForWidth(width - 20);
    details_->setGeometry(10, 60, width - 20, detailsHeight);
    const int buttonTop = std::max(80, 60 + detailsHeight + 12);
    ok_->setGeometry(120, buttonTop, 80, 27);
    setFixedSize(width, std::max(130, buttonTop + 27 + 16));
}
