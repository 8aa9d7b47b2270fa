// SPDX-License-Identifier: MIT
#include "mainform/TMainForm.h"

#include "core/Exceptions.h"
#include "core/NumberConversion.h"
#include "core/RunMessages.h"
#include "core/TraceGeometry.h"
#include "platform/HandlerGuard.h"
#include "platform/TApplicationEvents.h"
#include "platform/TImage.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>

#include <array>

namespace {

// The window's size at creation is also its smallest; the picture view keeps these
// margins to the right and bottom edges whatever the size.
constexpr QSize ClientSize(730, 527);
constexpr int ViewLeft = 207;
constexpr int ViewTop = 8;
constexpr int ViewMargin = 6;

constexpr int BoxWidth = 62;
constexpr int BoxHeight = 21;
constexpr int RefreshMilliseconds = 50;

struct TLabelPlace {
    QLabel* TMainForm::*Label;
    int Left;
    int Top;
    const char* Caption;
};

struct TBoxPlace {
    QLineEdit* TMainForm::*Box;
    int Left;
    int Top;
    const char* Text;
};

QLabel* MakeLabel(QWidget* parent, const TLabelPlace& place) {
    auto* label = new QLabel(QString::fromLatin1(place.Caption), parent);
    label->move(place.Left, place.Top);
    label->adjustSize();
    return label;
}

QLineEdit* MakeBox(QWidget* parent, const TBoxPlace& place) {
    auto* box = new QLineEdit(QString::fromLatin1(place.Text), parent);
    box->setGeometry(place.Left, place.Top, BoxWidth, BoxHeight);
    return box;
}

QPushButton* MakeButton(QWidget* parent, const char* caption, int left) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setGeometry(left, 24, 75, 25);
    button->setAutoDefault(false);
    return button;
}

QGroupBox* MakeGroup(QWidget* parent, const char* caption, int top, int height) {
    auto* group = new QGroupBox(QString::fromLatin1(caption), parent);
    group->setGeometry(8, top, 193, height);
    return group;
}

// Each running value, its box and its format, in the order the tick writes them.
struct TRunningValue {
    QLineEdit* TMainForm::*Box;
    double (*Value)(const TOscillatorModel&);
    const char* Format;
};

const std::array<TRunningValue, 9> RunningValues = {{
    {&TMainForm::dX1, [](const TOscillatorModel& m) { return m.X[0]; }, "0.00"},
    {&TMainForm::dX2, [](const TOscillatorModel& m) { return m.X[1]; }, "0.00"},
    {&TMainForm::dY1, [](const TOscillatorModel& m) { return m.Y[0]; }, "0.00"},
    {&TMainForm::dY2, [](const TOscillatorModel& m) { return m.Y[1]; }, "0.00"},
    {&TMainForm::dVX1, [](const TOscillatorModel& m) { return m.VX[0]; }, "0.00"},
    {&TMainForm::dVX2, [](const TOscillatorModel& m) { return m.VX[1]; }, "0.00"},
    {&TMainForm::dVY1, [](const TOscillatorModel& m) { return m.VY[0]; }, "0.00"},
    {&TMainForm::dVY2, [](const TOscillatorModel& m) { return m.VY[1]; }, "0.00"},
    {&TMainForm::dT, [](const TOscillatorModel& m) { return m.T; }, "0.000"},
}};

// A box that already shows the text is left alone, so that it is not repainted for nothing.
// True when the text was written.
bool ShowText(QLineEdit* box, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    if (box->text() == shown) {
        return false;
    }
    box->setText(shown);
    box->setCursorPosition(0); // a number too long for its box shows its leading digits
    return true;
}

} // namespace

TMainForm::TMainForm(const TPerformanceCounter& counter, TFormatSettings settings, QWidget* parent)
    : QWidget(parent), Counter(counter), FormatSettings(std::move(settings)) {
    CreateComponents();
    SetTabOrder();
    WatchValueBoxes();
}

