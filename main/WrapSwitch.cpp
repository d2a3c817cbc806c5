#include "main/WrapSwitch.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

WrapSwitch::WrapSwitch(QPlainTextEdit* view, std::function<void()> wrap)
    : QObject(view), wrap_(std::move(wrap)) {
    timer_ = new QTimer(this);
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &WrapSwitch::slice);
    timer_->start();
}

void WrapSwitch::whenReady(QPlainTextEdit* view, std::function<void()> wrap, int from) {
    cancel(view);
    if (view->document()->blockCount() < from) {
        wrap();
        return;
    }
    // Owned by the view: closing the window ends the wait with it.
    new WrapSwitch(view, std::move(wrap));
}

void WrapSwitch::cancel(QPlainTextEdit* view) {
    for (WrapSwitch* pending : view->findChildren<WrapSwitch*>(Qt::FindDirectChildrenOnly))
        delete pending;
}

bool WrapSwitch::waiting(const QPlainTextEdit* view) {
    return !view->findChildren<WrapSwitch*>(Qt::FindDirectChildrenOnly).isEmpty();
}

void WrapSwitch::slice() {
    // The view owns the switch: while it slices, the view is there.
    const auto* view = static_cast<const QPlainTextEdit*>(parent());
    QElapsedTimer spent;
    spent.start();
    // By number, not by a kept block: edits meanwhile may remove it. Blocks added behind the
    // count get their layouts from the switch itself, as before.
    QTextBlock block = view->document()->findBlockByNumber(next_);
    for (; block.isValid() && spent.elapsed() < sliceMs; block = block.next(), ++next_)
        block.layout();
    if (block.isValid())
        return;
    timer_->stop();
    const std::function<void()> wrap = std::move(wrap_);
    deleteLater();
    wrap();
}
