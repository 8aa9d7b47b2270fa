// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QAction;
class QImage;
class TMainForm;

// The trace picture leaves the window through the view's context menu, and through the
// same actions' shortcuts wherever the focus is: Copy Picture, Save Picture As… (in the
// format the name asks for, PNG by default; the folder of the last save remembered) and
// Copy Values (the renderer's command line that draws the
// very same picture). Copied and saved pictures carry their recipe. Until the view has
// shown a run there is nothing to take, and the actions are disabled.
class TPictureActions : public QObject {
    Q_OBJECT

public:
    explicit TPictureActions(TMainForm& form);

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

    TMainForm& Form;
    QList<QAction*> Actions;
};
