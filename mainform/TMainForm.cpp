// SPDX-License-Identifier: MIT
#include "mainform/TMainForm.h"

#include "core/ComponentTable.h"
#include "core/Exceptions.h"
#include "core/RecipeFile.h"
#include "core/RunMessages.h"
#include "core/StartValuesText.h"
#include "core/StrToFloat.h"
#include "core/TraceGeometry.h"
#include "mainform/TFilmAction.h"
#include "mainform/TPictureActions.h"
#include "mainform/TPictureMenu.h"
#include "mainform/TPictureOptionsAction.h"
#include "mainform/TStartValueActions.h"
#include "mainform/TTraceZoom.h"
#include "mainform/TValueBoxWriter.h"
#include "platform/HandlerGuard.h"
#include "platform/RecipeImage.h"
#include "platform/TApplicationEvents.h"
#include "platform/TImage.h"
#include "platform/WindowFrame.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// The one local file a drop carries, or an empty text.
QString DroppedFile(const QMimeData* data) {
    const QList<QUrl> urls = data->urls();
    return urls.size() == 1 && urls.front().isLocalFile() ? urls.front().toLocalFile() : QString();
}

} // namespace

QPoint CentredWithinScreen(const QRect& frame, const QRect& available) {
    const QSize room = available.size() - frame.size();
    return available.topLeft() +
           QPoint(std::max(0, room.width() / 2), std::max(0, room.height() / 2));
}

TMainForm::TMainForm(const TPerformanceCounter& counter, TFormatSettings settings, QWidget* parent)
    : QWidget(parent), FormatSettings(std::move(settings)), TraceRun(counter, FormatSettings) {
    BuildComponents();
    CreateEventSources();
    ValueBoxes = std::make_unique<TValueBoxWriter>(
        *this, TRunningValueBoxes{{dX1, dX2, dY1, dY2, dVX1, dVX2, dVY1, dVY2, dT}, ddT},
        *ShowValues, TraceRun);
    PictureActions = std::make_unique<TPictureActions>(
        *this, *Image1, *ScrollBox1,
        TPictureSource{[this] { return TracePicture(); }, [this] { return PictureRecipe(); }});
    TPictureMenu menu(*this, *Image1, *ScrollBox1);
    pictureOptions_ = std::make_unique<TPictureOptionsAction>(
        menu, *this,
        TPictureSource{[this] { return TracePicture(); }, [this] { return PictureRecipe(); }});
    film_ = std::make_unique<TFilmAction>(
        menu, *this,
        TPictureSource{[this] { return TracePicture(); }, [this] { return PictureRecipe(); }});
    traceZoom_ = std::make_unique<TTraceZoom>(menu, *Image1, *ScrollBox1);
    startValueActions_ = std::make_unique<TStartValueActions>(
        menu, FormatSettings, [this](const auto& texts) { SetStartValueTexts(texts); },
        [] { return QRandomGenerator::system()->generate64(); });
    setAcceptDrops(true);
}

TMainForm::~TMainForm() = default;

void TMainForm::CreateEventSources() {
    ApplicationEvents1 = new TApplicationEvents(this);
    ApplicationEvents1->setObjectName(QStringLiteral("ApplicationEvents1"));
    // The idle event calls its handler through the guard itself.
    ApplicationEvents1->OnIdle = [this](bool& done) { ApplicationEvents1Idle(done); };
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(TTraceRun::RefreshMilliseconds);
    connect(Timer1, &QTimer::timeout, this, [this] { Guarded([this] { Timer1Timer(); }); });
    Timer1->start();
    connect(Button1, &QPushButton::clicked, this, [this] { Guarded([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { Guarded([this] { Button2Click(); }); });
}

void TMainForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window is shown once, when the program starts; a restore from the task bar or a
    // later show must not start it afresh behind the buttons' back.
    if (event->spontaneous() || Shown) {
        return;
    }
    Shown = true;
    PlaceOnScreen();
    Guarded([this] { FormShow(); });
}

QSize TMainForm::LargestSize() const {
    const QScreen* screen = this->screen();
    return screen == nullptr
               ? QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)
               : screen->availableVirtualGeometry().size().shrunkBy(WindowFrameMargins(*this));
}

void TMainForm::PlaceOnScreen() {
    const QScreen* screen = this->screen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    const QMargins frame = WindowFrameMargins(*this);
    // Set first: the placing below comes back here as a Move event.
    placedForFrame_ = frame;
    // At a fractional scale factor the frame's margins in the window's pixels are rounded,
    // and so is its place: a pixel more on each side keeps the rounding on the screen.
    const qreal ratio = devicePixelRatioF();
    const QMargins room = frame + (ratio == std::floor(ratio) ? QMargins() : QMargins(1, 1, 1, 1));
    resize(size().boundedTo(available.size().shrunkBy(room)));
    // The window's own place, inside the frame, so that Qt's idea of the frame plays no part.
    const QPoint frameTopLeft =
        CentredWithinScreen(QRect(QPoint(), size().grownBy(room)), available);
    setGeometry(QRect(frameTopLeft + QPoint(room.left(), room.top()), size()));
}

bool TMainForm::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    const QEvent::Type type = event->type();
    if (type == QEvent::Move || type == QEvent::Paint || type == QEvent::WindowActivate) {
        PlaceForTheFrame();
    }
    return handled;
}

