#pragma once
// What the parts of the channel window share: the application, the Ready flag, the cell
// being edited, and the band and group the window shows.

#include <QComboBox>
#include <algorithm>

#include "core/model/channel_store.h"

namespace rv38 {

struct AppContext;

class ChannelWindowState {
public:
    ChannelWindowState(AppContext& app, bool& ready, int& editRow, int& editCol)
        : app(app), ready(ready), editRow(editRow), editCol(editCol) {}

    AppContext& app;
    // Off while the window makes selections itself: a list's change handler stores a
    // choice only while it is on.
    bool& ready;
    // The grid cell of the open or last edit: row = channel number, column 1 or 2.
    int& editRow;
    int& editCol;
    // The lists the bank and the group are read from.
    const QComboBox* bandList = nullptr;
    const QComboBox* groupList = nullptr;

    int bank() const { return std::max(0, bandList->currentIndex()); }
    // The group shown; 0 while the group list shows none.
    int group() const { return GroupNumber(bank(), groupList->currentText().toStdString()); }
};

// Turns Ready off for a while and restores it.
class NotReady {
public:
    explicit NotReady(bool& ready) : ready_(ready), was_(ready) { ready_ = false; }
    ~NotReady() { ready_ = was_; }
    NotReady(const NotReady&) = delete;
    NotReady& operator=(const NotReady&) = delete;

private:
    bool& ready_;
    bool was_;
};

}  // namespace rv38
