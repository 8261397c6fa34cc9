/*
 * Keeps the open documents as shared pointers in the order their tabs were created, and builds
 * each new one as a tab sheet holding an editor form that owns the document. The bulk operations
 * walk a copy of the list, because closing or saving can reach RemoveDocument, which a closing
 * form's destructor calls to drop its entry.
 */
#include "app/EditorFactory.h"

#include "app/EditorForm.h"
#include "app/EditorOptions.h"

#include <QTabWidget>
#include <QVBoxLayout>

bool TEditorFactory::CanCloseAll()
{
    // The newest tab is asked first, and the first document whose owner refuses stops the walk, so
    // the older ones are never asked.
    const auto documents = documents_;
    for (auto it = documents.rbegin(); it != documents.rend(); ++it)
        if (!(*it)->AskSaveChanges())
            return false;
    return true;
}

void TEditorFactory::CloseAll()
{
    const auto documents = documents_;
    for (auto it = documents.rbegin(); it != documents.rend(); ++it)
        (*it)->Close();
}

std::shared_ptr<IDocument> TEditorFactory::CreateTabDocument(QTabWidget *pageControl)
{
    if (!pageControl)
        return {};
    auto *sheet = new TEditorTabSheet(pageControl);
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    const int index = pageControl->addTab(sheet, QString());
    auto *form = new TEditorForm(sheet);
    layout->addWidget(form);
    std::shared_ptr<TEditor> document = form->Document();
    documents_.push_back(document);
    pageControl->setCurrentIndex(index);
    form->show();
    document->RefreshTabText();
    document->FocusEditor();
    return document;
}

int TEditorFactory::DocumentCount() const
{
    return static_cast<int>(documents_.size());
}

std::shared_ptr<IDocument> TEditorFactory::DocumentAt(int index) const
{
    // An index out of range, including any index on an empty list, gives an empty pointer.
    if (index < 0 || index >= DocumentCount())
        return {};
    return documents_[static_cast<std::size_t>(index)];
}

void TEditorFactory::RemoveDocument(const IDocument *document)
{
    // Entries are matched by address and only one is removed; a pointer that is not in the list
    // leaves it unchanged.
    for (auto it = documents_.begin(); it != documents_.end(); ++it) {
        if (it->get() == document) {
            documents_.erase(it);
            return;
        }
    }
}

void TEditorFactory::SaveAll()
{
    const auto documents = documents_;
    for (const auto &document : documents)
        document->Save();
}

bool TEditorFactory::WarnOnCloseAll() const
{
    return EditorOptions.WarnWhenClosingMultiTabs;
}

void TEditorFactory::SetWarnOnCloseAll(bool value)
{
    EditorOptions.WarnWhenClosingMultiTabs = value;
}
