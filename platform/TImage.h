// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QWidget>

class TPicture;

// The on-screen copy of a picture. It holds no content until the first Draw, and until
// then paints nothing, so the parent's background shows through.
//
// Each content pixel is shown as a whole number of device pixels, the largest the device
// pixel ratio allows and at least one, so that lines stay even at any scale factor: at a
// ratio of 1.5 one device pixel, at 2 or 2.5 a block of two by two. A zoom shows it at a
// whole multiple of that size, still crisp, or below it, smoothly scaled.
class TImage : public QWidget {
    Q_OBJECT

public:
    explicit TImage(QWidget* parent = nullptr);

    // The size of the content in its own pixels. The control takes the size that shows it
    // as above, and keeps fitting it when the window moves to a screen of another ratio.
    void SetContentSize(QSize size);

    // Copies the picture pixel for pixel with its top-left corner at (x, y); what falls
    // outside the content is left out. The first Draw first gives the control content of
    // the content size (or, when none was set, of the control's size at that moment),
    // filled white as a fresh bitmap is; the content keeps that size from then on. A
    // control of no size gets no content.
    void Draw(int x, int y, const TPicture& picture);

    // How many times its actual size above the content is shown: a whole number from 1 up
    // (a fraction above 1 is taken down to one), or a fraction below 1, at which the
    // content is scaled smoothly. Draw keeps it.
    void SetZoom(double zoom);
    double Zoom() const { return zoom_; }

    // Null before the first Draw.
    const QImage& Content() const { return content_; }

    // How many device pixels across one content pixel takes at `devicePixelRatio`.
    static int DevicePixelsPerPixel(qreal devicePixelRatio);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FitToDevice();

    QSize contentSize_;
    QImage content_;
    double zoom_ = 1;
};
