// A rotation panel: face colour, a raised one-pixel edge, its caption centred
// in the window font. It never takes the keyboard focus.
#pragma once

#include <QString>
#include <QWidget>

namespace rotate3d {

class TPanel final : public QWidget {
public:
    TPanel(QString Caption, QWidget* Parent);

    QString Caption() const { return Caption_; }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    QString Caption_;
};

}  // namespace rotate3d
