// SPDX-License-Identifier: MIT
#pragma once
// The control panel: "Draw" shows the triangle and its image, "Exit" ends.

#include "FloatMode.h"
#include "Graph2d_2005.h"
#include "platform/Forms.h"

class TControl_Panel : public TForm {
public:
    TControl_Panel();

    TButton* Button1;
    TButton* Button2;

    // "Exit": hides the drawing window and ends the program.
    void Finish(TObject* Sender);
    // "Draw": stores the scene in the drawing window and draws it.
    void Transformation(TObject* Sender);
    // Creates, sizes, clears, places and titles the drawing window.
    void SetDrawCaption(TObject* Sender);
};

// The affine map x' = -2x + y + 6, y' = -x + 2y + 5. P is a copy, so Q may
// be the same record; Q.W is left as it is.
// Inline, so that the arithmetic can be checked without the windows.
inline void TransformPoint(TVertex P, TVertex& Q)
{
    Q.X = ((Extended(-2) * P.X + P.Y) + 6).ToDouble();
    Q.Y = ((Extended(2) * P.Y - P.X) + 5).ToDouble();
}

extern TControl_Panel* Control_Panel;
