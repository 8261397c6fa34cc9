#pragma once
// Setting and clearing the five active references as one group.

#include <memory>

class TEditor;

// The five active references name this document...
void SetActiveDocument(const std::shared_ptr<TEditor> &document);
// ...or stop naming it (references naming another document stay).
void ClearActiveDocument(const TEditor *document);

