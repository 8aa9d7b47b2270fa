// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QPen>
#include <QPointF>

#include <cstdint>
#include <vector>

class TThreadPool;

// Strokes polylines into a picture in bands of rows, the bands in parallel, each with the
// same pixels one stroke over the whole picture gives. A band strokes, as one path, the
// pieces of the line near its rows: the runs of segments that come within reach of them (half
// the pen and the antialiasing's pixel, with room to spare), each with one more segment at
// either end. The rasteriser's coverage of a row comes only from the outline's edges that
// cross it, and those are the same: the joins there see the same neighbours, and the caps
// where a piece ends lie out of reach. Runs apart by fewer than three segments are one
// piece, so that no segment is stroked twice.
class TBandedStroke {
public:
    // Strokes into `image` with `pen`, in the picture's coordinates, `scale` output pixels
    // to one, in `bands` bands (1: the whole picture at once) on `pool`'s threads; the picture
    // and the pool must outlive it.
    TBandedStroke(QImage& image, const QPen& pen, std::int32_t scale, std::int32_t bands,
                  TThreadPool& pool);

    // Strokes the polyline through `points` (two at least, or nothing is drawn).
    void Draw(const std::vector<QPointF>& points);

private:
    void DrawBand(const std::vector<QPointF>& points, std::int32_t band, uchar* bits);

    QImage& image_;
    QPen pen_;
    std::int32_t scale_;
    std::int32_t bandRows_;
    std::int32_t bands_;
    TThreadPool& pool_;
};
