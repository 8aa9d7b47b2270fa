// SPDX-License-Identifier: MIT
#include "app/SvgTrace.h"

#include "app/OutputFile.h"
#include "app/RenderErrors.h"
#include "core/TraceGeometry.h"

#include <charconv>
#include <cstdio>

namespace {

// Room enough for any description: twelve values, the ticks and every option.
constexpr qsizetype DescriptionRoom = 2048;

// A number in the form an SVG reader takes, six significant digits: "630", "334.641".
void AddNumber(QByteArray& text, double value) {
    // Six significant digits in the general form take at most 13 characters, as in
    // "-1.23457e-308", so 32 bytes hold every double and the error code of the result is not
    // looked at.
    char digits[32];
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 6);
    text.append(digits, result.ptr - digits);
}

QByteArray Number(double value) {
    QByteArray text;
    AddNumber(text, value);
    return text;
}

QByteArray XmlEscaped(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped().toUtf8();
}

QByteArray Colour(const QColor& colour) {
    return colour.name(QColor::HexRgb).toLatin1();
}

// `content` and an XML comment that fills the rest of the room.
QByteArray FilledRoom(const QByteArray& content) {
    // The result is exactly DescriptionRoom bytes long whatever the content: empty content gets
    // 2041 spaces between the marks, 100 bytes of content get 1941. The content may be at most
    // 2041 bytes, or the count of spaces turns negative; End tests this before it calls.
    const QByteArray open = "<!--";
    const QByteArray close = "-->";
    return content + open +
           QByteArray(DescriptionRoom - content.size() - open.size() - close.size(), ' ') + close;
}

QByteArray Head(const TSmoothStyle& style) {
    QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    // Only the outer size is multiplied by the scale. The viewBox stays in the picture's own
    // pixels, so the points are written unscaled.
    head += "<svg width=\"" + QByteArray::number(Trace::Width * style.Scale) + "\" height=\"" +
            QByteArray::number(Trace::Height * style.Scale) + "\" viewBox=\"0 0 " +
            QByteArray::number(Trace::Width) + " " + QByteArray::number(Trace::Height) +
            "\" xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\">\n";
    head += "<title>Orbilux trace</title>\n";
    return head;
}

QByteArray Body(const TSmoothStyle& style) {
    QByteArray body;
    if (style.Background.alpha() > 0) {
        body += "<rect x=\"0\" y=\"0\" width=\"" + QByteArray::number(Trace::Width) +
                "\" height=\"" + QByteArray::number(Trace::Height) + "\" fill=\"" +
                Colour(style.Background) + "\" fill-opacity=\"" +
                Number(style.Background.alphaF()) + "\" stroke=\"none\"/>\n";
    }
    // The viewBox enlarges the stroke too, so the width is divided by the scale first: LineWidth 3
    // at Scale 2 is written as 1.5 and shows 3 pixels wide. The group opened here stays open for
    // the polylines until End closes it.
    body += "<g fill=\"none\" stroke=\"" + Colour(style.Color) + "\" stroke-opacity=\"" +
            Number(style.Color.alphaF()) + "\" stroke-width=\"" +
            Number(style.LineWidth / style.Scale) +
            "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    return body;
}

} // namespace

TSvgTrace::TSvgTrace(const TSmoothStyle& style, TOutputFile& file)
    : trace_(style.Scale), file_(file) {
    document_ = &file.Device();
    if (document_->isSequential()) {
        spool_ = std::make_unique<QFile>();
        std::FILE* unnamed = std::tmpfile();
        // Once the open succeeds, the QFile owns the handle and closes it. Until then the handle
        // is closed here by hand, before Fail, which does not return.
        if (unnamed == nullptr ||
            !spool_->open(unnamed, QIODevice::ReadWrite, QFile::AutoCloseHandle)) {
            if (unnamed != nullptr) {
                std::fclose(unnamed);
            }
            file_.Fail("no temporary file can be made for it");
        }
        document_ = spool_.get();
    }
    const QByteArray head = Head(style);
    Put(head);
    // The room's offset is the length of the head, which holds only while the head is the first
    // thing written and the room follows it directly.
    descriptionAt_ = head.size();
    Put(FilledRoom({}));
    Put(Body(style));
}

TSvgTrace::~TSvgTrace() = default;

bool TSvgTrace::Start(const TOscillatorModel& model) {
    return trace_.Start(model);
}

bool TSvgTrace::Tick(const TOscillatorModel& model) {
    trace_.Tick(model);
    if (trace_.Line().Kept().size() >= PointsPerLine) {
        WriteKeptLine();
    }
    return true;
}

void TSvgTrace::WriteKeptLine() {
    TPolylineSimplifier& line = trace_.Line();
    const std::vector<QPointF>& points = line.Kept();
    // A single point makes no line. It is not forgotten, so it can still begin the next polyline.
    if (points.size() < 2) {
        return;
    }
    line_ = "<polyline points=\"";
    for (const QPointF point : points) {
        AddNumber(line_, point.x());
        line_ += ',';
        AddNumber(line_, point.y());
        line_ += ' ';
    }
    line_ += "\"/>\n";
    Put(line_);
    // The latest point stays as the first of the next polyline, which leaves no gap between the
    // two. After a full line of 4096 points, 4095 new ones fill the next.
    line.ForgetKeptButLatest();
}

void TSvgTrace::End(const std::string& description) {
    // The line has to be settled before the last write, so that the points this adds to the kept
    // ones still reach the file.
    trace_.Line().Settle();
    WriteKeptLine();
    Put("</g>\n</svg>\n");
    const QByteArray room = "<desc>" + XmlEscaped(description) + "</desc>";
    // The 7 is the length of the comment's two marks, so the element may take 2041 bytes with its
    // tags. The escaped text is what counts: one "&" takes five bytes.
    if (room.size() + 7 > DescriptionRoom) {
        file_.Fail("its description is longer than the room kept for it");
    }
    // The full length is taken before the seek, because the position afterwards is only that of
    // the room. The copy below stops at it.
    const qint64 end = document_->pos();
    if (!document_->seek(descriptionAt_)) {
        file_.Fail("it cannot be written out of order");
    }
    // This overwrites the blank room with the same number of bytes, so nothing behind it moves.
    Put(FilledRoom(room));
    if (spool_) {
        if (!spool_->flush() || !spool_->seek(0)) {
            FailInSpool();
        }
        constexpr qint64 Part = 1 << 20;
        while (spool_->pos() < end) {
            const QByteArray part = spool_->read(Part);
            // An empty read before the end means a failure. Without this test the position would
            // stand still and the loop would never finish.
            if (part.isEmpty()) {
                FailInSpool();
            }
            file_.Write(part);
        }
    }
    file_.Commit();
}

void TSvgTrace::Put(const QByteArray& text) {
    if (spool_) {
        // A short write counts as a failure as well as an error does.
        if (spool_->write(text) != text.size()) {
            FailInSpool();
        }
    } else {
        file_.Write(text);
    }
}

void TSvgTrace::FailInSpool() const {
    file_.Fail("its temporary file: " + spool_->errorString().toStdString());
}
