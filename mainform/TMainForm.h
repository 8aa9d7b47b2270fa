#pragma once

#include "mainform/PeriodMeter.h"
#include "mainform/Simulation.h"
#include "mainform/StartValues.h"
#include "platform/FormatSettings.h"
#include "platform/PerformanceCounter.h"
#include "platform/TPicture.h"
#include "support/THighResTimer.h"
#include "support/TQZ_ParaLine.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTimer;
class TApplicationEvents;
class TImage;

// The program's one window: the twelve start values, Run and Stop, the running values and
// the view of the trace picture. Its handlers drive the simulation; the model and the tick
// themselves live in TSimulation.
class TMainForm : public QWidget {
    Q_OBJECT

public:
    // `counter` is the stopwatch's time source and must outlive the window; `settings`
    // carry the decimal separator of the user's regional settings.
    TMainForm(const TPerformanceCounter& counter, TFormatSettings settings,
              QWidget* parent = nullptr);
    ~TMainForm() override;

    // The components, in the order of the window's description. The window owns them.
    QGroupBox* GroupBox1;
    QLineEdit* A1;
    QLabel* Label1;
    QLineEdit* B1;
    QLabel* Label2;
    QLineEdit* Phase1;
    QLabel* Label3;
    QLineEdit* Angle1;
    QLabel* Label4;
    QLineEdit* CX1;
    QLabel* Label5;
    QLabel* Label6;
    QLineEdit* B2;
    QLineEdit* A2;
    QLineEdit* CV1;
    QLineEdit* Phase2;
    QLineEdit* CV2;
    QLineEdit* CX2;
    QLineEdit* Angle2;
    QLabel* Label7;
    QLabel* Label8;
    QGroupBox* GroupBox2;
    QPushButton* Button1;
    QPushButton* Button2;
    QGroupBox* GroupBox3;
    QLineEdit* dX1;
    QLineEdit* dX2;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label12;
    QLineEdit* dY1;
    QLineEdit* dY2;
    QLabel* Label13;
    QLineEdit* dT;
    QLabel* Label14;
    QLineEdit* dVX1;
    QLineEdit* dVX2;
    QLineEdit* dVY2;
    QLineEdit* dVY1;
    QLabel* Label15;
    QScrollArea* ScrollBox1;
    TImage* Image1;
    TApplicationEvents* ApplicationEvents1;
    QCheckBox* ShowValues;
    QTimer* Timer1;
    QLineEdit* ddT;
    QLabel* Label16;

    // The simulation's state, for the tests to read back.
    const TSimulation& Simulation() const { return Sim; }
    const TPicture* TracePicture() const { return Picture.get(); }
    const TPeriodMeter& PeriodMeter() const { return Period; }
    bool IsRunning() const { return Running; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The value boxes are written at the display's pace: see WatchValueBoxes.
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The handlers; each is called through the guard that shows an escaping error.
    void FormShow();
    void Button1Click();
    void Button2Click();
    void ApplicationEvents1Idle(bool& Done);
    void Timer1Timer();
    void FormClose();

    void CreateComponents();
    void SetTabOrder();
    double ReadStartValue(TStartValue value) const;
    QLineEdit* StartValueBox(TStartValue value) const;
    void WatchValueBoxes();
    void ShowPendingValues();
    void StopRunning();

    const TPerformanceCounter& Counter;
    const TFormatSettings FormatSettings;

    TSimulation Sim{};
    bool Running = false;
    std::unique_ptr<TPicture> Picture;
    std::unique_ptr<TQZ_ParaLine> Line;
    std::unique_ptr<THighResTimer> HRTimer;
    TPeriodMeter Period;
    // What the value boxes are to show next: the model as the latest tick made with
    // ShowValues ticked left it, and the latest mean period.
    TOscillatorModel ValuesToShow{};
    double MeanToShow = 0;
    bool ValuesPending = false;
    bool MeanPending = false;
    bool BoxesToPaint = false; // a box was written since the last pass of painting began
    bool Shown = false;
};
