#pragma once
// Keeps windows inside the screen: a window with its frame (title bar and borders) lies
// within the screen's available area, and a window whose content needs more room than
// that scrolls its content, its row of buttons staying in reach below.
#include <QMargins>
#include <QRect>

class QApplication;
class QWidget;

namespace velmo {

// The available area of the screen `w` is on (the primary screen before it is placed).
QRect ScreenRoom(const QWidget& w);
// The frame the window system draws around `w`: its own once reported, else that of
// another visible window, else a generous estimate.
QMargins WindowFrame(const QWidget& w);
// The largest inner size a window may take so that its frame fits the screen.
QSize WindowRoom(const QWidget& w);

// The inner width `w` needs to show its whole title in the frame. The window system
// draws the title in a font of its own, commonly bold: the window's font made bold stands
// for it, and the frame's icon and buttons with their spacing for about ten lines' height.
int TitleRoom(const QWidget& w);
// The inner width `w` takes so that its whole title shows: `least` (what its layout needs)
// widened to TitleRoom, as far as WindowRoom allows; never below `least`.
int TitledWidth(const QWidget& w, int least);
// Widens the window `w` to TitledWidth(w, its width). A window of fixed width takes that as
// its fixed width. A window whose layout sets its size (a layout of fixed size; a message
// box, which fixes its size from its layout when shown) gets a spacer of that width in its
// layout (a grid or a vertical box). Any other is resized, its minimum left as it is. A
// window without a title bar is left as it is.
void WidenToTitle(QWidget& w);

// Fits the top-level window `w`: its content is put into a scroll area when its minimum
// size does not fit, its size is bounded to WindowRoom, and with `place` it is moved so
// that its frame lies inside the screen's available area.
void FitWindowToScreen(QWidget& w, bool place = true);

// From now on every dialog of `app` is widened to its title (WidenToTitle) and fitted when
// it is shown (its place is left to the dialog's own centring), and placed again once the
// window system has reported its frame.
void FitDialogsToScreen(QApplication& app);

} // namespace velmo
