// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QWidget>

class TPicture;

// The on-screen copy of a picture. It holds no content until the first Draw, and until
// then paints nothing, so the parent's background shows through.
class TImage : public QWidget {
    Q_OBJECT

public:
    explicit TImage(QWidget* parent = nullptr);

    // Copies the picture pixel for pixel with its top-left corner at (x, y); what falls
    // outside the content is left out. The first Draw first gives the control content of
    // its own size at that moment, filled white as a fresh bitmap is; the content keeps
    // that size from then on. A control of no size gets no content.
    void Draw(int x, int y, const TPicture& picture);

    // Null before the first Draw.
    const QImage& Content() const { return content_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage content_;
};