TMainForm::~TMainForm() = default;

void TMainForm::CreateComponents() {
    setWindowTitle(QStringLiteral("Orbilux"));
    QFont font(QStringList{QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    setFont(font);
    resize(ClientSize);
    setMinimumSize(ClientSize);

    GroupBox1 = MakeGroup(this, "Inital Conditions", 8, 209);
    for (const TLabelPlace& place : std::initializer_list<TLabelPlace>{
             {&TMainForm::Label1, 8, 40, "A"},
             {&TMainForm::Label2, 8, 67, "B"},
             {&TMainForm::Label3, 8, 94, "Phase"},
             {&TMainForm::Label4, 8, 121, "Angle"},
             {&TMainForm::Label5, 8, 148, "CX"},
             {&TMainForm::Label6, 8, 175, "CV"},
             {&TMainForm::Label7, 72, 18, "#1"},
             {&TMainForm::Label8, 144, 18, "#2"},
         }) {
        this->*place.Label = MakeLabel(GroupBox1, place);
    }
    for (const TBoxPlace& place : std::initializer_list<TBoxPlace>{
             {&TMainForm::A1, 51, 37, "300"},
             {&TMainForm::B1, 51, 64, "150"},
             {&TMainForm::Phase1, 51, 91, "0"},
             {&TMainForm::Angle1, 51, 118, "135"},
             {&TMainForm::CX1, 51, 145, "1"},
             {&TMainForm::B2, 119, 64, "50"},
             {&TMainForm::A2, 119, 37, "100"},
             {&TMainForm::CV1, 51, 172, "1"},
             {&TMainForm::Phase2, 119, 91, "0"},
             {&TMainForm::CV2, 119, 172, "1"},
             {&TMainForm::CX2, 119, 145, "16.05"},
             {&TMainForm::Angle2, 119, 118, "45"},
         }) {
        this->*place.Box = MakeBox(GroupBox1, place);
    }

    GroupBox2 = MakeGroup(this, "Operation", 223, 58);
    Button1 = MakeButton(GroupBox2, "Run", 11);
    Button2 = MakeButton(GroupBox2, "Stop", 106);
    Button2->setEnabled(false);

    GroupBox3 = MakeGroup(this, "Running Values", 287, 202);
    for (const TLabelPlace& place : std::initializer_list<TLabelPlace>{
             {&TMainForm::Label9, 144, 18, "#2"},
             {&TMainForm::Label10, 72, 18, "#1"},
             {&TMainForm::Label11, 11, 40, "X"},
             {&TMainForm::Label12, 11, 68, "Y"},
             {&TMainForm::Label13, 11, 150, "T"},
             {&TMainForm::Label14, 11, 94, "VX"},
             {&TMainForm::Label15, 11, 123, "VY"},
             {&TMainForm::Label16, 11, 177, "dT"},
         }) {
        this->*place.Label = MakeLabel(GroupBox3, place);
    }
    for (const TBoxPlace& place : std::initializer_list<TBoxPlace>{
             {&TMainForm::dX1, 51, 37, ""},
             {&TMainForm::dX2, 119, 37, ""},
             {&TMainForm::dY1, 51, 64, ""},
             {&TMainForm::dY2, 119, 64, ""},
             {&TMainForm::dT, 51, 145, ""},
             {&TMainForm::dVX1, 51, 91, ""},
             {&TMainForm::dVX2, 119, 91, ""},
             {&TMainForm::dVY2, 119, 118, ""},
             {&TMainForm::dVY1, 51, 118, ""},
             {&TMainForm::ddT, 51, 172, ""},
         }) {
        this->*place.Box = MakeBox(GroupBox3, place);
    }
    ShowValues = new QCheckBox(QStringLiteral("ON"), GroupBox3);
    ShowValues->setGeometry(11, 17, 42, 17);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setFrameShape(QFrame::StyledPanel);
    ScrollBox1->setFrameShadow(QFrame::Sunken);
    ScrollBox1->setFocusPolicy(Qt::NoFocus);
    ScrollBox1->setWidgetResizable(false);
    Image1 = new TImage;
    Image1->setFixedSize(Trace::Width, Trace::Height);
    ScrollBox1->setWidget(Image1);
    ScrollBox1->setGeometry(ViewLeft, ViewTop, ClientSize.width() - ViewLeft - ViewMargin,
                            ClientSize.height() - ViewTop - ViewMargin);

    ApplicationEvents1 = new TApplicationEvents(this);
    // The idle event calls its handler through the guard itself.
    ApplicationEvents1->OnIdle = [this](bool& done) { ApplicationEvents1Idle(done); };
    Timer1 = new QTimer(this);
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(RefreshMilliseconds);
    connect(Timer1, &QTimer::timeout, this, [this] { Guarded([this] { Timer1Timer(); }); });
    Timer1->start();

    connect(Button1, &QPushButton::clicked, this, [this] { Guarded([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { Guarded([this] { Button2Click(); }); });

    // Object names let tests and accessibility tools find every component.
    for (auto [widget, name] : std::initializer_list<std::pair<QObject*, const char*>>{
             {GroupBox1, "GroupBox1"},
             {A1, "A1"},
             {Label1, "Label1"},
             {B1, "B1"},
             {Label2, "Label2"},
             {Phase1, "Phase1"},
             {Label3, "Label3"},
             {Angle1, "Angle1"},
             {Label4, "Label4"},
             {CX1, "CX1"},
             {Label5, "Label5"},
             {Label6, "Label6"},
             {B2, "B2"},
             {A2, "A2"},
             {CV1, "CV1"},
             {Phase2, "Phase2"},
             {CV2, "CV2"},
             {CX2, "CX2"},
             {Angle2, "Angle2"},
             {Label7, "Label7"},
             {Label8, "Label8"},
             {GroupBox2, "GroupBox2"},
             {Button1, "Button1"},
             {Button2, "Button2"},
             {GroupBox3, "GroupBox3"},
             {dX1, "dX1"},
             {dX2, "dX2"},
             {Label9, "Label9"},
             {Label10, "Label10"},
             {Label11, "Label11"},
             {Label12, "Label12"},
             {dY1, "dY1"},
             {dY2, "dY2"},
             {Label13, "Label13"},
             {dT, "dT"},
             {Label14, "Label14"},
             {dVX1, "dVX1"},
             {dVX2, "dVX2"},
             {dVY2, "dVY2"},
             {dVY1, "dVY1"},
             {Label15, "Label15"},
             {ScrollBox1, "ScrollBox1"},
             {Image1, "Image1"},
             {ApplicationEvents1, "ApplicationEvents1"},
             {ShowValues, "ShowValues"},
             {Timer1, "Timer1"},
             {ddT, "ddT"},
             {Label16, "Label16"},
         }) {
        widget->setObjectName(QString::fromLatin1(name));
    }

    // What a screen reader says for each control. The labels on the window name a row or a
    // column, never both, and the value boxes' names do not say what they show.
    for (auto [widget, name] : std::initializer_list<std::pair<QWidget*, const char*>>{
             {A1, "A, body 1"},
             {B1, "B, body 1"},
             {Phase1, "Phase, body 1"},
             {Angle1, "Angle, body 1"},
             {CX1, "CX, body 1"},
             {CV1, "CV, body 1"},
             {A2, "A, body 2"},
             {B2, "B, body 2"},
             {Phase2, "Phase, body 2"},
             {Angle2, "Angle, body 2"},
             {CX2, "CX, body 2"},
             {CV2, "CV, body 2"},
             {Button1, "Run"},
             {Button2, "Stop"},
             {ShowValues, "show running values"},
             {dX1, "running value X, body 1"},
             {dX2, "running value X, body 2"},
             {dY1, "running value Y, body 1"},
             {dY2, "running value Y, body 2"},
             {dVX1, "running value VX, body 1"},
             {dVX2, "running value VX, body 2"},
             {dVY1, "running value VY, body 1"},
             {dVY2, "running value VY, body 2"},
             {dT, "simulated time"},
             {ddT, "mean period"},
             {ScrollBox1, "trace view"},
             {Image1, "trace picture"},
         }) {
        widget->setAccessibleName(QString::fromLatin1(name));
    }

    // The trace view's context menu copies the trace picture itself, which holds every tick
    // so far; the view's copy may lag it by up to a refresh, and after Stop for good. Until
    // the view has shown a run there is nothing to copy, and the action is disabled.
    auto* copyPicture = new QAction(QStringLiteral("Copy Picture"), this);
    copyPicture->setObjectName(QStringLiteral("CopyPicture"));
    const auto hasPicture = [this] { return Picture && !Image1->Content().isNull(); };
    connect(copyPicture, &QAction::triggered, this, [this, hasPicture] {
        Guarded([&] {
            if (hasPicture()) {
                // A deep copy: the ticks write into the picture's memory past copy-on-write.
                QGuiApplication::clipboard()->setImage(Picture->Image().copy());
            }
        });
    });
    Image1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Image1, &QWidget::customContextMenuRequested, this,
            [this, copyPicture, hasPicture](const QPoint& at) {
                copyPicture->setEnabled(hasPicture());
                QMenu::exec({copyPicture}, Image1->mapToGlobal(at), nullptr, Image1);
            });
}

void TMainForm::SetTabOrder() {
    const std::array<QWidget*, 25> order = {A1,   B1,     Phase1,     Angle1, CX1, CV1,     A2,
                                            B2,   Phase2, Angle2,     CX2,    CV2, Button1, Button2,
                                            dX1,  dX2,    dY1,        dY2,    dT,  dVX1,    dVX2,
                                            dVY2, dVY1,   ShowValues, ddT};
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        setTabOrder(order[i], order[i + 1]);
    }
    A1->setFocus();
}

void TMainForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window is shown once, when the program starts; a restore from the task bar or a
    // later show must not start it afresh behind the buttons' back.
    if (event->spontaneous() || Shown) {
        return;
    }
    Shown = true;
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    Guarded([this] { FormShow(); });
}

void TMainForm::closeEvent(QCloseEvent* event) {
    Guarded([this] { FormClose(); });
    QWidget::closeEvent(event);
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ScrollBox1->setGeometry(ViewLeft, ViewTop, width() - ViewLeft - ViewMargin,
                            height() - ViewTop - ViewMargin);
}

void TMainForm::FormShow() {
    Running = false;
    Picture = std::make_unique<TPicture>(Trace::Width, Trace::Height);
    Image1->setFixedSize(Trace::Width, Trace::Height);
    HRTimer = std::make_unique<THighResTimer>(Counter);
    Line = std::make_unique<TQZ_ParaLine>();
}

QLineEdit* TMainForm::StartValueBox(TStartValue value) const {
    static constexpr std::array<QLineEdit * TMainForm::*, StartValueCount> Boxes = {
        &TMainForm::A1,     &TMainForm::B1,     &TMainForm::Phase1, &TMainForm::Angle1,
        &TMainForm::CX1,    &TMainForm::CV1,    &TMainForm::A2,     &TMainForm::B2,
        &TMainForm::Phase2, &TMainForm::Angle2, &TMainForm::CX2,    &TMainForm::CV2};
    return this->*Boxes[static_cast<std::size_t>(value)];
}

double TMainForm::ReadStartValue(TStartValue value) const {
    return StrToFloat(StartValueBox(value)->text().toStdString(), FormatSettings);
}

void TMainForm::Button1Click() {
    if (!Picture || !Line || !HRTimer) {
        throw Exception("The window has no trace picture to draw into, so it cannot run");
    }
    ReadStartValues(Sim.Model, [this](TStartValue value) { return ReadStartValue(value); });
    if (!Sim.Start()) {
        throw Exception(RunMessage::StartBeyondRange);
    }
    Picture->Clear();
    Button2->setEnabled(true);
    Button1->setEnabled(false);
    Running = true;
    HRTimer->Reset();
    Period.Restart();
}

void TMainForm::Button2Click() {
    StopRunning();
}

void TMainForm::StopRunning() {
    Running = false;
    // Disabling the focused Stop would send the focus on to the value boxes; Run, enabled
    // next, is where a keyboard user expects it.
    const bool stopHadFocus = Button2->hasFocus();
    Button2->setEnabled(false);
    Button1->setEnabled(true);
    if (stopHadFocus) {
        Button1->setFocus();
    }
    ShowPendingValues();
}

void TMainForm::ApplicationEvents1Idle(bool& Done) {
    if (!Running) {
        return;
    }
    const TTickOutcome outcome = Sim.Tick(*Line, Picture->Raster());
    if (outcome == TTickOutcome::Runaway) {
        StopRunning();
        throw Exception(RunMessage::Runaway);
    }
    if (ShowValues->isChecked()) {
        ValuesToShow = Sim.Model;
        ValuesPending = true;
    }
    if (outcome == TTickOutcome::Crossed) {
        MeanToShow = Period.Count(HRTimer->Elapsed());
        HRTimer->Reset();
        MeanPending = true;
    }
    Done = false;
}

// Writing a box costs microseconds and repainting the ten of them most of a millisecond,
// while a tick costs a tenth of a microsecond; so the tick only notes what the boxes are to
// show, and they are written at the display's pace: at each refresh, at Stop, when
// ShowValues is unticked, and whenever a box is about to be painted all the same. Whenever a
// box is painted it shows the latest tick's value, as if every tick had written it.
void TMainForm::WatchValueBoxes() {
    for (const TRunningValue& value : RunningValues) {
        (this->*value.Box)->installEventFilter(this);
    }
    ddT->installEventFilter(this);
    connect(ShowValues, &QCheckBox::toggled, this, [this](bool ticked) {
        if (!ticked) {
            Guarded([this] { ShowPendingValues(); });
        }
    });
}

void TMainForm::ShowPendingValues() {
    if (ValuesPending) {
        ValuesPending = false;
        for (const TRunningValue& value : RunningValues) {
            BoxesToPaint =
                ShowText(this->*value.Box,
                         FormatFloat(value.Format, value.Value(ValuesToShow), FormatSettings)) ||
                BoxesToPaint;
        }
    }
    if (MeanPending) {
        MeanPending = false;
        BoxesToPaint =
            ShowText(ddT, FormatFloat("0.000000", MeanToShow, FormatSettings)) || BoxesToPaint;
    }
}

// Each pass of painting starts here. Boxes written since the last pass are painted in this
// one, and ticks may have come in between: they get the latest values first. Otherwise
// the boxes are left alone, so that a repaint of, say, a pressed button does not take
// them along.
bool TMainForm::event(QEvent* event) {
    if (event->type() == QEvent::UpdateRequest && BoxesToPaint) {
        Guarded([this] { ShowPendingValues(); });
        BoxesToPaint = false;
    }
    return QWidget::event(event);
}

// A box painted when its values are pending (after an expose, say) is written first; the
// others, written with it, are painted in the next pass.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        Guarded([this] { ShowPendingValues(); });
    }
    return QWidget::eventFilter(watched, event);
}

void TMainForm::Timer1Timer() {
    if (!Running) {
        return;
    }
    ShowPendingValues(); // painted in the same pass as the copy
    Image1->Draw(0, 0, *Picture);
}

void TMainForm::FormClose() {
    Running = false;
    Picture.reset();
    HRTimer.reset();
    Line.reset();
}
