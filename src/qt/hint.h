#pragma once

#include <QLabel>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QWidget;

namespace velmora {

// A control's hint: when the mouse rests on the widget it comes up after half a second, below
// the pointer, and goes after two and a half seconds, or when the pointer leaves or clicks.
// Qt's own tool tips keep other times, so the hint keeps its own.
class Hint : public QObject {
public:
    // Watches the widget, which owns the hint.
    Hint(QWidget& widget, const QString& text);
    ~Hint() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show();
    void hide();

    QWidget& widget_;
    std::unique_ptr<QLabel> popup_;
    QTimer pause_;
    QTimer shown_;
};

} // namespace velmora
