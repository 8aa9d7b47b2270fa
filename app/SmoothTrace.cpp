// SPDX-License-Identifier: MIT
#include "app/SmoothTrace.h"

#include "app/OutputFile.h"
#include "core/TraceGeometry.h"

#include <QBuffer>
#include <QFont>
#include <QSvgGenerator>

#include <algorithm>
#include <new>

namespace {

QPointF SummedPosition(const TOscillatorModel& model) {
    using Oscillator::Extended;
    return {static_cast<double>(static_cast<Extended>(model.X[0]) + model.X[1] + Trace::OriginX),
            static_cast<double>(static_cast<Extended>(model.Y[0]) + model.Y[1] + Trace::OriginY)};
}

// The painter draws in the 800 by 600 picture's coordinates, `scale` output pixels to one.
QPen LinePen(const TSmoothStyle& style) {
    QPen pen(style.Color, style.LineWidth / style.Scale);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void DrawLine(QPainter& painter, const std::vector<QPointF>& points, std::size_t from) {
    if (points.size() - from >= 2) {
        painter.drawPolyline(points.data() + from, static_cast<int>(points.size() - from));
    }
}

} // namespace

TSmoothTrace::TSmoothTrace(std::int32_t scale) : line_(Tolerance(scale)) {}

double TSmoothTrace::Tolerance(std::int32_t scale) {
    return 1.0 / (16.0 * std::max(scale, 4));
}

bool TSmoothTrace::Start(const TOscillatorModel& model) {
    line_.Add(SummedPosition(model));
    return true;
}

bool TSmoothTrace::Tick(const TOscillatorModel& model) {
    line_.Add(SummedPosition(model));
    return true;
}

TSmoothPicture::TSmoothPicture(TSmoothTrace& trace, const TSmoothStyle& style)
    : trace_(trace), image_(Trace::Width * style.Scale, Trace::Height * style.Scale,
                            QImage::Format_ARGB32_Premultiplied) {
    if (image_.isNull()) {
        throw std::bad_alloc();
    }
    image_.fill(style.Background);
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.scale(style.Scale, style.Scale);
    painter_.setPen(LinePen(style));
}

const QImage& TSmoothPicture::Picture() {
    TPolylineSimplifier& line = trace_.Line();
    line.Settle();
    const std::vector<QPointF>& points = line.Kept();
    // Each call goes on from the last point drawn, so the pieces join.
    DrawLine(painter_, points, drawn_ == 0 ? 0 : drawn_ - 1);
    drawn_ = points.size();
    return image_;
}

void WriteSvg(TSmoothTrace& trace, const TSmoothStyle& style, const std::string& description,
              TOutputFile& file) {
    TPolylineSimplifier& line = trace.Line();
    line.Settle();
    QBuffer text;
    text.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&text);
    svg.setViewBox(QRectF(0, 0, Trace::Width, Trace::Height));
    svg.setTitle(QStringLiteral("Orbilux trace"));
    svg.setDescription(QString::fromStdString(description));
    QPainter painter(&svg);
    // The generator writes the painter's font into every group, and without an application
    // the font has no size, which makes an invalid file.
    painter.setFont(QFont(QStringLiteral("sans-serif"), 12));
    if (style.Background.alpha() > 0) {
        painter.fillRect(QRectF(0, 0, Trace::Width, Trace::Height), style.Background);
    }
    painter.setPen(LinePen(style));
    DrawLine(painter, line.Kept(), 0);
    painter.end();
    // The generator can give the size only in millimetres, which viewers turn into
    // pixels at different resolutions; in pixels the file is the picture's size everywhere.
    QByteArray document = text.data();
    const qsizetype svgTag = document.indexOf("<svg ");
    if (svgTag >= 0) {
        document.insert(svgTag + 5, QStringLiteral(R"(width="%1" height="%2" )")
                                        .arg(Trace::Width * style.Scale)
                                        .arg(Trace::Height * style.Scale)
                                        .toLatin1());
    }
    file.Write(document);
}
