#pragma once
// The interfaces through which every command reaches a document. Commands never
// touch an editing control; they go through the active references below.

#include <QString>

#include <memory>

class QTabWidget;
struct TEditorOptions;
namespace tarvel { class TCustomHighlighter; }

// The editing control's selection modes, as SelectionMode answers them.
enum TSelectionMode : int { smNormal = 0, smLine = 1, smColumn = 2 };

// What InsertText puts at the caret.
enum TInsertKind : int { ikDate = 0, ikTime = 1, ikDateTime = 2, ikText = 3 };

// A document's macro recorder, as MacroState answers it.
enum class TMacroState : int { Stopped = 0, Recording = 1, Playing = 2, Paused = 3 };

struct CaretPos {
    int column = -1; // 1-based; -1 without a view
    int line = -1;
};

class IDocument {
public:
    virtual ~IDocument() = default;
    virtual void Activate() = 0;
    virtual void FocusEditor() = 0;
    virtual bool AskSaveChanges() = 0;
    virtual bool HasView() const = 0;
    virtual void Close() = 0;
    virtual CaretPos CaretPosition() const = 0;
    virtual QString CharCodeAtCaret() const = 0;
    virtual QString ModeText() const = 0;
    virtual QString FileName() const = 0;
    virtual QString FileTitle() const = 0;
    virtual QString ShortTitle() const = 0;
    virtual bool IsModified() const = 0;
    // False when the file exists but could not be read (the error was shown).
    virtual bool OpenFile(const QString &fileName) = 0;
    virtual void ApplyOptions(const TEditorOptions &options) = 0;
    virtual void SetReadOnly(bool value) = 0;
    virtual int Encoding() const = 0;
    virtual void SetEncoding(int codePage) = 0;
    virtual tarvel::TCustomHighlighter *Highlighter() const = 0;
    virtual void SetHighlighter(tarvel::TCustomHighlighter *highlighter) = 0;
    virtual void RestoreLastPosition() = 0;
    virtual void StoreLastPosition() = 0;
    virtual void PickHighlighterByName() = 0;
    virtual bool ShowsSpecialChars() const = 0;
    virtual void SetShowSpecialChars(bool value) = 0;
    virtual void Save() = 0;
    virtual void ShowKeywordHelp() = 0;
    virtual bool WordWrap() const = 0;
    virtual void SetWordWrap(bool value) = 0;
    virtual int Charset() const = 0;
    virtual void SetCharset(int codePage) = 0;
};

class IEditTarget {
public:
    virtual ~IEditTarget() = default;
    virtual bool CanCopy() const = 0;
    virtual bool CanCut() const = 0;
    virtual bool CanDelete() const = 0;
    virtual bool CanPaste() const = 0;
    virtual bool CanRedo() const = 0;
    virtual bool CanSelectAll() const = 0;
    virtual bool CanUndo() const = 0;
    virtual int SelectionMode() const = 0; // 0 normal, 1 line, 2 column
    virtual void Copy() = 0;
    virtual void Cut() = 0;
    virtual void Delete() = 0;
    virtual void Paste() = 0;
    virtual void Redo() = 0;
    virtual void SelectAll() = 0;
    virtual void Undo() = 0;
    virtual void InsertText(int kind, const QString &text) = 0; // 0 date, 1 time, 2 both, 3 text
    virtual void ChangeCase(int kind) = 0;                       // 0 upper, 1 lower, 2 capitalize
    virtual void SortLines() = 0;
    virtual void CalculateSum() = 0;
    virtual void FormatParagraph(int kind) = 0; // 0 justify, 1 left, 2 center, 3 right
    virtual void SetSelectionMode(int mode) = 0;
    virtual void Indent(bool increase) = 0;
};

class IFileTarget {
public:
    virtual ~IFileTarget() = default;
    virtual bool CanClose() const = 0;
    virtual bool CanPrint(bool selectionOnly) const = 0;
    virtual bool CanSave() const = 0;
    virtual bool CanSaveAs() const = 0;
    virtual void Close() = 0;
    virtual void Print(bool selectionOnly) = 0;
    virtual void Save() = 0;
    virtual void SaveAs() = 0;
    virtual void PrintPreview() = 0;
    virtual void ExportHtml(bool toFile) = 0;
    virtual void ExportRtf(bool toFile) = 0;
};

class ISearchTarget {
public:
    virtual ~ISearchTarget() = default;
    virtual bool CanFind() const = 0;
    virtual bool CanFindNext() const = 0;
    virtual bool CanFindPrevious() const = 0;
    virtual bool CanReplace() const = 0;
    virtual int LineCount() const = 0;
    virtual void Find() = 0;
    virtual void FindNext() = 0;
    virtual void FindPrevious() = 0;
    virtual void Replace() = 0;
    virtual void GoToLine(int line) = 0;
};

class IMacroTarget {
public:
    virtual ~IMacroTarget() = default;
    // Playing also while a repeated play runs.
    virtual TMacroState MacroState() const = 0;
    virtual bool MacroIsEmpty() const = 0;
    virtual void RecordMacro() = 0;
    virtual void PauseMacro() = 0;
    virtual void ResumeMacro() = 0;
    virtual void StopMacro() = 0;
    virtual void PlayMacro(bool repeatedly) = 0;
};

class IDocumentFactory {
public:
    virtual ~IDocumentFactory() = default;
    virtual bool CanCloseAll() = 0;
    virtual void CloseAll() = 0;
    virtual std::shared_ptr<IDocument> CreateTabDocument(QTabWidget *pageControl) = 0;
    virtual int DocumentCount() const = 0;
    virtual std::shared_ptr<IDocument> DocumentAt(int index) const = 0;
    virtual void RemoveDocument(const IDocument *document) = 0;
    virtual void SaveAll() = 0;
    virtual bool WarnOnCloseAll() const = 0;
    virtual void SetWarnOnCloseAll(bool value) = 0;
};

// Shared references. The five active ones are set and cleared together and
// name one document or none (see SetActiveDocument / ClearActiveDocument in
// ActiveReferences.h).
extern std::shared_ptr<IDocumentFactory> DocumentFactory;
extern std::shared_ptr<IDocument> ActiveDocument;
extern std::shared_ptr<IEditTarget> ActiveEditTarget;
extern std::shared_ptr<IFileTarget> ActiveFileTarget;
extern std::shared_ptr<ISearchTarget> ActiveSearchTarget;
extern std::shared_ptr<IMacroTarget> ActiveMacroTarget;
