#pragma once
// The main window's position and size, kept between runs in the program's settings.
#include <QMargins>
#include <QRect>

class QWidget;

namespace velmo::shell {

// Places `w` where it was at the last run; the first run fills the screen's available area.
// The window's frame (title bar and borders included) stays inside that area: as soon as the
// window system has told the frame's size, a window that would reach outside is fitted.
void restorePlacement(QWidget& w);
// The inner rectangle whose frame (`wanted` plus `frame`) lies inside `available`: a window
// that fits keeps its place and size; a larger one shrinks, one reaching outside moves in.
QRect fitFrameInto(const QRect& available, const QMargins& frame, const QRect& wanted);
// Keeps the placement of `w` for the next run (a minimised window keeps the former one).
void savePlacement(const QWidget& w);

} // namespace velmo::shell
