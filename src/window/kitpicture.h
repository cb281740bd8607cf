#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QTimer>
#include <QWidget>

class KitDocument;

/// The kit as a drummer sees it from the throne: kick, snare, toms, hi-hat with its pedal,
/// crashes, ride and the two extra pads, each labelled and each of its parts (head and rim, bow,
/// bell and edge...) tinted by the group of its pad. Clicking a part picks its pad; the pads
/// selected in the table are outlined, and a struck pad flashes. From the keyboard, the arrow
/// keys move a focus ring from pad to pad and Space or Enter picks the pad it is on.
class KitPicture : public QWidget
{
    Q_OBJECT

public:
    /// Shows the kit of `document` (not owned; it must outlive the picture).
    explicit KitPicture(const KitDocument &document, QWidget *parent = nullptr);

    /// The pads to outline.
    void setSelectedRows(const QList<int> &rows);
    /// Lights the part of the pad of `row` for a moment.
    void flash(int row);
    /// The pad lit by flash(), until it goes out; -1 when none is.
    int flashingRow() const { return flashing; }

    /// The pad whose part is at `point` (in the widget); -1 when none is.
    int rowAt(const QPointF &point) const;
    /// A point inside the part of the pad of `row`, in the widget.
    QPointF pointOf(int row) const;

    /// The pad the focus ring is on; -1 before the keyboard has moved it.
    int focusedRow() const { return focused; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    /// The part of the pad of `row` was clicked.
    void padClicked(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    /// The drawing's own units (100 wide, 80 high) onto the widget, centred and scaled to fit.
    QTransform toWidget() const;

    const KitDocument &document;
    QList<int> selected;
    int flashing = -1;
    int focused = -1;
    void focusRow(int row);
    QTimer flashTimer;
};
