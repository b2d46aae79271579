#pragma once
// Tab goes through a window as the eye reads it: along a row, left to right, before the next
// row; down a column of controls before the next column; through everything in a frame
// before whatever comes after the frame. The windows place their controls by hand, and the
// order they were made in is not the order they stand in.

class QApplication;
class QWidget;

namespace rv38 {

// Puts the Tab order of `window`'s controls in reading order now and each time the window is
// shown (controls in layouts have their places only then).
void KeepTabsInReadingOrder(QWidget* window);

// Puts the Tab order of `window`'s controls in reading order once.
void OrderTabsByPosition(QWidget* window);

// Gives the focus back to the control of `window` last focused, or else to the first control
// Tab reaches: a window brought forward from a menu is ready for the keyboard.
void FocusFirstControl(QWidget* window);

// Every window of the program shows where the focus is from the moment it opens, not only
// once Tab has been pressed in it: a keyboard user sees where the first key goes.
void ShowFocusFromTheStart(QApplication& application);

}  // namespace rv38
