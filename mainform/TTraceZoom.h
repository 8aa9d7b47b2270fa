// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPoint>

class QScrollArea;
class TImage;
class TPictureMenu;

// The zoom of the trace view: Fit Picture, Actual Size (Ctrl+0), Zoom In (Ctrl++ or Ctrl+=)
// and Zoom Out (Ctrl+-) in its menu, and Ctrl with the wheel over the view. Above actual
// size the steps are whole, each picture pixel a square of whole device pixels; below it
// the picture is scaled smoothly. Fit Picture keeps fitting as the view changes size until
// another zoom is chosen; the zoom stays while the trace runs.
class TTraceZoom : public QObject {
    Q_OBJECT

public:
    // The steps Zoom In and Zoom Out go through, in times the actual size.
    static constexpr double Steps[] = {0.25, 1.0 / 3, 0.5, 2.0 / 3, 1, 2, 3, 4, 6, 8};

    // `view` shows the picture inside `viewArea`; both must outlive the zoom.
    TTraceZoom(TPictureMenu& menu, TImage& view, QScrollArea& viewArea);

    // The zoom at which the whole picture fits into a viewport of `room` logical pixels,
    // when its actual size is `actual`: the largest whole step up to the last one, or a
    // fraction below 1 when the picture is larger than the room.
    static double FitZoom(QSizeF actual, QSizeF room);

    void Fit();
    void ActualSize();
    void ZoomIn();
    void ZoomOut();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Zooms to `zoom` keeping the picture's point under `anchor`, in the viewport's
    // coordinates, where it is.
    void ZoomTo(double zoom, QPoint anchor);
    // One step in or out from the zoom now, or none beyond the last.
    void Step(bool in, QPoint anchor);
    QPoint ViewportCentre() const;

    TImage& view_;
    QScrollArea& viewArea_;
    bool fitting_ = false;
    int wheelTurn_ = 0; // eighths of a degree turned towards the next step
};
