/*
 * The dialog shown when the port scan finds no badge: a warning icon, two blue lines, a wrapped
 * label of checks and OK. The constructor places the widgets with English texts. layOut then
 * replaces each text with the window's current language and sizes the dialog to the checks'
 * wrapped height, and it runs again before every showing.
 */
#include "dialogs/tform3.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <algorithm>

#include "shared/window_text.h"

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Warning !"));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(16, 20, 52, 52);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(52, 52));

    const QString blue = QStringLiteral("color: #0000ff;");
    line1_ = new QLabel(QStringLiteral("Can't find the Sign by Auto Detect Mode"), this);
    line1_->setObjectName(QStringLiteral("Label1"));
    line1_->setStyleSheet(blue);
    line1_->setGeometry(84, 24, 300, 20);
    line2_ = new QLabel(QStringLiteral("Please choose a com port  and try it again!"), this);
    line2_->setObjectName(QStringLiteral("Label2"));
    line2_->setStyleSheet(blue);
    line2_->setGeometry(84, 48, 300, 20);
    // What to check before trying again.
    checks_ = new QLabel(this);
    checks_->setObjectName(QStringLiteral("Label3"));
    checks_->setWordWrap(true);
    checks_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("Button1"));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    layOut();
}

void TForm3::showEvent(QShowEvent* e) {
    // Running layOut here picks up a language change made while the dialog was hidden.
    layOut();
    QDialog::showEvent(e);
}

void TForm3::layOut() {
    setWindowTitle(windowText("nobadge.title"));
    line1_->setText(windowText("nobadge.line1"));
    line2_->setText(windowText("nobadge.line2"));
    ok_->setText(windowText("common.ok-plain"));
    checks_->setText(windowText("nobadge.checks"));
    const int width = 400;
    // The checks start at x 84, under the two lines, and are 400 − 84 − 16 = 300 pixels wide.
    const int checksHeight = checks_->heightForWidth(width - 84 - 16);
    checks_->setGeometry(84, 76, width - 84 - 16, checksHeight);
    // OK sits 12 pixels under the checks and never above 104. Checks 60 high put it at 148 and
    // make the dialog 148 + 27 + 16 = 191 high; the height is at least 150.
    const int buttonTop = std::max(104, 76 + checksHeight + 12);
    ok_->setGeometry(160, buttonTop, 80, 27);
    setFixedSize(width, std::max(150, buttonTop + 27 + 16));
}
