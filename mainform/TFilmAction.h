// SPDX-License-Identifier: MIT
#pragma once

#include "mainform/TPictureActions.h"

#include <QObject>
#include <QPointer>
#include <QProgressDialog>

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <thread>

class QAction;
class QTimer;
class QWidget;
class TPictureMenu;

// Save Film… (Ctrl+Alt+F) in the trace view's menu: a WebM film of the picture's run
// growing, with the remembered picture options, by the renderer's film code on a thread of
// its own, while a progress dialog shows how far it is and Cancel gives it up, leaving no
// file (a film being made when the window closes is given up too). Its errors come back to the
// window's thread and are shown through the guard.
class TFilmAction : public QObject {
    Q_OBJECT

public:
    // `window` is the dialogs' parent and must outlive the action.
    TFilmAction(TPictureMenu& menu, QWidget& window, TPictureSource source);
    ~TFilmAction() override;

private:
    // Offered while no film is being made.
    void UpdateEnabled();
    void SaveFilm();
    void ShowProgress();
    void Finished();

    QWidget& window_;
    const TPictureSource source_;
    QAction* action_ = nullptr;
    QPointer<QProgressDialog> progress_;
    QTimer* poll_ = nullptr;
    std::thread worker_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> done_{false};
    std::atomic<std::uint64_t> ticks_{0};
    std::atomic<std::uint64_t> runTicks_{0};
    std::exception_ptr failure_;
};
