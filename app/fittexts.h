// The layouts place every control in pixels, as drawn for the default style at 8 points. Another
// style (wider tabs, larger check marks, deeper frames), a higher dpi or a larger font may need
// more room for a caption than the control has: this pass, run once as a window is made,
// measures each caption under the style and font in use and grows what is too small, moving the
// neighbours it would cover and growing the frames, pages and window around it. Whatever fits
// stays where it was drawn.
#pragma once

class QWidget;

namespace sq {

// Grows window's controls to their captions, then window itself to its controls. A window of
// fixed size keeps a fixed size, the new one.
void FitToTexts(QWidget* window);
// The same as window is first shown, once the program has put its texts in.
void FitToTextsWhenShown(QWidget* window);

} // namespace sq
