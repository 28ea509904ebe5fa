#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace varnel::testing {

// Runs act on the first modal dialog that opens, from inside the dialog's own event loop; the
// wait ends with `context`.
inline void whenModal(QObject* context, std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, context, [context, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            whenModal(context, act);
            return;
        }
        act(modal);
    });
}

}  // namespace varnel::testing
