// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <functional>

class QAction;
class QImage;
class QScrollArea;
class QWidget;
class TImage;
class TPicture;
// Only named here: moc cannot parse the <numbers> the core's headers include.
struct TPictureRecipe;

// Where the actions take the picture from: the trace picture (none once the window has
// released it) and the recipe that makes it again.
struct TPictureSource {
    std::function<const TPicture*()> Picture;
    std::function<TPictureRecipe()> Recipe;
};

// The trace picture leaves the window through the view's context menu, and through the
// same actions' shortcuts wherever the focus is: Copy Picture, Save Picture As… (in the
// format the name asks for, PNG by default; the folder of the last save remembered) and
// Copy Values (the renderer's command line that draws the
// very same picture). Copied and saved pictures carry their recipe. Until the view has
// shown a run there is nothing to take, and the actions are disabled.
class TPictureActions : public QObject {
    Q_OBJECT

public:
    // The shortcuts work anywhere in `window`, the context menu on `view` and the `viewArea`
    // around it; both must outlive the actions.
    TPictureActions(QWidget& window, TImage& view, QScrollArea& viewArea, TPictureSource source);

    // The view has shown a picture, or the picture is gone: the actions follow.
    void UpdateEnabled();

    // The settings key of the folder the last picture was saved in.
    static constexpr const char* FolderKey = "Pictures/LastFolder";

private:
    bool HasPicture() const;
    QImage PictureWithRecipe() const;
    void CopyPicture();
    void SavePicture();
    void CopyValues();

    QWidget& window_;
    TImage& view_;
    const TPictureSource source_;
    QList<QAction*> actions_;
};
