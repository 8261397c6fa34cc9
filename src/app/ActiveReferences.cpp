/*
 * Keeps the five active references, typed as document, edit, file, search and macro targets, on
 * one editor together. Setting assigns all five from one shared pointer. Clearing resets only
 * those still pointing at the given editor, so a reference already moved to another document
 * survives.
 */
#include "app/ActiveReferences.h"

#include "app/EditorForm.h"

namespace {

template <class T>
void ClearIfNames(std::shared_ptr<T> &reference, const T *target)
{
    // The stored pointer is compared with the editor converted to T, so each interface view of the
    // same object matches.
    if (reference && reference.get() == target)
        reference.reset();
}

} // namespace

void SetActiveDocument(const std::shared_ptr<TEditor> &document)
{
    ActiveDocument = document;
    ActiveEditTarget = document;
    ActiveFileTarget = document;
    ActiveSearchTarget = document;
    ActiveMacroTarget = document;
}

void ClearActiveDocument(const TEditor *document)
{
    // A null editor clears nothing.
    if (!document)
        return;
    ClearIfNames<IDocument>(ActiveDocument, document);
    ClearIfNames<IEditTarget>(ActiveEditTarget, document);
    ClearIfNames<IFileTarget>(ActiveFileTarget, document);
    ClearIfNames<ISearchTarget>(ActiveSearchTarget, document);
    ClearIfNames<IMacroTarget>(ActiveMacroTarget, document);
}

