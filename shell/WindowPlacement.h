#pragma once
// The main window's position and size, kept between runs in the program's settings.
class QWidget;

namespace velmo::shell {

// Places `w` where it was at the last run; the first run fills the screen's available area.
void restorePlacement(QWidget& w);
// Keeps the placement of `w` for the next run (a minimised window keeps the former one).
void savePlacement(const QWidget& w);

} // namespace velmo::shell
