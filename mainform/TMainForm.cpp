#include "mainform/TMainForm.h"

#include "mainform/TraceGeometry.h"
#include "platform/Exceptions.h"
#include "platform/HandlerGuard.h"
#include "platform/NumberConversion.h"
#include "platform/TApplicationEvents.h"
#include "platform/TImage.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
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

} // namespace

TMainForm::TMainForm(const TPerformanceCounter& counter, TFormatSettings settings, QWidget* parent)
    : QWidget(parent), Counter(counter), FormatSettings(std::move(settings)) {
    CreateComponents();
    SetTabOrder();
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
    ApplicationEvents1->OnIdle = [this](bool& done) {
        Guarded([&] { ApplicationEvents1Idle(done); });
    };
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
    if (event->spontaneous()) {
        return; // a window restored from the task bar is not shown anew
    }
    if (!Centred) {
        Centred = true;
        if (const QScreen* screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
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
    ReadStartValues(Sim.Model, [this](TStartValue value) { return ReadStartValue(value); });
    if (!Sim.Start()) {
        throw Exception("The start values put the trace beyond the range of its pixel "
                        "coordinates; the run was not started");
    }
    // Cleared pixel by pixel, column by column, as every drawing goes through one pixel write.
    for (int x = 0; x < Trace::Width; ++x) {
        for (int y = 0; y < Trace::Height; ++y) {
            Picture->SetPixel(x, y, clBlack);
        }
    }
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
    Button2->setEnabled(false);
    Button1->setEnabled(true);
}

void TMainForm::ApplicationEvents1Idle(bool& Done) {
    if (!Running) {
        return;
    }
    const TTickOutcome outcome = Sim.Tick(*Line, {Picture->Bits(), Picture->BytesPerLine()});
    if (outcome == TTickOutcome::Runaway) {
        StopRunning();
        throw Exception("The motion has run away: the trace left the range of its pixel "
                        "coordinates, and the run was stopped");
    }
    if (ShowValues->isChecked()) {
        ShowRunningValues();
    }
    if (outcome == TTickOutcome::Crossed) {
        const double mean = Period.Count(HRTimer->Elapsed());
        HRTimer->Reset();
        ddT->setText(QString::fromStdString(FormatFloat("0.000000", mean, FormatSettings)));
    }
    Done = false;
}

void TMainForm::ShowRunningValues() {
    for (const TRunningValue& value : RunningValues) {
        (this->*value.Box)
            ->setText(QString::fromStdString(
                FormatFloat(value.Format, value.Value(Sim.Model), FormatSettings)));
    }
}

void TMainForm::Timer1Timer() {
    if (!Running) {
        return;
    }
    Image1->Draw(0, 0, *Picture);
}

void TMainForm::FormClose() {
    Running = false;
    Picture.reset();
    HRTimer.reset();
    Line.reset();
}
