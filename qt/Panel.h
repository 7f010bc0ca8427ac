// A rotation panel: face colour, a raised one-pixel edge, its caption centred
// in the window font; a dotted frame inside the edge while it has the
// keyboard focus, which it takes by Tab only.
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
