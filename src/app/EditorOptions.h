#pragma once
// The program-wide editor options: one record, given to each document by
// ApplyOptions and stored by the settings store.

#include "highlight/Colour.h"

#include <QColor>
#include <QPalette>
#include <QString>

// System colour values in the stored form (0xFF000000 + system colour index).
namespace syscolor {
constexpr tarvel::TColor Window = tarvel::clWindow;
constexpr tarvel::TColor WindowText = tarvel::clWindowText;
constexpr tarvel::TColor Highlight = static_cast<tarvel::TColor>(0xFF00000Du);
constexpr tarvel::TColor HighlightText = static_cast<tarvel::TColor>(0xFF00000Eu);
constexpr tarvel::TColor BtnFace = static_cast<tarvel::TColor>(0xFF00000Fu);
constexpr tarvel::TColor InfoText = static_cast<tarvel::TColor>(0xFF000017u);
constexpr tarvel::TColor InfoBk = static_cast<tarvel::TColor>(0xFF000018u);
} // namespace syscolor

// Elements of the colour scheme, in the order of the options dialog's list.
enum TColorElement : int {
    ceText = 0,
    ceSelectedText = 1,
    ceActiveLine = 2,
    ceGutter = 3,
    ceMatchingBrackets = 4,
    ceCount = 5
};

struct TElementColors {
    tarvel::TColor Background = tarvel::clNone;
    tarvel::TColor Foreground = tarvel::clNone;
};

struct TEditorOptions {
    bool GutterVisible = true;
    bool GutterShowLineNums = true;
    int GutterDigitCount = 4;
    bool ExpandTabs = false;
    bool PersistentBlocks = true;
    bool AutoIndent = true;
    bool CursorBeyondEOL = true;
    bool LockEditROFiles = false;
    bool WarnEditROFiles = true;
    bool SearchTextAtCaret = false;
    bool VerticalBlocks = false;
    int TabSize = 8;
    bool StorePosition = false;
    bool HighlightMatchingBrackets = false;
    int LeftMargin = 0;
    int RightMargin = 78;
    int Paragraph = 5;
    bool VisibleRightMargin = true;
    QString FontName = QStringLiteral("Courier New");
    int FontSize = 10;
    int FontCharset = 1252;
    bool AutoSave = false;
    int AutoSaveInterval = 3;
    TElementColors Colors[ceCount] = {
        {syscolor::Window, syscolor::WindowText},                 // Text
        {syscolor::Highlight, syscolor::HighlightText},           // Selected text
        {0x00F0FBFF, tarvel::clNone},                             // Active line (foreground unused)
        {syscolor::BtnFace, syscolor::WindowText},                // Gutter
        {0x00FFFF00, 0x000000FF},                                 // Matching brackets
    };
    bool UseIni = false;
    bool SpecialChars = false;
    bool AutoCloseTags = true;
    bool WordWrap = false;
    int OpenDialogFilterIndex = 1;
    bool WarnWhenClosingMultiTabs = true;
};

// The one record of the running program.
extern TEditorOptions EditorOptions;

// A stored colour as the widget colour it stands for; system colours come from
// the application palette. clNone gives an invalid QColor.
QColor ToQColor(tarvel::TColor color);
// The same with the system colours taken from the given palette.
QColor ToQColor(tarvel::TColor color, const QPalette &palette);

// The auto-save timer's interval for an interval option in minutes: at least a
// minute and at most a day, whatever a settings file holds.
int AutoSaveIntervalMs(int minutes);
