// The colours that several windows share, so that the program's grey panels,
// its orange and its night blue stay one colour wherever they are drawn.
// Colours that only one window uses stay named in that window's source.
#pragma once

#include <wx/colour.h>

namespace palette {

// The light grey of the panels, tool tips and pop-ups, and of field frames.
inline const wxColour kPanelGrey(207, 207, 207);
// The main window's background: around the waveform, behind the settings
// panels, at a panel's rounded corners.
inline const wxColour kSurroundGrey(203, 203, 203);
// The pale grey of frames and separating lines.
inline const wxColour kFrameGrey(220, 220, 220);
// Dark grey text on light controls.
inline const wxColour kDarkText(64, 64, 64);

// The program's orange: highlighted titles and labels, the tool tips.
inline const wxColour kOrange(250, 122, 32);
// Its deep shade at the foot of tool tips and labels.
inline const wxColour kOrangeDeep(236, 94, 9);
// The light rim of a tool tip.
inline const wxColour kOrangeRim(252, 166, 45);
// The filled part of a slider or the time bar, from its top to its foot.
inline const wxColour kOrangeFillTop(251, 143, 37);
inline const wxColour kOrangeFillFoot(235, 93, 8);

// The night blue of the player's strip and of the busy animation, and its
// light blocks.
inline const wxColour kNightBlue(58, 82, 105);
inline const wxColour kNightBlueDark(13, 21, 35);
inline const wxColour kNightBlueLight(186, 210, 233);

}  // namespace palette
