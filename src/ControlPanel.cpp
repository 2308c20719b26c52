// SPDX-License-Identifier: MIT
#include "ControlPanel.h"

#include "platform/Application.h"

TControl_Panel* Control_Panel = nullptr;

TControl_Panel::TControl_Panel()
{
    SetBounds(9, 43, 210, 119);
    SetCaption("Control Panel");
    SetFont("MS Sans Serif", 10);
    SetVisible(true);
    // Creating the drawing window is left to this creation handler, so Draw2D can be null before
    // it runs; Finish and Transformation check for that.
    OnCreate = [this](TObject* Sender) { SetDrawCaption(Sender); };

    Button1 = AddControl<TButton>();
    Button1->SetBounds(7, 7, 78, 33);
    Button1->SetCaption("Draw");
    Button1->TabOrder = 0;
    Button1->OnClick = [this](TObject* Sender) { Transformation(Sender); };

    Button2 = AddControl<TButton>();
    Button2->SetBounds(98, 7, 78, 33);
    Button2->SetCaption("Exit");
    Button2->TabOrder = 1;
    Button2->OnClick = [this](TObject* Sender) { Finish(Sender); };
}

void TControl_Panel::SetDrawCaption(TObject*)
{
    // Draw2D is used right after this call, so CreateForm must leave it pointing at the new
    // window.
    Application.CreateForm(Draw2D);
    Draw2D->SetClientWidth(500);
    Draw2D->SetClientHeight(500);
    Draw2D->SetImageSize(500, 500);
    Draw2D->FillBackground(255, 255, 255);
    Draw2D->SetTop(40);
    Draw2D->SetLeft(220);
    Draw2D->SetCaption("Morvane");
    Draw2D->SetVisible(true);
}

void TControl_Panel::Finish(TObject*)
{
    // Without a drawing window there is nothing to hide.
    if (Draw2D)
        Draw2D->SetVisible(false);
    Halt(0);
}

void TControl_Panel::Transformation(TObject*)
{
    if (!Draw2D)
        return;
    // The triangle's corners, with W at 1. TransformPoint sends (0,0) to (6,5), (4,1) to (-1,3)
    // and (1,4) to (8,12).
    Draw2D->P1 = {0, 0, 1};
    Draw2D->P2 = {4, 1, 1};
    Draw2D->P3 = {1, 4, 1};
    // These bounds hold both triangles: x runs from -1 to 8 and y from 0 to 12 across them.
    Draw2D->XMin = -2;
    Draw2D->XMax = 9;
    Draw2D->YMin = -1;
    Draw2D->YMax = 13;
    // The world window is set before anything is drawn, so the axes and both triangles use the
    // same mapping.
    Draw2D->SetWorldWindow(Draw2D->XMin, Draw2D->XMax, Draw2D->YMin, Draw2D->YMax);

    Draw2D->Red = 255;
    Draw2D->Green = 0;
    Draw2D->Blue = 0;
    Draw2D->DrawXAxis(Draw2D->XMin, Draw2D->XMax, 0, Draw2D->Red, Draw2D->Green, Draw2D->Blue);
    Draw2D->DrawYAxis(Draw2D->YMin, Draw2D->YMax, 0, Draw2D->Red, Draw2D->Green, Draw2D->Blue);

    Draw2D->Red = 0;
    Draw2D->Green = 160;
    Draw2D->Blue = 160;
    // Never set back: from the second click on the axes are 2 pixels wide too.
    Draw2D->Image1->Canvas().Pen.Width = 2;
    Draw2D->DrawTriangle(Draw2D->P1, Draw2D->P2, Draw2D->P3, Draw2D->Red, Draw2D->Green, Draw2D->Blue);

    // The Q vertices keep their old W, because TransformPoint writes only X and Y.
    TransformPoint(Draw2D->P1, Draw2D->Q1);
    TransformPoint(Draw2D->P2, Draw2D->Q2);
    TransformPoint(Draw2D->P3, Draw2D->Q3);
    Draw2D->Red = 160;
    Draw2D->Green = 0;
    Draw2D->Blue = 160;
    Draw2D->DrawTriangle(Draw2D->Q1, Draw2D->Q2, Draw2D->Q3, Draw2D->Red, Draw2D->Green, Draw2D->Blue);
}
