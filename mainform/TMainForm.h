// SPDX-License-Identifier: MIT
#pragma once

#include "core/FormatSettings.h"
#include "core/PerformanceCounter.h"
#include "core/StartValues.h"
#include "core/TraceRun.h"
#include "platform/RecipeImage.h"
#include "platform/TPicture.h"

#include <QMargins>
#include <QWidget>

#include <memory>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTimer;
class TApplicationEvents;
class TImage;
class TFilmAction;
class TPictureActions;
class TPictureOptionsAction;
class TStartValueActions;
class TTraceZoom;
class TValueBoxWriter;

// Where a window whose frame is `frame` is first shown: centred on the screen's available
// area, but with its frame's top-left corner within it.
QPoint CentredWithinScreen(const QRect& frame, const QRect& available);

// The program's one window: the twelve start values, Run and Stop, the running values and
// the view of the trace picture. Its handlers drive the run (TTraceRun) and show what it
// says is due; the run's sequence, the model and the tick live in the core.
class TMainForm : public QWidget {
    Q_OBJECT

public:
    // `counter` is the stopwatch's time source and must outlive the window; `settings`
    // carry the decimal separator of the user's regional settings.
    TMainForm(const TPerformanceCounter& counter, TFormatSettings settings,
              QWidget* parent = nullptr);
    ~TMainForm() override;

    // The components, in the order of the window's description. The window owns them.
    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* A1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* B1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Phase1 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Angle1 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* CX1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* B2 = nullptr;
    QLineEdit* A2 = nullptr;
    QLineEdit* CV1 = nullptr;
    QLineEdit* Phase2 = nullptr;
    QLineEdit* CV2 = nullptr;
    QLineEdit* CX2 = nullptr;
    QLineEdit* Angle2 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QLineEdit* dX1 = nullptr;
    QLineEdit* dX2 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLineEdit* dY1 = nullptr;
    QLineEdit* dY2 = nullptr;
    QLabel* Label13 = nullptr;
    QLineEdit* dT = nullptr;
    QLabel* Label14 = nullptr;
    QLineEdit* dVX1 = nullptr;
    QLineEdit* dVX2 = nullptr;
    QLineEdit* dVY2 = nullptr;
    QLineEdit* dVY1 = nullptr;
    QLabel* Label15 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    TImage* Image1 = nullptr;
    // The window's client area, which holds every component above at its place: scrolled,
    // so that every control and the whole picture can be reached, when the window is
    // smaller than the area of its description, and as large as the window otherwise.
    QScrollArea* ClientArea = nullptr;
    QWidget* Client = nullptr;
    TApplicationEvents* ApplicationEvents1 = nullptr;
    QCheckBox* ShowValues = nullptr;
    QTimer* Timer1 = nullptr;
    QLineEdit* ddT = nullptr;
    QLabel* Label16 = nullptr;

    // Puts the twelve values into the start-value boxes as the shortest texts that Run
    // reads back to the same doubles, in the user's decimal separator.
    void SetStartValues(const TStartValues& values);
    // Puts the texts into the start-value boxes, A1 .. CV2.
    void SetStartValueTexts(const std::array<std::string, StartValueCount>& texts);

    // The run's state; the trace picture is gone once the window has closed.
    const TSimulation& Simulation() const { return TraceRun.Simulation(); }
    const TPicture* TracePicture() const { return Picture.get(); }
    const TPeriodMeter& PeriodMeter() const { return TraceRun.PeriodMeter(); }
    bool IsRunning() const { return TraceRun.IsRunning(); }

    // How the trace picture can be made again: the values of the run that drew it and the
    // ticks since Run up to the last one that changed it.
    TPictureRecipe PictureRecipe() { return {TraceRun.Values(), TraceRun.PictureTicks(), {}}; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A frame the window manager adds after the show places the window once more: it is
    // looked for when the window moves, is painted or is activated, and at each refresh.
    bool event(QEvent* event) override;
    // The picture view follows the client area's size.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A picture that carries its recipe, dropped on the window, sets the start values.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The handlers; each is called through the guard that shows an escaping error.
    void FormShow();
    void Button1Click();
    void Button2Click();
    void ApplicationEvents1Idle(bool& Done);
    void Timer1Timer();
    void FormClose();

    // Builds the window's visual components from one table (mainform/MainFormComponents.cpp):
    // each row gives a component's parent, place, text, tab position, object name, the name a
    // screen reader says and the help shown as its tooltip and said as its description. Also
    // sets the window's own title, font and sizes, and the tab order of the rows.
    void BuildComponents();
    void CreateEventSources();
    // Puts the window on its screen for the frame it has now: no larger than the screen's
    // available area, the client area scrolling for the rest, and centred within it by
    // CentredWithinScreen, so that the title bar is on the screen.
    void PlaceOnScreen();
    // Once the window manager's frame is known, places the window for it, once.
    void PlaceForTheFrame();
    // The largest the window may be: the screens' available area, less its frame.
    QSize LargestSize() const;
    double ReadStartValue(TStartValue value) const;
    QLineEdit* StartValueBox(TStartValue value) const;
    // The run has stopped: the buttons follow, and the value boxes show what is due.
    void ShowStopped();
    // Shows a run whose tick has run away, with the error that says so. Out of line: the
    // tick stays short enough to be inlined into its caller.
    [[noreturn, gnu::noinline, gnu::cold]] void StopRunaway();

    const TFormatSettings FormatSettings;

    TTraceRun TraceRun;
    std::unique_ptr<TPicture> Picture;
    bool Shown = false;
    // The frame the window was last placed for, until the window manager's frame is known.
    std::optional<QMargins> placedForFrame_;
    std::unique_ptr<TValueBoxWriter> ValueBoxes;
    std::unique_ptr<TPictureActions> PictureActions;
    std::unique_ptr<TPictureOptionsAction> pictureOptions_;
    std::unique_ptr<TFilmAction> film_;
    std::unique_ptr<TTraceZoom> traceZoom_;
    std::unique_ptr<TStartValueActions> startValueActions_;
};
