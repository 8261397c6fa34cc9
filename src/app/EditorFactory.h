#pragma once
// The one document factory: creates documents in new tabs and keeps them in
// tab order.

#include "app/EditAppIntfs.h"

#include <memory>
#include <vector>

class TEditorFactory final : public IDocumentFactory {
public:
    bool CanCloseAll() override;
    void CloseAll() override;
    std::shared_ptr<IDocument> CreateTabDocument(QTabWidget *pageControl) override;
    int DocumentCount() const override;
    std::shared_ptr<IDocument> DocumentAt(int index) const override;
    void RemoveDocument(const IDocument *document) override;
    void SaveAll() override;
    bool WarnOnCloseAll() const override;
    void SetWarnOnCloseAll(bool value) override;

private:
    std::vector<std::shared_ptr<IDocument>> documents_;
};
