// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

#include <cstddef>
#include <vector>

class QLineEdit;

// What assistive tools hear of the value boxes' texts. The boxes show every refresh's
// values, but a screen reader told of every change falls behind the user: it asks the
// program several questions about each change it hears of, and at some two hundred changes
// a second (ten boxes, twenty refreshes) it presented a Tab seconds late. So the boxes take
// turns: after each refresh one box, the next in turn, tells of its text if that changed
// since it last told, so no box's news is more than a turn of all the boxes old; a box that
// takes the focus tells at once, and after Stop every box does. A reader that asks a box
// for its text always gets the text shown: only the news is paced.
class TValueBoxNews : public QObject {
    Q_OBJECT

public:
    // The boxes must outlive the news.
    explicit TValueBoxNews(std::vector<QLineEdit*> boxes);

    // After a refresh's writing: the box whose turn it is tells its news.
    void TellInTurn();
    // Every box tells its news.
    void TellAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Tell(std::size_t box);

    const std::vector<QLineEdit*> boxes_;
    std::vector<QString> told_; // the text each box last told of
    std::size_t turn_ = 0;
};