void TMainForm::PlaceForTheFrame() {
    // On X11 the window manager frames the window after it is shown, so the first place
    // was found without the title bar; once the frame is known the window is placed for it,
    // once, and is the user's to move from then on.
    if (!placedForFrame_ || windowState() != Qt::WindowNoState) {
        return;
    }
    if (WindowFrameMargins(*this) != *placedForFrame_) {
        PlaceOnScreen();
        placedForFrame_.reset();
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    Guarded([this] { FormClose(); });
    QWidget::closeEvent(event);
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No larger than the screens, whatever asks for more (Qt's -qwindowgeometry, say): the
    // window is painted through a picture of its size, which must fit in memory.
    const QSize largest = LargestSize();
    if (width() > largest.width() || height() > largest.height()) {
        resize(size().boundedTo(largest));
        return;
    }
    ClientArea->setGeometry(rect());
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Client && event->type() == QEvent::Resize) {
        // The view keeps its margins to the right and bottom edges whatever the size.
        const TComponentPlace view = Component("ScrollBox1").Place;
        ScrollBox1->setGeometry(view.Left, view.Top, Client->width() - ClientWidth + view.Width,
                                Client->height() - ClientHeight + view.Height);
    }
    return QWidget::eventFilter(watched, event);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void TMainForm::dropEvent(QDropEvent* event) {
    const QString file = DroppedFile(event->mimeData());
    event->acceptProposedAction();
    Guarded([&] { SetStartValues(ReadRecipeFile(QFile::encodeName(file).toStdString()).Values); });
}

void TMainForm::SetStartValues(const TStartValues& values) {
    SetStartValueTexts(StartValueBoxTexts(values, FormatSettings));
}

void TMainForm::SetStartValueTexts(const std::array<std::string, StartValueCount>& texts) {
    for (int i = 0; i < StartValueCount; ++i) {
        StartValueBox(static_cast<TStartValue>(i))
            ->setText(QString::fromStdString(texts[static_cast<std::size_t>(i)]));
    }
}

void TMainForm::FormShow() {
    TraceRun.Stop();
    Picture = std::make_unique<TPicture>(Trace::Width, Trace::Height);
    Image1->SetContentSize({Trace::Width, Trace::Height});
}

QLineEdit* TMainForm::StartValueBox(TStartValue value) const {
    const std::string_view name = StartValueName(value);
    return findChild<QLineEdit*>(QString::fromLatin1(name.data(), qsizetype(name.size())));
}

// A box whose text does not convert takes the focus with its text selected, so that when
// the error box closes the user sees which of the twelve it was.
double TMainForm::ReadStartValue(TStartValue value) const {
    QLineEdit* box = StartValueBox(value);
    try {
        return StrToFloat(box->text().toStdString(), FormatSettings);
    } catch (...) {
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
        throw;
    }
}

void TMainForm::Button1Click() {
    if (!Picture) {
        throw Exception("The window has no trace picture to draw into, so it cannot run");
    }
    if (!TraceRun.Start(Picture->Raster(),
                        [this](TStartValue value) { return ReadStartValue(value); })) {
        throw Exception(RunMessage::StartBeyondRange);
    }
    startValueActions_->RunStarted(TraceRun.Values());
    Button2->setEnabled(true);
    Button1->setEnabled(false);
}

void TMainForm::Button2Click() {
    TraceRun.Stop();
    ShowStopped();
}

void TMainForm::ShowStopped() {
    // Disabling the focused Stop would send the focus on to the value boxes; Run, enabled
    // next, is where a keyboard user expects it.
    const bool stopHadFocus = Button2->hasFocus();
    Button2->setEnabled(false);
    Button1->setEnabled(true);
    if (stopHadFocus) {
        Button1->setFocus();
    }
    // Written once the focus has moved on: a box it passes through scrolls to its end.
    ValueBoxes->WriteNow();
}

void TMainForm::ApplicationEvents1Idle(bool& Done) {
    const TRunTick ticked = TraceRun.Tick();
    if (ticked == TRunTick::Ticked) {
        Done = false;
    } else if (ticked == TRunTick::RanAway) {
        StopRunaway();
    }
}

void TMainForm::StopRunaway() {
    // The run has stopped itself, its boxes due to show the last tick that moved.
    ShowStopped();
    // The run may end before its first refresh: the view shows this run, not the last.
    Image1->Draw(0, 0, *Picture);
    PictureActions->UpdateEnabled();
    throw Exception(RunMessage::Runaway);
}

void TMainForm::Timer1Timer() {
    // A window manager that frames the window without moving, painting or activating it
    // sends none of the events that look for its frame.
    PlaceForTheFrame();
    if (!TraceRun.Refresh()) {
        return;
    }
    ValueBoxes->RefreshDue(); // written in the painting of this copy
    Image1->Draw(0, 0, *Picture);
    PictureActions->UpdateEnabled();
}

void TMainForm::FormClose() {
    TraceRun.Close();
    Picture.reset();
    PictureActions->UpdateEnabled();
}
